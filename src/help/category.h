// The current help category and the stack on which menus and forms save it around
// the routines they run. A leaf: the kit keeps it up to date, the viewer reads it.
#pragma once

#include <array>
#include <cstdint>

namespace help {

using Category = std::int16_t;  // 0: no help category

class HelpCategories {
 public:
  static constexpr int kDepth = 20;

  Category current() const { return current_; }
  void set_current(Category c) { current_ = c; }

  // Saves the current category; false (and no change) when 20 are held.
  bool push();
  // Moves the top entry into the current category; false when empty.
  bool pop();

  int size() const { return top_ + 1; }
  // Entry i from the bottom (0) to the top (size() - 1).
  Category entry(int i) const { return stack_[static_cast<std::size_t>(i)]; }

 private:
  Category current_ = 0;
  std::array<Category, kDepth> stack_{};
  int top_ = -1;
};

// Runs f with the current category pushed, and pops it back afterwards when the push
// succeeded, so the routine may change the category freely.
template <typename F>
void with_category_saved(HelpCategories& h, F&& f) {
  const bool pushed = h.push();
  struct Pop {
    HelpCategories& h;
    bool pushed;
    ~Pop() {
      if (pushed) h.pop();
    }
  } pop{h, pushed};
  f();
}

}  // namespace help
