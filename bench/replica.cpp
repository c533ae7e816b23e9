/*
 * Runs terminal output through libvterm and reads the result back as plain values. Bytes go in
 * through feed(); libvterm reports cursor visibility, cursor shape and the alternate screen by
 * callback, so Emulator keeps these itself, and snapshot() joins them with the cells and cursor
 * position it queries. key_bytes() goes the other way: libvterm encodes a key by the modes that
 * the output fed so far has set, and a second callback collects the bytes. Output must therefore
 * be fed before a key is encoded.
 */
#include "bench/replica.h"

#include <vterm.h>

namespace bench {
namespace {

// The default test comes first because a default colour in libvterm also carries an indexed or RGB
// value. Red 1, green 2, blue 3 gives 0x1010203; the flag keeps RGB black, 0x1000000, apart from
// palette index 0.
std::int32_t colour_number(const VTermColor& c) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return kDefaultColour;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  return kRgbFlag | (c.rgb.red << 16) | (c.rgb.green << 8) | c.rgb.blue;
}

}  // namespace

struct Replica::Emulator {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  bool cursor_visible = true;
  bool alternate = false;
  CursorShape shape = CursorShape::block;
  std::string sent;  // what the keyboard side produced

  Emulator(int rows, int cols) {
    vt = vterm_new(rows, cols);
    vterm_set_utf8(vt, 1);
    vterm_output_set_callback(
        vt,
        [](const char* s, size_t len, void* user) {
          static_cast<Emulator*>(user)->sent.append(s, len);
        },
        this);
    screen = vterm_obtain_screen(vt);
    // Static because libvterm keeps the pointer, not a copy. The entries go by position, and the
    // fourth is the one for terminal properties; the emulator concerned arrives as user.
    static const VTermScreenCallbacks callbacks = {
        nullptr,
        nullptr,
        nullptr,
        [](VTermProp prop, VTermValue* val, void* user) {
          auto* self = static_cast<Emulator*>(user);
          if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible = val->boolean != 0;
          if (prop == VTERM_PROP_ALTSCREEN) self->alternate = val->boolean != 0;
          if (prop == VTERM_PROP_CURSORSHAPE) {
            self->shape = val->number == VTERM_PROP_CURSORSHAPE_UNDERLINE  ? CursorShape::underline
                          : val->number == VTERM_PROP_CURSORSHAPE_BAR_LEFT ? CursorShape::bar
                                                                           : CursorShape::block;
          }
          // Nonzero accepts the change; on zero libvterm would not store the new property value.
          return 1;
        },
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    vterm_screen_set_callbacks(screen, &callbacks, this);
    // Without this libvterm refuses the switch to the alternate screen and the callback never
    // hears of it.
    vterm_screen_enable_altscreen(screen, 1);
    // The reset comes after the callbacks are set, so the initial properties reach the fields
    // above.
    vterm_screen_reset(screen, 1);
  }
  ~Emulator() { vterm_free(vt); }
  // libvterm holds this object's address for both callbacks, so the object must stay where it was
  // built.
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;
};

Replica::Replica(int rows, int cols) : emulator_(std::make_unique<Emulator>(rows, cols)) {}

Replica::~Replica() = default;

// The bytes may be cut anywhere, even inside an escape sequence, as the parser keeps its state
// between calls.
void Replica::feed(std::string_view bytes) {
  vterm_input_write(emulator_->vt, bytes.data(), bytes.size());
  vterm_screen_flush_damage(emulator_->screen);
}

void Replica::resize(int rows, int cols) { vterm_set_size(emulator_->vt, rows, cols); }

Snapshot Replica::snapshot() const {
  Snapshot s;
  vterm_get_size(emulator_->vt, &s.rows, &s.cols);
  s.cells.reserve(static_cast<std::size_t>(s.rows * s.cols));
  for (int r = 0; r < s.rows; ++r) {
    for (int c = 0; c < s.cols; ++c) {
      VTermScreenCell v{};
      vterm_screen_get_cell(emulator_->screen, VTermPos{r, c}, &v);
      Cell cell;
      // Only the cell's first code point is kept, so combining marks do not take part in
      // comparisons.
      cell.glyph = v.chars[0] == 0 ? U' ' : static_cast<char32_t>(v.chars[0]);
      cell.pen.bold = v.attrs.bold != 0;
      cell.pen.italic = v.attrs.italic != 0;
      cell.pen.blink = v.attrs.blink != 0;
      cell.pen.reverse = v.attrs.reverse != 0;
      cell.pen.underline = static_cast<int>(v.attrs.underline);
      cell.pen.fg = colour_number(v.fg);
      cell.pen.bg = colour_number(v.bg);
      s.cells.push_back(cell);
    }
  }
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(emulator_->vt), &pos);
  s.cursor = {pos.row, pos.col};
  s.cursor_visible = emulator_->cursor_visible;
  s.cursor_shape = emulator_->shape;
  s.alternate = emulator_->alternate;
  return s;
}

Pen Replica::pen() const {
  VTermState* state = vterm_obtain_state(emulator_->vt);
  // The value is a union: the caller must read the member that fits the attribute, boolean, number
  // or color.
  const auto flag = [state](VTermAttr attr) {
    VTermValue v{};
    vterm_state_get_penattr(state, attr, &v);
    return v;
  };
  Pen p;
  p.bold = flag(VTERM_ATTR_BOLD).boolean != 0;
  p.italic = flag(VTERM_ATTR_ITALIC).boolean != 0;
  p.blink = flag(VTERM_ATTR_BLINK).boolean != 0;
  p.reverse = flag(VTERM_ATTR_REVERSE).boolean != 0;
  p.underline = flag(VTERM_ATTR_UNDERLINE).number;
  p.fg = colour_number(flag(VTERM_ATTR_FOREGROUND).color);
  p.bg = colour_number(flag(VTERM_ATTR_BACKGROUND).color);
  return p;
}

// Down, for example, gives ESC [ B, or ESC O B once the program has set application cursor keys. A
// Key without a case here would stay VTERM_KEY_NONE and yield an empty string.
std::string Replica::key_bytes(Key key) {
  VTermKey k = VTERM_KEY_NONE;
  switch (key) {
    case Key::enter:
      k = VTERM_KEY_ENTER;
      break;
    case Key::escape:
      k = VTERM_KEY_ESCAPE;
      break;
    case Key::down:
      k = VTERM_KEY_DOWN;
      break;
    case Key::up:
      k = VTERM_KEY_UP;
      break;
    case Key::tab:
      k = VTERM_KEY_TAB;
      break;
    case Key::f1:
      k = static_cast<VTermKey>(VTERM_KEY_FUNCTION(1));
      break;
    case Key::page_down:
      k = VTERM_KEY_PAGEDOWN;
      break;
  }
  // Replies to queries in the fed output, such as a cursor position report, land in the same
  // string; they must not be sent as part of the key.
  emulator_->sent.clear();
  vterm_keyboard_key(emulator_->vt, k, VTERM_MOD_NONE);
  return std::move(emulator_->sent);
}

}  // namespace bench
