#include "help/viewer/viewer.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "help/reader.h"
#include "kit/menu.h"
#include "kit/output.h"
#include "kit/tail_output.h"
#include "platform/text.h"

namespace help {
namespace {

constexpr kit::Rect kHelpWindow{3, 8, 21, 71};
constexpr std::string_view kTitle = "[ Help ]";
constexpr std::string_view kNoCategory = "No help category defined.";
constexpr std::string_view kFileNotFound = "Help file not found:    ";
constexpr std::string_view kCategoryNotFound = "Help category not found:   ";
constexpr std::string_view kPressAKey = "\nPress a key to continue.";
constexpr std::string_view kPgDn = "PgDn";
constexpr std::string_view kPgUp = "PgUp";
constexpr std::string_view kPgUpPgDn = "PgUp/PgDn";
constexpr int kPromptOffset = 52;
constexpr int kFirstTag = 12345;
// How often reading a long page asks whether a typed Ctrl-C or a signal waits: every
// 512 lines is about 40 KB of text, far below a tenth of a second.
constexpr int kLinesBetweenPolls = 512;
// On a monochrome display all four help colours look alike; the bar is shown reversed.
constexpr std::uint8_t kMonochromeBar = 0x71;

namespace key = platform::key;

// Long scans of the help file stop early when a signal or a typed Ctrl-C is waiting.
StopCheck stop_check(kit::Kit& kit) {
  return [&kit] { return kit.keys.interrupt_pending(); };
}

}  // namespace

// One opening of the viewer: the file, the text being shown and its page.
class HelpViewer::Session {
 public:
  Session(kit::Kit& kit, const HelpDefinition& def, platform::dos::BinaryFile& file)
      : kit_(kit), def_(def), help_file_(file, stop_check(kit)), window_(kit.windows.active()) {}

  // Shows the text that starts at the file position until the user closes the viewer.
  void show_text() {
    begin_text(help_file_.tell());
    for (;;) {
      read_page();
      bool turn = false;
      while (!turn) {
        write_prompt();
        if (!refs_.empty()) {
          const auto outcome = select_cross_reference();
          if (outcome == Selection::followed) break;
          if (!kit_.keys.pushed_waiting()) return close();
        }
        const platform::KeyCode k = read_paging_key();
        if (k == key::kEsc) return close();
        turn = (k == key::kPgDn && !end_) || (k == key::kPgUp && page_ > 0);
        if (turn) begin_page(k == key::kPgDn ? page_ + 1 : page_ - 1);
      }
    }
  }

 private:
  enum class Selection { followed, ended };

  struct PlacedRef {
    std::string name;
    int row;
    int column;
  };

  kit::Windows& ws() { return kit_.windows; }

  // A new text: its first page comes next.
  void begin_text(std::int64_t start) {
    start_ = start;
    page_starts_.assign(1, start);
    begin_page(0);
  }

  // Every page shown so far has its start remembered, and the page after it once it
  // has been read to its break, so a page turn reads only the page it shows.
  void begin_page(int page) {
    page_ = page;
    rows_ = 0;
    refs_.clear();
    ws().win().clear(def_.colours[0]);
    help_file_.seek(page_starts_[static_cast<std::size_t>(page)]);
  }

  // Steps 1 to 3: the lines of one page, up to a page break, an end line or the end.
  // Only what still shows at the end is drawn. A typed Ctrl-C stops a long page early
  // (it then counts as the last), so the key read gets the Ctrl-C.
  void read_page() {
    end_ = false;
    kit::TailOutput out(ws());
    for (int until_poll = kLinesBetweenPolls;; --until_poll) {
      if (until_poll == 0) {
        until_poll = kLinesBetweenPolls;
        if (kit_.keys.interrupt_pending()) {
          end_ = true;
          break;
        }
      }
      const HelpLine line = help_file_.read_line();
      if (line.kind == LineKind::end) {
        end_ = true;
        break;
      }
      if (line.kind == LineKind::page_break) {
        if (page_starts_.size() == static_cast<std::size_t>(page_) + 1)
          page_starts_.push_back(help_file_.tell());
        break;
      }
      const SplitLine split = split_line(line.bytes, open_marker_);
      out.write(split.shown);
      for (const CrossRef& ref : split.cross_refs) {
        // The table holds 30; further ones stay plain text.
        if (refs_.size() < kMaxCrossRefsPerPage) refs_.push_back({ref.name, rows_, ref.column});
      }
      // Rows far past the window count no further: nothing there can show.
      if (rows_ < std::numeric_limits<int>::max()) ++rows_;
    }
    out.finish();
  }

