#include "boxes/boxes.h"

#include <cctype>

#include "kit/output.h"

namespace boxes {

void Boxes::key_legend_bar(int mode) {
  kit::Windows& ws = kit_.windows;
  if (mode == 1) {
    if (bar_ != 0) return;
    bar_ = ws.open({24, 0, 24, 79}, kit::kBorderNone, kBoxAttr, kBoxAttr);
    kit::put_text(ws, kHelpLegend);
    kit::put_centred(ws, kReturnLegend);
    return;
  }
  if (bar_ == 0) return;
  ws.activate(bar_);
  ws.close();
  bar_ = 0;
}

void Boxes::add_accept_legend(std::string_view legend) {
  key_legend_bar(1);
  kit_.windows.activate(bar_);
  kit::put_right(kit_.windows, legend);
}

void Boxes::open_message_box() {
  kit_.windows.open_centred(kit::kCentreBoth, kMessageBoxSize, kit::kBorderSingle, kBoxAttr,
                            kBoxAttr);
}

void Boxes::reactivate(int window) {
  if (window != 0) kit_.windows.activate(window);
}

void Boxes::warning_box(std::string_view text) {
  kit::Windows& ws = kit_.windows;
  const int caller = ws.active();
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
  key_legend_bar(1);
  reactivate(caller);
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
  kit::put_centred(ws, kYesPrompt);
  kit_.beep();
  char answer = platform::key::char_of(kit_.keys.read_direct());
  if (answer == '\r') answer = 'Y';
  if (answer >= 'a' && answer <= 'z') answer = static_cast<char>(answer - 'a' + 'A');
  ws.hide_cursor();
  ws.close();
  key_legend_bar(1);
  reactivate(caller);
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
