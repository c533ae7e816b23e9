// Tags of the main menu's items, by which the menu, the forms and the information
// screens name the item the bar moves to next.
#pragma once

namespace boxes {
inline constexpr int kTagViewParameters = 10;
inline constexpr int kTagStartupParameters = 11;
inline constexpr int kTagConfiguration = 12;
inline constexpr int kTagUpdate = 13;
inline constexpr int kTagAbout = 14;
inline constexpr int kTagQuit = 15;
}  // namespace boxes
