// The VIROZAZ.HLP that the build makes from the supplied help texts, read through the
// reader as the viewer reads it.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "help/reader.h"
#include "support/memory_file.h"

namespace help_test {
namespace {

using testing_support::MemoryFile;

std::string built_help_file() {
  std::ifstream in(std::string(VIROZAZ_BINARY_DIR) + "/share/VIROZAZ.HLP", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct IndexEntry {
  int number;
  std::string name;
  std::int64_t offset;
};

// The records up to the end-of-index record, each checked to keep to the record layout.
std::vector<IndexEntry> index_of(const std::string& file) {
  std::vector<IndexEntry> out;
  std::size_t at = file.find('\n') + 1;
  EXPECT_EQ(file.substr(0, 2), "*I");
  EXPECT_LE(at, help::kPieceBytes);
  for (; at + help::kRecordBytes <= file.size(); at += help::kRecordBytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(file[at + i]); };
    const auto offset = static_cast<std::int32_t>(byte(32) | byte(33) << 8 | byte(34) << 16 |
                                                  static_cast<std::uint32_t>(byte(35)) << 24);
    if (offset == help::kEndOfIndex) return out;
    const std::string field = file.substr(at + 2, help::kNameFieldBytes);
    const std::size_t nul = field.find('\0');
    EXPECT_NE(nul, std::string::npos) << "a name of 30 characters at byte " << at;
    EXPECT_GT(nul, 0u) << "a record without name at byte " << at;
    out.push_back({static_cast<std::int16_t>(byte(0) | byte(1) << 8), field.substr(0, nul),
                   offset});
  }
  ADD_FAILURE() << "the index has no end-of-index record";
  return out;
}

class BuiltHelpFile : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes_ = built_help_file();
    ASSERT_FALSE(bytes_.empty()) << "VIROZAZ.HLP was not built";
  }

  // Reads a whole text from its start, checking every line and page against the limits
  // of the help window, and gathers the names that its cross-references lead to.
  void check_text(help::HelpFile& help, const std::string& topic, std::set<std::string>& refs) {
    std::size_t lines_on_page = 0, refs_on_page = 0;
    int page = 0;
    bool open_marker = false;
    for (;;) {
      const help::HelpLine line = help.read_line();
      SCOPED_TRACE(topic + ", page " + std::to_string(page) + ": " + line.bytes);
      if (line.kind == help::LineKind::end) {
        EXPECT_EQ(line.bytes, "*E\r\n") << "every text ends with its end line";
        return;
      }
      if (line.kind == help::LineKind::page_break) {
        ++page;
        lines_on_page = refs_on_page = 0;
        continue;
      }
      ASSERT_TRUE(line.bytes.ends_with("\r\n")) << "a line longer than 79 bytes";
      const help::SplitLine split = help::split_line(line.bytes, open_marker);
      EXPECT_FALSE(open_marker) << "a cross-reference left open";
      const std::string shown = split.shown.substr(0, split.shown.size() - 2);
      EXPECT_LE(shown.size(), help::kMaxShownCharsPerLine);
      for (const char c : shown) EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "control byte";
      EXPECT_LE(++lines_on_page, help::kMaxLinesPerPage);
      refs_on_page += split.cross_refs.size();
      EXPECT_LE(refs_on_page, help::kMaxCrossRefsPerPage);
      for (const help::CrossRef& r : split.cross_refs) {
        EXPECT_EQ(shown.substr(static_cast<std::size_t>(r.column), r.name.size()), r.name);
        refs.insert(r.name);
      }
    }
  }

  std::string bytes_;
};

TEST_F(BuiltHelpFile, EveryCategoryInUseIsFoundAndNoOther) {
  MemoryFile file(bytes_);
  help::HelpFile help(file);
  for (int n = -1; n <= 22; ++n) {
    SCOPED_TRACE(n);
    const bool in_use = n >= 1 && n <= 21 && n != 8;
    EXPECT_EQ(help.find_by_number(static_cast<help::Category>(n)).has_value(), in_use);
  }
}

TEST_F(BuiltHelpFile, EveryTextKeepsToTheLimitsAndEveryCrossReferenceResolves) {
  MemoryFile file(bytes_);
  help::HelpFile help(file);
  std::set<std::string> refs;
  const std::vector<IndexEntry> index = index_of(bytes_);
  for (const IndexEntry& e : index) {
    SCOPED_TRACE(e.name);
    EXPECT_LE(e.name.size(), help::kMaxNameChars);
    // Unique numbers and names: each lookup lands on this very record's text.
    ASSERT_EQ(help.find_by_name(e.name), e.offset);
    if (e.number != 0) {
      EXPECT_EQ(help.find_by_number(static_cast<help::Category>(e.number)), e.offset);
    }
    help.seek(e.offset);
    check_text(help, e.name, refs);
  }
  for (const std::string& name : refs) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(help.find_by_name(name).has_value());
  }
  EXPECT_GE(refs.size(), 10u) << "the texts lead to one another";
}

}  // namespace
}  // namespace help_test
