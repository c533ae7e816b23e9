/*
 * Each screen here opens a window, fills it, blocks until a key comes and closes it again, so
 * nothing it shows outlasts the call. The welcome screen also repaints the base screen under its
 * window, and that stays. The parameter view takes its text from the table line by line through
 * masked_line(), which works on a copy, so the table keeps the real password. It also takes the
 * key legend bar down for as long as it is up.
 */
#include "app/info_screens.h"

#include "boxes/main_menu_tags.h"
#include "kit/output.h"
#include "params/param_table.h"

namespace app {
namespace {

constexpr kit::Rect kInfoWindow{5, 5, 20, 75};

constexpr std::string_view kWelcomeTitle = "[VIROZAZ]";
constexpr std::string_view kWelcomeHeading = "Zebquote Utility\n";
constexpr std::string_view kWelcomeSubheading = "Configuration and Setup Program\n";
constexpr std::string_view kWelcomeText =
    "\nWelcome to the ZEB installation and configuration  utility.  This program is provided as "
    "a convenient method of setting up  your configuration file, ZEB.CNF, and various other files "
    "needed to get  started with ZEB.  The program contains context sensitive help text  which is "
    "available any time the <F1> Help indicator is displayed in the lower left corner of the "
    "screen.\n\n      Press any key  to continue with the configuration.\n";

constexpr std::string_view kAboutTitle = "[Zebquote]";
constexpr std::string_view kAboutVersion = "Version 3 - Release 2.2\n";
constexpr std::string_view kAboutText =
    "ZEB322 contains several features that are designed  to make the setup easier and the data "
    "collection more reliable.  This  program, VIROZAZ, builds the configuration file (ZEB.CNF) "
    "and the startup  file (ZEBRUN.BAT) by searching the system directories and by prompting  the "
    "user for information.  In addition to this feature, a program  ZADIRU is available to "
    "restart ZEB from a checkpoint if it terminates  prior to collecting all of the quotes.  "
    "Market Close and Market Update  information may now be selected by page (See ZEB.DOC file). "
    "And finally,  there is a vacation mode of operation that provides for extended periods  of "
    "unattended downloading.\n";

constexpr std::string_view kViewTitle = "[ZEB Parameter File]";
constexpr kit::Rect kViewSize{0, 0, 20, 60};

}  // namespace

void show_welcome(boxes::Boxes& boxes, std::uint8_t start_foreground) {
  kit::Windows& ws = boxes.kit().windows;
  // The mask drops the background bits of the old attribute, which would otherwise mix with the
  // cyan: 0x4F gives 0x3F. The old base screen is lost here, so a caller who wants it back must
  // have saved it before, as Program::run() does.
  ws.base().fill({' ', static_cast<std::uint8_t>(kScreenBackground | (start_foreground & 0x0F))});
  // The window must be open before the next two calls, which act on the active window.
  ws.open(kInfoWindow, kit::kBorderSingle, 0x1F, 0x1F);
  boxes.decorate_window();
  ws.set_title(kWelcomeTitle, kit::TitlePos::right, 0x1E);
  kit::put_text(ws, "\n");
  kit::put_centred(ws, kWelcomeHeading);
  kit::put_centred(ws, kWelcomeSubheading);
  kit::put_wrapped(ws, kWelcomeText);
  boxes.kit().keys.wait_for_key();
  ws.close();
}

void about_box(boxes::Boxes& boxes) {
  kit::Windows& ws = boxes.kit().windows;
  ws.open(kInfoWindow, kit::kBorderSingle, 0x17, 0x1F);
  boxes.decorate_window();
  ws.set_title(kAboutTitle, kit::TitlePos::right, 0x1E);
  kit::put_centred(ws, kAboutVersion);
  kit::put_text(ws, "\n");
  kit::put_wrapped(ws, kAboutText);
  boxes.kit().keys.wait_for_key();
  ws.close();
}

// Copies the line and overwrites characters in place, so the length and the columns stay as they
// were. A line with another key, or without a '=', comes back unchanged. Example: in "PASSWD = AB
// " the '=' is at 7, so the value starts at 9; the last non-blank is at 10, and the result is
// "PASSWD = **  ".
std::string masked_line(std::string_view line) {
  std::string shown(line);
  if (!line.starts_with(params::key::kPasswd)) return shown;
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return shown;
  // A line that ends at its '=' has no value; the minimum then gives the line's size and the loop
  // does not run.
  const std::size_t value = std::min(eq + 2, line.size());
  const auto last = line.find_last_not_of(' ');
  for (std::size_t i = value; i < shown.size(); ++i)
    shown[i] = (last != std::string_view::npos && i <= last) ? '*' : ' ';
  return shown;
}

void view_parameter_file(boxes::Boxes& boxes, const params::ParamTable& table) {
  kit::Windows& ws = boxes.kit().windows;
  boxes.key_legend_bar(0);
  ws.open_centred(kit::kCentreBoth, kViewSize, kit::kBorderSingle, 0x17, 0x17);
  ws.set_title(kViewTitle, kit::TitlePos::centred, 0x17);
  for (std::size_t i = 0; i < params::kParamCount; ++i) {
    // The line feed goes before each line, not after it, which leaves the window's first row
    // blank.
    kit::put_text(ws, "\n");
    kit::put_text(ws, masked_line(table.line(i)));
  }
  kit::put_text(ws, "\n\n");
  kit::put_centred(ws, boxes::kContinueLine);
  boxes.kit().keys.wait_for_key();
  ws.close();
  boxes.key_legend_bar(1);
  boxes.kit().name_next_item(boxes::kTagStartupParameters);
}

}  // namespace app
