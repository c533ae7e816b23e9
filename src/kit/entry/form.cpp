/*
 * Runs the keyboard and mouse loop of a data-entry form. read() enters the first field, then
 * alternates between placing the cursor and handling one key until the form is accepted or
 * cancelled. Keys and clicks that ask for another field go through change_field(), which checks
 * the field being left before enter() makes the new one current. Editing touches only the edit
 * copies and pos_, the cursor position within the current field; accept() writes the values once
 * no field fails its check.
 */
#include "kit/entry/form.h"

#include "kit/entry/edit_text.h"
#include "platform/keys.h"
#include "platform/text.h"

namespace kit::entry {
namespace {

namespace key = platform::key;

bool fits(char picture, char c) {
  const auto u = static_cast<unsigned char>(c);
  return picture == '*' && u >= 0x20 && u <= 0x7E;
}

}  // namespace

Field::Field(FieldDefinition def) : def_(std::move(def)) { restore(); }

void Field::restore() {
  edit_ = fit_to_width(def_.value.present() ? def_.value.read() : std::string(), width());
}

// A blank copy skips the picture test but still goes to the validator. The validator's 1-based
// answer becomes a 0-based position: in a field of width 5, 3 gives 2, while 9 or a negative
// result gives 0.
int Field::check() const {
  if (!is_blank(edit_))
    for (int p = 0; p < width(); ++p)
      if (!fits(def_.picture[static_cast<std::size_t>(p)], edit_[static_cast<std::size_t>(p)]))
        return p;
  if (!def_.validator) return -1;
  const int result = def_.validator(edit_);
  if (result == 0) return -1;
  return result >= 1 && result <= width() ? result - 1 : 0;
}

Form::Form(Kit& kit, std::uint8_t normal_attr, std::uint8_t current_attr)
    : kit_(kit),
      window_(kit.windows.active()),
      normal_attr_(normal_attr),
      current_attr_(current_attr) {}

void Form::define_field(FieldDefinition def) {
  fields_.emplace_back(std::move(def));
  draw(fields_.size() - 1, false);
}

void Form::attach_before_hook(Hook hook) { fields_.back().attach_before_hook(std::move(hook)); }

void Form::draw(std::size_t i, bool current) {
  Window* w = kit_.windows.find(window_);
  if (!w) return;
  const Field& f = fields_[i];
  const FieldDefinition& d = f.definition();
  const std::string& text = f.edit_copy();
  const auto last_shown = text.find_last_not_of(' ');
  const std::uint8_t attr = current ? current_attr_ : normal_attr_;
  for (std::size_t p = 0; p < text.size(); ++p) {
    char ch = text[p];
    // The masked text never reaches the screen: only how far it goes.
    if (d.masked) ch = last_shown != std::string::npos && p <= last_shown ? '*' : ' ';
    w->put(d.row, d.col + static_cast<int>(p), {static_cast<std::uint8_t>(ch), attr});
  }
}

void Form::place_cursor() {
  if (Window* w = kit_.windows.find(window_)) {
    const FieldDefinition& d = fields_[current_].definition();
    w->row = d.row;
    w->col = d.col + pos_;
  }
  kit_.windows.set_cursor_shape(insert_ ? platform::CursorShape::block
                                        : platform::CursorShape::underline);
}

void Form::enter(std::size_t target, Entry how, bool run_hook) {
  insert_ = false;
  // The old field loses its highlight while current_ still names it. current_ changes before the
  // hook runs, so current_field() gives the hook the field being entered.
  draw(current_, false);
  current_ = target;
  Field& f = fields_[current_];
  kit_.help.set_current(f.definition().help);
  redraw_current();
  if (run_hook && f.before_hook()) {
    // The copy keeps the function alive while it runs, even if it attaches another hook to this
    // field.
    const Hook hook = f.before_hook();
    help::with_category_saved(kit_.help, hook);
    redraw_current();  // the hook may have rewritten the edit copy
  }
  replace_pending_ = false;
  switch (how) {
    case Entry::first_position:
      pos_ = 0;
      break;
    case Entry::last_position:
      pos_ = last_position();
      break;
    case Entry::advance:
      pos_ = 0;
      // A field holding "ABC" in width 5 gets the cursor at 3, and the next key, if printable,
      // blanks the text first. The test comes after the hook because the hook may have filled or
      // emptied the field.
      if (f.definition().mode == EntryMode::replace && !is_blank(f.edit_copy())) {
        pos_ = end_position(f.edit_copy());
        replace_pending_ = true;
      }
      break;
  }
}

bool Form::change_field(std::size_t target, Entry how) {
  const int failed = fields_[current_].check();
  if (failed >= 0) {
    pos_ = failed;
    return false;
  }
  if (target == current_) {
    // A form of one field: the cursor moves, nothing is entered.
    pos_ = how == Entry::last_position ? last_position() : 0;
    return true;
  }
  enter(target, how, true);
  return true;
}

bool Form::accept() {
  // The current field is checked first, so a failure there keeps the cursor in it; the others
  // follow from the last to the first.
  const int failed = fields_[current_].check();
  if (failed >= 0) {
    pos_ = failed;
    return false;
  }
  for (std::size_t i = fields_.size(); i-- > 0;) {
    if (i == current_) continue;
    const int at = fields_[i].check();
    if (at >= 0) {
      // The hook is skipped here, as it could rewrite the text in which `at` marks the failing
      // position. enter() sets pos_ to 0, so `at` is stored after it.
      enter(i, Entry::first_position, false);
      pos_ = at;
      return false;
    }
  }
  for (Field& f : fields_)
    if (f.value().write) f.value().write(f.edit_copy());
  return true;
}

void Form::cancel() {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    fields_[i].restore();
    draw(i, i == current_);
  }
}

