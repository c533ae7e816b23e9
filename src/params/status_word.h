// The program-wide marks: bit 0 the changed mark, bit 1 the history mark of the
// batch generation.
#pragma once

#include <cstdint>

namespace params {

class StatusWord {
 public:
  static constexpr std::uint16_t kChangedMark = 0x0001;
  static constexpr std::uint16_t kHistoryMark = 0x0002;

  std::uint16_t bits() const { return bits_; }
  bool changed() const { return (bits_ & kChangedMark) != 0; }
  void set_changed() { bits_ |= kChangedMark; }
  void clear_changed() { bits_ &= static_cast<std::uint16_t>(~kChangedMark); }
  bool history_armed() const { return (bits_ & kHistoryMark) != 0; }
  void arm_history() { bits_ |= kHistoryMark; }
  void clear_history() { bits_ &= static_cast<std::uint16_t>(~kHistoryMark); }

 private:
  std::uint16_t bits_ = 0;
};

}  // namespace params
