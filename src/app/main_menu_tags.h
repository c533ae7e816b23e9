// Tags of the main menu's items, by which actions name the next item.
#pragma once

namespace app {
inline constexpr int kTagViewParameters = 10;
inline constexpr int kTagStartupParameters = 11;
inline constexpr int kTagConfiguration = 12;
inline constexpr int kTagUpdate = 13;
inline constexpr int kTagAbout = 14;
inline constexpr int kTagQuit = 15;
}  // namespace app