void Form::type(char c) {
  Field& f = fields_[current_];
  std::string& text = f.edit_copy();
  if (f.definition().upper_case) c = platform::ascii_upper(c);
  if (replace_pending_) {
    blank_from(text, 0);
    pos_ = 0;
    redraw_current();
  }
  replace_pending_ = false;
  if (c != ' ' && !fits(f.definition().picture[static_cast<std::size_t>(pos_)], c)) return;
  if (insert_)
    insert_at(text, pos_, c);
  else
    text[static_cast<std::size_t>(pos_)] = c;
  redraw_current();
  // Typing in the last position of a field of width 5 makes pos_ 5, past the limit of 4.
  // change_field() brings it back into range on each path: to the failing position, to 0, or to
  // where enter() puts it.
  if (++pos_ > last_position()) change_field(next_index(), Entry::advance);
}

Form::Outcome Form::handle(KeyCode k) {
  // Both references stay bound to the field that was current when the key came, so no case edits
  // through them after a change of field.
  Field& f = fields_[current_];
  std::string& text = f.edit_copy();
  if (key::is_printable(k)) {
    type(key::char_of(k));
    return Outcome::go_on;
  }
  // A key that is not printable ends the pending replacement. This comes before the switch, since
  // moving to another field may set the flag afresh there.
  replace_pending_ = false;
  switch (k) {
    case key::kEnter:
      if (current_ + 1 == fields_.size()) return accept() ? Outcome::accepted : Outcome::go_on;
      change_field(next_index(), Entry::advance);
      break;
    case key::kTab:
    case key::kDown:
      change_field(next_index(), Entry::advance);
      break;
    case key::kShiftTab:
    case key::kUp:
      change_field(previous_index(), Entry::advance);
      break;
    case key::kCtrlHome:
      change_field(0, Entry::first_position);
      break;
    case key::kCtrlEnd:
      change_field(fields_.size() - 1, Entry::last_position);
      break;
    case key::kCtrlEnter:
      return accept() ? Outcome::accepted : Outcome::go_on;
    case key::kEsc:
      cancel();
      return Outcome::cancelled;
    case key::kHome:
      pos_ = 0;
      break;
    case key::kEnd:
      pos_ = end_position(text);
      break;
    case key::kLeft:
      if (pos_ > 0)
        --pos_;
      else
        change_field(previous_index(), Entry::last_position);
      break;
    case key::kRight:
      if (pos_ < last_position())
        ++pos_;
      else
        change_field(next_index(), Entry::first_position);
      break;
    case key::kCtrlLeft:
      pos_ = previous_word_start(text, pos_);
      break;
    case key::kCtrlRight: {
      const int next = next_word_start(text, pos_);
      // next_word_start() gives the width when no word follows. That lies outside the field, so
      // the cursor goes on to the next one.
      if (next < f.width())
        pos_ = next;
      else
        change_field(next_index(), Entry::first_position);
      break;
    }
    case key::kIns:
      insert_ = !insert_;
      break;
    case key::kDel:
      delete_range(text, pos_, pos_ + 1);
      redraw_current();
      break;
    case key::kBackspace:
      if (pos_ == 0) break;
      --pos_;
      // With "ABCD" and the cursor on C, insert mode closes the gap and gives "ACD "; otherwise B
      // becomes a blank, "A CD", and the rest stays in place.
      if (insert_)
        delete_range(text, pos_, pos_ + 1);
      else
        text[static_cast<std::size_t>(pos_)] = ' ';
      redraw_current();
      break;
    case key::kCtrlBackspace: {
      const int start = previous_word_start(text, pos_);
      delete_range(text, start, pos_);
      pos_ = start;
      redraw_current();
      break;
    }
    case key::kCtrlT:
      delete_range(text, pos_, next_word_start(text, pos_));
      redraw_current();
      break;
    case key::kCtrlU:
      blank_from(text, pos_);
      redraw_current();
      break;
    case key::kCtrlY:
      blank_from(text, pos_);
      redraw_current();
      for (std::size_t i = current_ + 1; i < fields_.size(); ++i) {
        blank_from(fields_[i].edit_copy(), 0);
        draw(i, false);
      }
      break;
    case key::kCtrlR:
      f.restore();
      redraw_current();
      break;
    case key::kMouse:
      handle_mouse(kit_.keys.mouse());
      break;
    default:
      break;  // F1 was served by the key read; other keys mean nothing here
  }
  return Outcome::go_on;
}

