/*
 * Draws the heading window and the legend bar, describes the menu as data (the items, the frame
 * and the look) and hands it all to kit::Menu, which runs the chosen actions until the user
 * leaves.
 */
#include "app/main_menu.h"

#include "boxes/main_menu_tags.h"
#include "kit/menu.h"
#include "kit/output.h"

namespace app {
namespace {

constexpr kit::Rect kHeadingWindow{2, 5, 4, 75};
// Begins on row 4, the heading window's last row; the two heading lines take rows 2 and 3, so the
// menu covers no text.
constexpr kit::Rect kMenuWindow{4, 5, 18, 75};
constexpr std::string_view kHeading = "Zebquote\n";
constexpr std::string_view kSubheading = "MAIN CONFIGURATION MENU";
constexpr int kItemColumn = 15;
constexpr int kBarWidth = 30;

}  // namespace

void main_menu(boxes::Boxes& boxes, const MainMenuActions& actions) {
  kit::Windows& ws = boxes.kit().windows;
  ws.open(kHeadingWindow, kit::kBorderNone, 0x31, 0x31);
  kit::put_centred(ws, kHeading);
  kit::put_centred(ws, kSubheading);
  boxes.key_legend_bar(1);

  const std::vector<kit::MenuItem> items = {
      {1, kItemColumn, "View ZEB Parameter File", 'V', boxes::kTagViewParameters,
       actions.view_parameter_file, 1},
      {3, kItemColumn, "Change Startup Parameters", 'S', boxes::kTagStartupParameters,
       actions.startup_form, 3},
      {5, kItemColumn, "Change ZEB Configuration", 'Z', boxes::kTagConfiguration,
       actions.configuration_form, 2},
      {7, kItemColumn, "Update Parameter Files", 'U', boxes::kTagUpdate, actions.update_param_files,
       4},
      {9, kItemColumn, "About ZEB ", 'A', boxes::kTagAbout, actions.about_box, 5},
      {11, kItemColumn, "Quit", 'Q', boxes::kTagQuit, actions.exit_save, 0},
  };
  kit::MenuFrame frame;
  frame.rect = kMenuWindow;
  frame.style = kit::kBorderDouble;
  frame.border_attr = 0x1F;
  frame.text_attr = 0x1F;
  // Passed as a routine because decorate_window() works on the active window, and the menu's
  // window is not open yet.
  frame.open_routine = [&boxes] { boxes.decorate_window(); };
  kit::MenuLook look;
  look.initial_tag = boxes::kTagViewParameters;
  look.bar_width = kBarWidth;
  look.text_pos = 1;
  kit::Menu menu(frame, items, look);
  // The actions run inside this call. Quit leaves it by the ProgramEnd exception, so the close
  // below is skipped then, and the program end closes the windows itself.
  menu.read(boxes.kit());
  ws.close();
}

}  // namespace app