  std::string prompt() const {
    const std::string border(5, static_cast<char>(0xC4));
    if (page_ == 0)
      return end_ ? std::string(9, static_cast<char>(0xC4)) : border + std::string(kPgDn);
    return end_ ? border + std::string(kPgUp) : std::string(kPgUpPgDn);
  }

  void write_prompt() { ws().put_bottom_border(kPromptOffset, prompt(), def_.colours[0]); }

  // While a page waits for its keys, the wheel turns pages and a click on the prompt
  // is the key it names.
  platform::KeyCode paging_key(const platform::MouseEvent& e) {
    using Kind = platform::MouseEvent::Kind;
    if (e.kind == Kind::wheel_up) return key::kPgUp;
    if (e.kind == Kind::wheel_down) return key::kPgDn;
    const kit::Window* w = ws().find(window_);
    if (e.kind != Kind::press || e.button != platform::MouseEvent::Button::left || !w ||
        ws().window_at(e.row, e.col) != window_ || e.row != w->rect().bottom)
      return 0;
    const int at = e.col - w->rect().left - kPromptOffset;
    const std::string shown = prompt();
    for (const auto& [word, k] : {std::pair{kPgUp, key::kPgUp}, std::pair{kPgDn, key::kPgDn}}) {
      const auto from = shown.find(word);
      if (from != std::string::npos && at >= static_cast<int>(from) &&
          at < static_cast<int>(from + word.size()))
        return k;
    }
    return 0;
  }

  kit::MouseKeysScope paging_mouse() {
    return kit::MouseKeysScope(kit_.keys, [this](const auto& e) { return paging_key(e); });
  }

  platform::KeyCode read_paging_key() {
    const auto mouse = paging_mouse();
    return kit_.keys.read();
  }

  void add_paging_hook(platform::KeyCode k, platform::KeyCode second) {
    kit_.keys.add_hook({k,
                        [this, k, second] {
                          kit_.keys.push_back(key::kEsc);
                          kit_.keys.push_back(second);
                          kit_.keys.remove_hook(k);
                        },
                        0});
  }

  Selection select_cross_reference() {
    if (page_ != 0) add_paging_hook(key::kPgUp, key::kPgUp);
    if (!end_) add_paging_hook(key::kPgDn, key::kPgDn);
    add_paging_hook(key::kEsc, key::kEsc);

    const bool one_column = std::all_of(refs_.begin(), refs_.end(), [&](const PlacedRef& r) {
      return r.column == refs_.front().column;
    });
    std::vector<kit::MenuItem> items;
    for (std::size_t i = 0; i < refs_.size(); ++i) {
      const PlacedRef& r = refs_[i];
      items.push_back({r.row,
                       r.column,
                       r.name,
                       r.name.empty() ? '\0' : r.name.front(),
                       kFirstTag + static_cast<int>(i),
                       {},
                       0});
    }
    kit::MenuLook look;
    look.initial_tag = kFirstTag;
    look.movement = one_column ? kit::MenuMovement::vertical : kit::MenuMovement::four_way;
    look.bar_width = 0;
    look.text_pos = 0;
    look.hot_keys = false;
    look.text_attr = def_.colours[2];
    look.hot_attr = def_.colours[2];
    look.bar_attr = kit_.display().is_colour() ? def_.colours[3] : kMonochromeBar;
    kit::MenuFrame frame;
    frame.overlay = true;
    kit::Menu menu(frame, std::move(items), look);
    const auto menus = kit_.running_menus();
    const int tag = [&] {
      const auto mouse = paging_mouse();
      return menu.read(kit_);
    }();
    for (platform::KeyCode k : {key::kPgUp, key::kPgDn, key::kEsc}) kit_.keys.remove_hook(k);
    kit_.running_menus() = menus;

    if (tag == 0) {
      refs_.clear();
      return Selection::ended;
    }
    const std::string name = refs_[static_cast<std::size_t>(tag - kFirstTag)].name;
    const auto found = help_file_.find_by_name(name);
    if (help_file_.stopped()) {  // a long search cut short: the key that stopped it comes next
      refs_.clear();
      return Selection::ended;
    }
    if (found) {
      begin_text(*found);
    } else {
      kit::put_text(ws(), std::string(kCategoryNotFound) + name + std::string(kPressAKey));
      kit_.keys.wait_for_key();
      begin_text(start_);
    }
    return Selection::followed;
  }

