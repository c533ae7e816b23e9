// A form of plain text values on a window of its own: field i stands on interior row
// 1 + 2i, column 2, so on screen row kFirstRow + 2i from column kFirstCol.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/entry/form.h"
#include "support/kit_fixture.h"

namespace entry_testing {

inline constexpr int kFirstRow = 4;  // window top 2: border on 2, interior row 0 on 3
inline constexpr int kFirstCol = 11;
inline constexpr int kWidth = 8;

inline kit::entry::ValueBuffer buffer_of(std::string& text) {
  return {[&text] { return text; }, [&text](std::string_view v) { text = std::string(v); }};
}

// The form's window is open before the form begins on it.
struct WindowedKit : testing_support::KitFixture {
  WindowedKit() { kit.windows.open({2, 8, 18, 70}, kit::kBorderDouble, 0x13, 0x13); }
};

struct EntryFixture : WindowedKit {
  kit::entry::FieldDefinition field(std::string& value, int index, int width = kWidth) {
    kit::entry::FieldDefinition d;
    d.row = 1 + 2 * index;
    d.col = 2;
    d.value = buffer_of(value);
    d.picture = std::string(static_cast<std::size_t>(width), '*');
    d.upper_case = true;
    d.help = static_cast<help::Category>(10 + index);
    return d;
  }

  // The cursor as (field index, position) on the screen shown now.
  std::pair<int, int> cursor() {
    const auto c = screen().cursor;
    return {(c.row - kFirstRow) / 2, c.col - kFirstCol};
  }

  void press(const std::vector<platform::KeyCode>& ks) {
    for (auto k : ks) keyboard.key(k);
  }

  kit::entry::Form form{kit, 0x31, 0x31};
};

}  // namespace entry_testing
