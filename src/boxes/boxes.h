// The screen furniture every screen shares: the key legend bar on the bottom row, the
// message box in its three uses (warning, yes/no question, progress) and the window
// decoration. Each box closes the legend bar while it is up and afterwards makes the
// caller's window the active one again, so any screen may call it from its window.
// A left click on a legend of the bar is the key it names.
#pragma once

#include <string_view>
#include <vector>

#include "kit/kit.h"

namespace boxes {

inline constexpr std::string_view kHelpLegend = " <F1> -> Help";
inline constexpr std::string_view kReturnLegend = "<ESC> -> Return";
inline constexpr std::string_view kWarningTitle = "[Warning!!!]";
inline constexpr std::string_view kPressAnyKeyPrompt = "<Press Any Key to Continue>\n";
// The last line of a window that only informs (the parameter-file view, the automatic
// configuration's result).
inline constexpr std::string_view kContinueLine = "Press Any Key To Continue\n";
inline constexpr std::string_view kYesPrompt = "<Y>\b\b";

inline constexpr std::uint8_t kBoxAttr = 0x1F;
inline constexpr std::uint8_t kTitleAttr = 0x1E;
inline constexpr std::uint8_t kShadowAttr = 0x00;

// The message box: 7 rows by 40 columns, centred (rows 9 to 15, columns 20 to 59).
inline constexpr kit::Rect kMessageBoxSize{0, 0, 6, 39};

class Boxes {
 public:
  explicit Boxes(kit::Kit& kit) : kit_(kit) {}

  // Mode 1 shows the bar; any other mode closes it.
  void key_legend_bar(int mode);
  bool legend_bar_shown() const { return bar_ != 0; }
  // Shows the bar with `legend` right-aligned at its end (a form's accept legend).
  void add_accept_legend(std::string_view legend);

  // The cursor is hidden while the box shows and comes back as it was.
  void warning_box(std::string_view text);
  // The answering key's character, upper-cased; Enter counts as 'Y'.
  char ask_yes_no(std::string_view question);
  // Opens the message box with the cursor hidden; the caller fills and closes it.
  void open_progress_box();
  // Hides the cursor and, on a colour display, shadows the active window.
  void decorate_window();

  kit::Kit& kit() { return kit_; }

 private:
  // Where a legend stands on the bar, and the key a click on it is.
  struct Legend {
    int first_col;
    int last_col;
    platform::KeyCode key;
  };

  void open_message_box();
  void reactivate(int window);
  // Notes the legend just printed on the bar, its blanks left out, when it was printed.
  void note_legend(std::string_view printed, platform::KeyCode key);
  platform::KeyCode legend_key(const platform::MouseEvent& e) const;

  kit::Kit& kit_;
  int bar_ = 0;
  std::vector<Legend> legends_;
  int legend_clicks_ = 0;  // the bar's claim on mouse keys while it is shown
};

}  // namespace boxes