std::optional<std::size_t> Form::field_at(int row, int col) const {
  const Window* w = kit_.windows.find(window_);
  if (!w || kit_.windows.window_at(row, col) != window_) return std::nullopt;
  const int r = row - w->first_row();
  const int c = col - w->first_col();
  if (r < 0 || r >= w->rows() || c < 0 || c >= w->cols()) return std::nullopt;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const FieldDefinition& d = fields_[i].definition();
    // A field at column 10 with width 5 takes interior columns 10 to 14.
    if (d.row == r && c >= d.col && c < d.col + fields_[i].width()) return i;
  }
  return std::nullopt;
}

void Form::handle_mouse(const platform::MouseEvent& e) {
  using Kind = platform::MouseEvent::Kind;
  if (e.kind == Kind::wheel_up || e.kind == Kind::wheel_down) {
    change_field(e.kind == Kind::wheel_down ? next_index() : previous_index(), Entry::advance);
    return;
  }
  if (e.kind != Kind::press || e.button != platform::MouseEvent::Button::left) return;
  const auto target = field_at(e.row, e.col);
  if (!target) return;
  // A click in the current field skips the check, so the cursor can move about in a text that
  // would not pass. When the check refuses a move, pos_ already marks the failing position and
  // must not be overwritten below.
  if (*target != current_ && !change_field(*target, Entry::first_position)) return;
  const int clicked =
      e.col - kit_.windows.find(window_)->first_col() - fields_[current_].definition().col;
  pos_ = clicked_position(fields_[current_].edit_copy(), clicked);
}

ReadResult Form::read() {
  if (fields_.empty()) return ReadResult::accepted;
  insert_ = false;
  current_ = 0;
  enter(0, Entry::advance, true);
  Outcome outcome = Outcome::go_on;
  while (outcome == Outcome::go_on) {
    place_cursor();
    outcome = handle(filter_ ? filter_() : kit_.keys.read());
  }
  // With insert mode off, place_cursor() leaves the underline cursor behind instead of the block.
  insert_ = false;
  place_cursor();
  return outcome == Outcome::accepted ? ReadResult::accepted : ReadResult::cancelled;
}

}  // namespace kit::entry