  void close() { kit_.keys.clear_pushed(); }

  kit::Kit& kit_;
  const HelpDefinition& def_;
  HelpFile help_file_;
  int window_;
  std::int64_t start_ = 0;
  std::vector<std::int64_t> page_starts_;
  int page_ = 0;
  int rows_ = 0;
  bool end_ = false;
  bool open_marker_ = false;
  std::vector<PlacedRef> refs_;
};

HelpViewer::HelpViewer(kit::Kit& kit, const platform::dos::Dos& dos, HelpDefinition definition)
    : kit_(kit), dos_(dos), definition_(std::move(definition)) {}

HelpDefinition make_definition(std::string file_name, platform::KeyCode hot_key,
                               std::uint8_t colour1, std::uint8_t colour2, std::uint8_t colour3,
                               std::uint8_t colour4, std::function<void()> open_routine) {
  return {platform::to_upper(file_name),
          hot_key,
          {colour1, colour2, colour3, colour4},
          std::move(open_routine)};
}

void define_help(kit::Kit& kit, HelpViewer& viewer) {
  kit.define_help(viewer.definition().hot_key, [&viewer] { viewer.show(); });
}

void HelpViewer::show() {
  if (in_viewer_) return;
  in_viewer_ = true;
  kit::Windows& ws = kit_.windows;
  const Category saved_category = kit_.help.current();
  auto saved_hooks = kit_.keys.take_hooks();
  struct PutBack {
    HelpViewer& v;
    Category category;
    std::vector<kit::KeyHook>& hooks;
    ~PutBack() {
      v.kit_.windows.show_cursor();
      v.kit_.keys.restore_hooks(std::move(hooks));
      v.kit_.help.set_current(category);
      v.in_viewer_ = false;
    }
  } put_back{*this, saved_category, saved_hooks};

  const auto& colours = definition_.colours;
  const int window = ws.open(kHelpWindow, kit::kBorderSingle, colours[0], colours[0]);
  ws.set_title(kTitle, kit::TitlePos::centred, colours[0]);
  if (definition_.open_routine) definition_.open_routine();
  ws.hide_cursor();
  ws.win().text_attr = colours[1];
  ws.win().wrap_when_full = true;

  auto message = [&](const std::string& text) {
    kit::put_text(ws, text + std::string(kPressAKey));
    kit_.keys.wait_for_key();
  };

  std::optional<Category> category;
  if (saved_category != 0) category = saved_category;
  for (int i = kit_.help.size() - 1; !category && i >= 0; --i)
    if (kit_.help.entry(i) != 0) category = kit_.help.entry(i);

  if (!category) {
    message(std::string(kNoCategory));
  } else if (auto file = dos_.open_binary(definition_.file_name); !file) {
    message(std::string(kFileNotFound) + definition_.file_name);
  } else {
    Session session(kit_, definition_, *file);
    HelpFile lookup(*file, stop_check(kit_));
    if (lookup.find_by_number(*category))
      session.show_text();
    else if (!lookup.stopped())  // a lookup cut short closes the viewer: the key that stopped it
                                 // comes next
      message(std::string(kCategoryNotFound) + std::to_string(*category));
  }
  if (ws.is_open(window)) {
    ws.activate(window);
    ws.close();
  }
}

}  // namespace help
