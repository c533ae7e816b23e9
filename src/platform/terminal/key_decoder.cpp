#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <vector>

namespace platform::terminal {
namespace {

constexpr unsigned char kEscByte = 0x1B;
// Longer than any key sequence; a run this long without a final byte is noise.
constexpr std::size_t kMaxSequence = 32;

// What the front of the pending bytes makes.
struct Token {
  bool complete = true;
  std::size_t length = 0;  // bytes used up when complete
  std::optional<KeyCode> key;
  std::optional<MouseEvent> mouse;  // with key::kMouse
  // Cut off at kMaxSequence before its final byte: the bytes still to come belong to it.
  bool overlong = false;
};

Token incomplete() { return {false, 0, std::nullopt, std::nullopt, false}; }
Token take(std::size_t length, std::optional<KeyCode> key = std::nullopt) {
  return {true, length, key, std::nullopt, false};
}
Token take_mouse(std::size_t length, std::optional<MouseEvent> event) {
  if (!event) return take(length);
  return {true, length, key::kMouse, event, false};
}
Token cut_off(std::size_t length) { return {true, length, std::nullopt, std::nullopt, true}; }

bool is_parameter_or_intermediate(unsigned char b) { return b >= 0x20 && b <= 0x3F; }
bool is_final(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

constexpr Modifiers kNone{};
constexpr Modifiers kAlt{false, true, false};
constexpr Modifiers kCtrl{false, false, true};

// xterm's modifier parameter is 1 + a bit set: shift 1, alt 2, ctrl 4, meta 8, super
// 16, hyper 32; kitty adds caps lock 64 and num lock 128, which are ignored. A PC
// keyboard has no meta, super or hyper: such keys make no key code.
std::optional<Modifiers> modifiers_from(int param) {
  if (param < 1) return kNone;
  const int bits = (param - 1) & ~(64 | 128);
  if (bits & (8 | 16 | 32)) return std::nullopt;
  return Modifiers{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

enum class Named : std::uint8_t {
  up,
  down,
  left,
  right,
  home,
  end,
  page_up,
  page_down,
  insert,
  del,
  tab,
  enter,
  backspace,
  esc,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
};

Named function_key_named(int n) { return static_cast<Named>(static_cast<int>(Named::f1) + n - 1); }

// The PC key code of each key alone and with one modifier; when several are held,
// Alt wins over Ctrl and Ctrl over Shift, as in the PC keyboard BIOS. 0: no key.
struct Variants {
  KeyCode plain, shift, ctrl, alt;
};

constexpr Variants function_variants(int n) {
  return {static_cast<KeyCode>((0x3A + n) << 8), static_cast<KeyCode>((0x53 + n) << 8),
          static_cast<KeyCode>((0x5D + n) << 8), static_cast<KeyCode>((0x67 + n) << 8)};
}

constexpr std::array<Variants, 24> kVariants = {{
    {key::kUp, key::kUp, 0x8D00, 0x9800},
    {key::kDown, key::kDown, 0x9100, 0xA000},
    {key::kLeft, key::kLeft, key::kCtrlLeft, 0x9B00},
    {key::kRight, key::kRight, key::kCtrlRight, 0x9D00},
    {key::kHome, key::kHome, key::kCtrlHome, 0x9700},
    {key::kEnd, key::kEnd, key::kCtrlEnd, 0x9F00},
    {key::kPgUp, key::kPgUp, 0x8400, 0x9900},
    {key::kPgDn, key::kPgDn, 0x7600, 0xA100},
    {key::kIns, key::kIns, 0x9200, 0xA200},
    {key::kDel, key::kDel, 0x9300, 0xA300},
    {key::kTab, key::kShiftTab, 0x9400, 0xA500},
    {key::kEnter, key::kEnter, key::kCtrlEnter, 0xA600},
    {key::kBackspace, key::kBackspace, key::kCtrlBackspace, 0x0E00},
    {key::kEsc, key::kEsc, key::kEsc, 0x0100},
    function_variants(1),
    function_variants(2),
    function_variants(3),
    function_variants(4),
    function_variants(5),
    function_variants(6),
    function_variants(7),
    function_variants(8),
    function_variants(9),
    function_variants(10),
}};

std::optional<KeyCode> pc_key(Named k, std::optional<Modifiers> m) {
  if (!m) return std::nullopt;
  const Variants& v = kVariants[static_cast<std::size_t>(k)];
  const KeyCode code = m->alt ? v.alt : m->ctrl ? v.ctrl : m->shift ? v.shift : v.plain;
  if (code == 0) return std::nullopt;
  return code;
}

bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
int lower(int c) { return (c >= 'A' && c <= 'Z') ? c + 0x20 : c; }
KeyCode scan_code_only(int c) {
  return static_cast<KeyCode>(key::for_char(static_cast<char>(c)) & 0xFF00);
}

// A key reported by its Unicode code point (modifyOtherKeys, CSI u, ESC + character).
// Alt with a digit stands for a function key: many terminals keep F1 and F10 for
// themselves, so Alt-1 .. Alt-9 and Alt-0 give F1 .. F10.
std::optional<KeyCode> char_key(int code, std::optional<Modifiers> m) {
  if (!m) return std::nullopt;
  switch (code) {
    case 0x0D:
      return pc_key(Named::enter, m);
    case 0x09:
      return pc_key(Named::tab, m);
    case 0x7F:
    case 0x08:
      return pc_key(Named::backspace, m);
    case 0x1B:
      return pc_key(Named::esc, m);
    default:
      break;
  }
  if (code < 0x20 || code > 0x7E) return std::nullopt;
  if (m->alt) {
    if (code >= '1' && code <= '9') return key::function_key(code - '0');
    if (code == '0') return key::function_key(10);
    if (is_letter(code)) return scan_code_only(code);
    return std::nullopt;
  }
  if (m->ctrl) {
    if (!is_letter(code)) return std::nullopt;
    return static_cast<KeyCode>(scan_code_only(code) | (lower(code) & 0x1F));
  }
  const int c = (m->shift && code >= 'a' && code <= 'z') ? code - 0x20 : code;
  return key::for_char(static_cast<char>(c));
}

// A byte below 0x20, or DEL, typed on its own. Where Backspace sends DEL, ^H is what
// terminals send for Ctrl-Backspace. Where Backspace sends ^H, DEL is Backspace as well:
// the terminfo entry then often belongs to another terminal (TERM=vt220 in an emulator
// whose Backspace sends DEL), and a real VT220's erase key sends DEL too. LF (Ctrl-J) is
// Ctrl-Enter.
std::optional<KeyCode> control_key(unsigned char b, char backspace) {
  switch (b) {
    case 0x7F:
      return key::kBackspace;
    case 0x08:
      return backspace == 0x08 ? key::kBackspace : key::kCtrlBackspace;
    case 0x09:
      return key::kTab;
    case 0x0A:
      return key::kCtrlEnter;
    case 0x0D:
      return key::kEnter;
    default:
      break;
  }
  if (b >= 0x01 && b <= 0x1A) return char_key('a' + b - 1, kCtrl);
  return std::nullopt;
}

// Parameters split at ';', each taken up to its first ':' (kitty's alternate keys);
// -1 where a parameter is empty.
std::vector<int> parameters(std::string_view text) {
  std::vector<int> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    std::string_view field = text.substr(start, end - start);
    field = field.substr(0, field.find(':'));
    int value = -1;
    if (!field.empty()) {
      const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
      if (ec != std::errc{} || ptr != field.data() + field.size()) value = -1;
    }
    out.push_back(value);
    if (end == text.size()) return out;
    start = end + 1;
  }
}

std::optional<Named> letter_final(char final) {
  switch (final) {
    case 'A':
      return Named::up;
    case 'B':
      return Named::down;
    case 'C':
      return Named::right;
    case 'D':
      return Named::left;
    case 'H':
      return Named::home;
    case 'F':
      return Named::end;
    case 'P':
      return Named::f1;
    case 'Q':
      return Named::f2;
    case 'R':
      return Named::f3;
    case 'S':
      return Named::f4;
    default:
      return std::nullopt;
  }
}

// CSI n ~ (VT220 and xterm numbering; rxvt's 7 and 8 for Home and End).
std::optional<Named> tilde_number(int n) {
  switch (n) {
    case 1:
    case 7:
      return Named::home;
    case 2:
      return Named::insert;
    case 3:
      return Named::del;
    case 4:
    case 8:
      return Named::end;
    case 5:
      return Named::page_up;
    case 6:
      return Named::page_down;
    default:
      break;
  }
  if (n >= 11 && n <= 15) return function_key_named(n - 10);
  if (n >= 17 && n <= 21) return function_key_named(n - 11);
  return std::nullopt;
}

// Pre: `params` lies between "ESC [" and the final byte and holds no intermediates.
std::optional<KeyCode> csi_key(std::string_view params, char final) {
  // A leading < = > ? marks a reply or a private report, never a key.
  if (!params.empty() && params[0] >= 0x3C) return std::nullopt;
  const std::vector<int> p = parameters(params);
  const auto param = [&p](std::size_t i, int fallback) {
    return i < p.size() && p[i] >= 0 ? p[i] : fallback;
  };
  const std::optional<Modifiers> mods = modifiers_from(param(1, 1));
  switch (final) {
    case 'u':
      return char_key(param(0, 0), mods);
    case 'Z':
      return mods ? pc_key(Named::tab, Modifiers{true, mods->alt, mods->ctrl}) : std::nullopt;
    case '~':
      if (param(0, 0) == 27) return char_key(param(2, 0), mods);
      if (const auto named = tilde_number(param(0, 0))) return pc_key(*named, mods);
      return std::nullopt;
    // rxvt puts the modifiers in the final byte instead.
    case '^':
    case '@':
    case '$':
      if (const auto named = tilde_number(param(0, 0))) {
        return pc_key(*named, Modifiers{final != '^', false, final != '$'});
      }
      return std::nullopt;
    default:
      if (const auto named = letter_final(final)) return pc_key(*named, mods);
      return std::nullopt;
  }
}

// The button number of a mouse report, in xterm's layout: bits 0 and 1 the button (3: a
// release whose button is unknown), 4 shift, 8 alt, 16 ctrl, 32 motion, 64 the wheel, 128
// buttons 8 to 11. `x` and `y` count from 1. Motion, the horizontal wheel and the extra
// buttons make no event.
std::optional<MouseEvent> mouse_event(int buttons, bool released, int x, int y) {
  if (x < 1 || y < 1 || (buttons & (32 | 128)) != 0) return std::nullopt;
  MouseEvent e;
  e.shift = (buttons & 4) != 0;
  e.alt = (buttons & 8) != 0;
  e.ctrl = (buttons & 16) != 0;
  e.row = y - 1;
  e.col = x - 1;
  const int low = buttons & 3;
  if ((buttons & 64) != 0) {
    if (released || low > 1) return std::nullopt;
    e.kind = low == 0 ? MouseEvent::Kind::wheel_up : MouseEvent::Kind::wheel_down;
    e.button = MouseEvent::Button::none;
    return e;
  }
  constexpr std::array<MouseEvent::Button, 4> kButtons = {
      MouseEvent::Button::left, MouseEvent::Button::middle, MouseEvent::Button::right,
      MouseEvent::Button::none};
  e.kind = released || low == 3 ? MouseEvent::Kind::release : MouseEvent::Kind::press;
  e.button = kButtons[static_cast<std::size_t>(low)];
  return e;
}

// No button number is wider than a byte, and no terminal has more cells than a window
// size can count; anything larger is junk.
constexpr int kMaxMouseButtons = 255;
constexpr int kMaxMouseCell = 65535;

// A decimal number of at most `max`, digits only; nothing for an empty or longer field.
std::optional<int> bounded_number(std::string_view field, int max) {
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  if (field.empty() || field.size() > 5 || !std::all_of(field.begin(), field.end(), is_digit)) {
    return std::nullopt;
  }
  int value = 0;
  const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (ec != std::errc{} || ptr != field.data() + field.size() || value > max) return std::nullopt;
  return value;
}

// SGR mouse report: `params` is "<b;x;y" and the final byte is M (press) or m (release).
std::optional<MouseEvent> sgr_mouse(std::string_view params, char final) {
  if (final != 'M' && final != 'm') return std::nullopt;
  params.remove_prefix(1);
  std::array<int, 3> numbers{};
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const std::size_t end = i + 1 < numbers.size() ? params.find(';') : params.size();
    if (end == std::string_view::npos) return std::nullopt;
    const auto n = bounded_number(params.substr(0, end), i == 0 ? kMaxMouseButtons : kMaxMouseCell);
    if (!n) return std::nullopt;
    numbers[i] = *n;
    params.remove_prefix(std::min(end + 1, params.size()));
  }
  return mouse_event(numbers[0], final == 'm', numbers[1], numbers[2]);
}

// Legacy mouse report: ESC [ M and three bytes, each its number plus 32. Columns and rows
// beyond 223 do not fit; xterm sends a NUL for them, which is off our screen anyway.
std::optional<MouseEvent> x10_mouse(unsigned char b, unsigned char x, unsigned char y) {
  if (b < 32) return std::nullopt;
  return mouse_event(b - 32, false, x - 32, y - 32);
}

// A fragment the Esc delay settles that can only be the start of a mouse report: no typist
// sends ESC [ < or ESC [ M within the delay, so it is dropped rather than typed.
bool is_mouse_fragment(std::string_view s) {
  return s.size() >= 3 && s[1] == '[' && (s[2] == '<' || s[2] == 'M');
}

// Pre: s begins with ESC [.
Token scan_csi(std::string_view s) {
  if (s.size() < 3) return incomplete();
  if (s[2] == 'M') {
    if (s.size() < 6) return incomplete();
    const auto byte = [s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    return take_mouse(6, x10_mouse(byte(3), byte(4), byte(5)));
  }
  if (s[2] == '[') {  // the Linux console's F1 to F5: ESC [ [ A to ESC [ [ E
    if (s.size() < 4) return incomplete();
    const char c = s[3];
    if (c >= 'A' && c <= 'E') return take(4, pc_key(function_key_named(c - 'A' + 1), kNone));
    return take(4);
  }
  std::size_t params_end = 0;
  for (std::size_t i = 2; i < s.size(); ++i) {
    if (i == kMaxSequence) return cut_off(i);
    const auto b = static_cast<unsigned char>(s[i]);
    const bool final = is_final(b) || b == '$';
    if (final) {
      if (params_end != 0) return take(i + 1);  // intermediates: no keyboard sends these
      const std::string_view params = s.substr(2, i - 2);
      if (params.starts_with('<'))
        return take_mouse(i + 1, sgr_mouse(params, static_cast<char>(b)));
      return take(i + 1, csi_key(params, static_cast<char>(b)));
    }
    // A parameter byte after an intermediate is malformed, and dropped with the rest.
    if (b >= 0x30 && b <= 0x3F) continue;
    if (b >= 0x20 && b <= 0x2F) {
      if (params_end == 0) params_end = i;
      continue;
    }
    return take(i);  // broken off by a byte no sequence holds: drop what came so far
  }
  return incomplete();
}

// Pre: s begins with ESC O. Old xterms put a modifier digit before the final byte.
Token scan_ss3(std::string_view s) {
  std::size_t i = 2;
  while (i < s.size() && i < kMaxSequence && s[i] >= '0' && s[i] <= '9') ++i;
  if (i == kMaxSequence) return cut_off(i);
  if (i == s.size()) return incomplete();
  const auto b = static_cast<unsigned char>(s[i]);
  if (!is_final(b)) return take(i);
  int modifier = 1;
  if (i > 2) std::from_chars(s.data() + 2, s.data() + i, modifier);
  const std::optional<Modifiers> mods = modifiers_from(modifier);
  std::optional<KeyCode> code;
  switch (b) {
    case 'M':
      code = pc_key(Named::enter, mods);
      break;  // keypad Enter
    // rxvt's Ctrl-arrows
    case 'a':
      code = pc_key(Named::up, kCtrl);
      break;
    case 'b':
      code = pc_key(Named::down, kCtrl);
      break;
    case 'c':
      code = pc_key(Named::right, kCtrl);
      break;
    case 'd':
      code = pc_key(Named::left, kCtrl);
      break;
    default:
      if (const auto named = letter_final(static_cast<char>(b))) code = pc_key(*named, mods);
      break;
  }
  return take(i + 1, code);
}

// Pre: s begins with ESC.
Token scan_escape(std::string_view s) {
  if (s.size() < 2) return incomplete();
  const auto b = static_cast<unsigned char>(s[1]);
  if (b == '[') return scan_csi(s);
  if (b == 'O') return scan_ss3(s);
  // Alt-1 .. Alt-0 stand for F1 .. F10. No other Alt combination means anything here,
  // and tmux or a quick typist over ssh hand over Esc and the next key in one read: ESC
  // before anything else is the Esc key, then that byte on its own.
  if (b >= '0' && b <= '9') return take(2, char_key(b, kAlt));
  return take(1, key::kEsc);
}

// Pre: s begins with a byte of 0x80 or above. UTF-8 text: no PC key types it.
Token scan_utf8(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  for (std::size_t i = 1; i < length; ++i) {
    if (i == s.size()) return incomplete();
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return take(i);
  }
  return take(length);
}

// How many of `bytes` still belong to a sequence cut off as too long: its parameter and
// intermediate bytes, and its final byte, which ends it. Any other byte ends it as well
// and is a key of its own.
struct OverlongRest {
  std::size_t length;
  bool ended;
};

OverlongRest overlong_rest(std::string_view bytes) {
  const auto rest = std::find_if_not(bytes.begin(), bytes.end(), [](char c) {
    return is_parameter_or_intermediate(static_cast<unsigned char>(c));
  });
  if (rest == bytes.end()) return {bytes.size(), false};
  const auto length = static_cast<std::size_t>(rest - bytes.begin());
  return {length + (is_final(static_cast<unsigned char>(*rest)) ? 1 : 0), true};
}

Token scan(std::string_view s, const DecoderSettings& settings) {
  const auto b = static_cast<unsigned char>(s[0]);
  if (b == kEscByte) return scan_escape(s);
  if (b >= 0x80) return scan_utf8(s);
  if (b < 0x20 || b == 0x7F) return take(1, control_key(b, settings.backspace));
  return take(1, key::for_char(static_cast<char>(b)));
}

}  // namespace

std::chrono::milliseconds esc_delay_from(const char* value) {
  if (value == nullptr) return kEscDelay;
  const std::string_view text(value);
  int ms = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
  if (text.empty() || ec != std::errc{} || ptr != text.data() + text.size() || ms < 0 ||
      ms > 10000) {
    return kEscDelay;
  }
  return std::chrono::milliseconds(ms);
}

void KeyDecoder::feed(std::string_view bytes, Clock::time_point arrival) {
  if (bytes.empty()) return;
  if (in_overlong_) {
    // None of a sequence cut off as too long is typed; what comes after the delay is no
    // longer part of it.
    if (arrival >= last_arrival_ + settings_.esc_delay) {
      in_overlong_ = false;
    } else {
      const OverlongRest rest = overlong_rest(bytes);
      bytes.remove_prefix(rest.length);
      in_overlong_ = !rest.ended;
    }
  }
  pending_.append(bytes);
  last_arrival_ = arrival;
}

std::optional<KeyCode> KeyDecoder::next_key(Clock::time_point now) {
  while (!pending_.empty()) {
    const Token t = scan(pending_, settings_);
    if (!t.complete) {
      if (now < last_arrival_ + settings_.esc_delay) return std::nullopt;
      // Nothing more came: an ESC with the start of a sequence is the keys typed (Esc,
      // then the bytes after it, which the next rounds decode as plain keys). Half a mouse
      // report or of a UTF-8 character is dropped.
      if (pending_[0] == static_cast<char>(kEscByte) && !is_mouse_fragment(pending_)) {
        pending_.erase(0, 1);
        return key::kEsc;
      }
      pending_.clear();
      return std::nullopt;
    }
    pending_.erase(0, t.length);
    if (t.overlong) {
      const OverlongRest rest = overlong_rest(pending_);
      pending_.erase(0, rest.length);
      in_overlong_ = !rest.ended;
    }
    if (t.mouse) mouse_ = *t.mouse;
    if (t.key && *t.key != 0) return t.key;
  }
  return std::nullopt;
}

std::optional<Clock::time_point> KeyDecoder::deadline() const {
  if (pending_.empty() || scan(pending_, settings_).complete) return std::nullopt;
  return last_arrival_ + settings_.esc_delay;
}

}  // namespace platform::terminal
