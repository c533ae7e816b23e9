// The data-entry facility: a form of fields laid on the active window, each editing
// its own edit copy of a value, and a read loop that ends when the form is accepted
// (every field checked, every edit copy written back) or cancelled (every edit copy
// restored, nothing written).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "help/category.h"
#include "kit/kit.h"

namespace kit::entry {

// Where a field's text lives outside the form. `read` is empty when the value does
// not exist; such a field is shown empty and accepting writes nothing for it.
struct ValueBuffer {
  std::function<std::string()> read;
  std::function<void(std::string_view)> write;

  bool present() const { return static_cast<bool>(read); }
};

// 0 accepts the edit copy; any other result refuses it and puts the cursor on that
// 1-based position (beyond the field: on its first position).
using Validator = std::function<int(std::string_view edit_copy)>;
// Run each time its field becomes current while the user edits.
using Hook = std::function<void()>;
// Supplies every key the read loop needs.
using KeyFilter = std::function<KeyCode()>;

enum class EntryMode {
  edit = 1,
  // On entering a non-blank field the cursor stands after the text, and a printable
  // key as the first key replaces the whole text.
  replace = 2,
};

enum class ReadResult { accepted = 0, cancelled = 1 };

struct FieldDefinition {
  int row = 0;  // interior coordinates of the form's window
  int col = 0;
  ValueBuffer value;
  // One character per position, at least one; "*" accepts any character from blank
  // to tilde.
  std::string picture;
  bool upper_case = false;
  EntryMode mode = EntryMode::edit;
  // Drawn as an asterisk per position up to the last non-blank character.
  bool masked = false;
  Validator validator;
  help::Category help = 0;
};

class Field {
 public:
  explicit Field(FieldDefinition def);

  const FieldDefinition& definition() const { return def_; }
  int width() const { return static_cast<int>(def_.picture.size()); }
  ValueBuffer& value() { return def_.value; }
  // Exactly width() characters.
  std::string& edit_copy() { return edit_; }
  const std::string& edit_copy() const { return edit_; }

  // The edit copy made afresh from the value.
  void restore();
  // -1 when the edit copy passes the picture and the validator; otherwise the
  // position the cursor goes to.
  int check() const;
  void attach_before_hook(Hook h) { before_ = std::move(h); }
  const Hook& before_hook() const { return before_; }

 private:
  FieldDefinition def_;
  std::string edit_;
  Hook before_;
};

class Form {
 public:
  // Begins a form on the active window.
  Form(Kit& kit, std::uint8_t normal_attr, std::uint8_t current_attr);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // Appends a field, makes its edit copy and draws it.
  void define_field(FieldDefinition def);
  void set_key_filter(KeyFilter filter) { filter_ = std::move(filter); }
  // Goes to the field defined last. Pre: a field is defined.
  void attach_before_hook(Hook hook);

  ReadResult read();

  // The current field; while a hook runs, the field being entered. Pre: a field is defined.
  Field& current_field() { return fields_[current_]; }

 private:
  enum class Entry { advance, first_position, last_position };
  enum class Outcome { go_on, accepted, cancelled };

  Outcome handle(KeyCode k);
  // A left click on a field goes there as the field moves do, the cursor on the
  // clicked position within the text; a wheel step is Up or Down.
  void handle_mouse(const platform::MouseEvent& e);
  // The field whose text holds a screen cell where the form's window shows.
  std::optional<std::size_t> field_at(int row, int col) const;
  void type(char c);
  // Leaves the current field for `target` when the current one passes its check.
  bool change_field(std::size_t target, Entry how);
  void enter(std::size_t target, Entry how, bool run_hook);
  bool accept();
  void cancel();

  void draw(std::size_t i, bool current);
  void redraw_current() { draw(current_, true); }
  void place_cursor();
  std::size_t next_index() const { return (current_ + 1) % fields_.size(); }
  std::size_t previous_index() const { return (current_ + fields_.size() - 1) % fields_.size(); }
  int last_position() const { return fields_[current_].width() - 1; }

  Kit& kit_;
  int window_;
  std::uint8_t normal_attr_;
  std::uint8_t current_attr_;
  std::vector<Field> fields_;
  KeyFilter filter_;
  std::size_t current_ = 0;
  int pos_ = 0;
  bool insert_ = false;
  // Entry mode 2: the field was just entered and no key has been pressed in it yet.
  bool replace_pending_ = false;
};

}  // namespace kit::entry
