/*
 * Saves and restores the current category on a fixed stack; a refused call changes nothing.
 */
#include "help/category.h"

namespace help {

bool HelpCategories::push() {
  if (top_ + 1 >= kDepth) return false;
  stack_[static_cast<std::size_t>(++top_)] = current_;
  return true;
}

bool HelpCategories::pop() {
  if (top_ < 0) return false;
  current_ = stack_[static_cast<std::size_t>(top_--)];
  return true;
}

}  // namespace help
