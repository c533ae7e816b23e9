/*
 * Keeps one legend bar and one kind of message box on top of the kit's window stack. The number of
 * the bar's window, the clickable column ranges and the claim on mouse keys are set up together
 * when the bar opens and dropped together when it closes. Opening or closing a window changes
 * which one is active, so the boxes note the caller's window first and activate it again last,
 * after the bar is back.
 */
#include "boxes/boxes.h"

#include <cctype>

#include "kit/output.h"

namespace boxes {

void Boxes::key_legend_bar(int mode) {
  kit::Windows& ws = kit_.windows;
  if (mode == 1) {
    // A bar that is already up is left alone, and the active window does not change; a newly
    // opened bar becomes the active window.
    if (bar_ != 0) return;
    bar_ = ws.open({24, 0, 24, 79}, kit::kBorderNone, kBoxAttr, kBoxAttr);
    kit::put_text(ws, kHelpLegend);
    // Must come straight after the print, since note_legend() works back from the cursor's column.
    note_legend(kHelpLegend, platform::key::kF1);
    kit::put_centred(ws, kReturnLegend);
    note_legend(kReturnLegend, platform::key::kEsc);
    legend_clicks_ =
        kit_.keys.add_mouse_keys([this](const platform::MouseEvent& e) { return legend_key(e); });
    return;
  }
  if (bar_ == 0) return;
  // close() takes the active window, which need not be the bar.
  ws.activate(bar_);
  ws.close();
  bar_ = 0;
  legends_.clear();
  kit_.keys.remove_mouse_keys(legend_clicks_);
}

// The bar is activated explicitly because showing it does nothing when it is already up. It is
// still the active window on return.
void Boxes::add_accept_legend(std::string_view legend) {
  key_legend_bar(1);
  kit_.windows.activate(bar_);
  kit::put_right(kit_.windows, legend);
  note_legend(legend, platform::key::kF10);
}

void Boxes::note_legend(std::string_view printed, platform::KeyCode key) {
  const kit::Window& bar = kit_.windows.win();
  // The cursor stands just behind the printed text. Example: " <F1> -> Help" has 13 characters and
  // ends with the cursor at column 13, so first is 0; one leading blank is left out and columns 1
  // to 12 become clickable.
  const int first = bar.col - static_cast<int>(printed.size());
  if (first < 0) return;
  for (std::size_t i = 0; i < printed.size(); ++i)
    if (bar.interior(0, first + static_cast<int>(i)).ch != static_cast<unsigned char>(printed[i]))
      return;  // too long for the bar: not printed
  const auto lead = printed.find_first_not_of(' ');
  if (lead == std::string_view::npos) return;
  const auto tail = printed.size() - 1 - printed.find_last_not_of(' ');
  legends_.push_back({first + static_cast<int>(lead), bar.col - 1 - static_cast<int>(tail), key});
}

platform::KeyCode Boxes::legend_key(const platform::MouseEvent& e) const {
  if (e.kind != platform::MouseEvent::Kind::press ||
      e.button != platform::MouseEvent::Button::left ||
      kit_.windows.window_at(e.row, e.col) != bar_)
    return 0;
  // The bar starts at screen column 0, so the event's column compares directly with the noted
  // ones. A click between two legends gives 0, no key.
  for (const Legend& l : legends_)
    if (e.col >= l.first_col && e.col <= l.last_col) return l.key;
  return 0;
}

void Boxes::open_message_box() {
  kit_.windows.open_centred(kit::kCentreBoth, kMessageBoxSize, kit::kBorderSingle, kBoxAttr,
                            kBoxAttr);
}

void Boxes::reactivate(int window) {
  // 0 means that no window was open, so there is none to go back to.
  if (window != 0) kit_.windows.activate(window);
}

void Boxes::warning_box(std::string_view text) {
  kit::Windows& ws = kit_.windows;
  // Noted before the legend bar closes, which changes the active window.
  const int caller = ws.active();
  const bool cursor_shown = ws.cursor_visible();
  ws.hide_cursor();
  key_legend_bar(0);
  open_message_box();
  ws.set_title(kWarningTitle, kit::TitlePos::centred, kTitleAttr);
  kit::put_text(ws, "\n");
  kit::put_wrapped(ws, text);
  kit::put_char(ws, '\a');
  kit::put_text(ws, "\n");
  kit::put_centred(ws, kPressAnyKeyPrompt);
  kit_.keys.wait_for_key();
  ws.close();
  // The bar is up after the call even if it was not before.
  key_legend_bar(1);
  reactivate(caller);
  if (cursor_shown) ws.show_cursor();
}

char Boxes::ask_yes_no(std::string_view question) {
  kit::Windows& ws = kit_.windows;
  const int caller = ws.active();
  key_legend_bar(0);
  open_message_box();
  ws.show_cursor();
  kit::put_text(ws, "\n");
  kit::put_centred(ws, question);
  kit::put_text(ws, "\n");
  // The two backspaces put the cursor back from behind the ">" onto the Y, the answer that Enter
  // gives.
  kit::put_centred(ws, kYesPrompt);
  kit_.beep();
  char answer = platform::key::char_of(kit_.keys.read_direct());
  if (answer == '\r') answer = 'Y';
  if (answer >= 'a' && answer <= 'z') answer = static_cast<char>(answer - 'a' + 'A');
  ws.hide_cursor();
  ws.close();
  key_legend_bar(1);
  reactivate(caller);
  // Keys other than Y come back as they are, so a caller compares with 'Y' and takes the rest as a
  // no. Unlike in warning_box(), the cursor stays hidden.
  return answer;
}

void Boxes::open_progress_box() {
  kit_.windows.hide_cursor();
  open_message_box();
}

void Boxes::decorate_window() {
  kit_.windows.hide_cursor();
  if (kit_.display().is_colour()) kit_.windows.add_shadow(kShadowAttr);
}

}  // namespace boxes
