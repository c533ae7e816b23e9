// One entry of a DOS directory listing and its attribute bits.
#pragma once

#include <cstdint>
#include <string>

namespace platform::dos {

namespace attr {
inline constexpr std::uint8_t kReadOnly = 0x01;
inline constexpr std::uint8_t kHidden = 0x02;
inline constexpr std::uint8_t kSystem = 0x04;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;
}  // namespace attr

struct DirEntry {
  std::string name;  // as DOS lists it ("SMITH", "CONFIG.SM", "SMITHJ~1")
  // As DOS lists it: the low 32 bits of the host size.
  std::uint32_t size = 0;
  std::uint8_t attributes = 0;  // kDirectory or kArchive, as the emulator reports them
};

}  // namespace platform::dos
