// The layers as a table, checked against the #include lines of src/: every arrow
// between the program's libraries points down, so a change in one layer can only
// break the layers above it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What each unit may include besides itself, from the bottom up.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"platform", {}},
    {"platform/dos", {"platform"}},
    {"platform/terminal", {"platform"}},
    {"help categories", {"platform"}},
    {"help reader", {"platform", "platform/dos", "help categories"}},
    {"kit", {"platform", "help categories"}},
    {"kit/entry", {"platform", "help categories", "kit"}},
    {"boxes", {"platform", "help categories", "kit"}},
    {"params", {"platform", "platform/dos"}},
    {"discovery", {"platform", "platform/dos", "params"}},
    {"forms",
     {"platform", "platform/dos", "help categories", "kit", "kit/entry", "boxes", "params"}},
    {"help viewer", {"platform", "platform/dos", "help categories", "help reader", "kit", "boxes"}},
    {"app",
     {"platform", "platform/dos", "platform/terminal", "help categories", "help reader", "kit",
      "kit/entry", "boxes", "params", "discovery", "forms", "help viewer"}},
};

// The unit a path below src/ belongs to ("kit/menu.h" -> "kit"); empty for none.
std::string unit_of(const std::string& path) {
  const fs::path p(path);
  const std::string folder = p.parent_path().generic_string();
  const std::string stem = p.stem().string();
  if (folder == "help") return stem == "reader" ? "help reader" : "help categories";
  if (folder == "help/viewer") return "help viewer";
  return kMayInclude.count(folder) != 0 ? folder : std::string();
}

struct Arrow {
  std::string file;
  int line;
  std::string included;
  std::string from;
  std::string to;
};

std::vector<Arrow> arrows_in(const fs::path& src) {
  std::vector<Arrow> arrows;
  const std::regex include(R"(^\s*#\s*include\s*\"([^\"]+)\")");
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string file = entry.path().lexically_relative(src).generic_string();
    std::ifstream in(entry.path());
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
      std::smatch m;
      if (!std::regex_search(text, m, include)) continue;
      const std::string included = m[1];
      if (!fs::exists(src / included)) continue;  // generated headers, not a layer
      arrows.push_back({file, n, included, unit_of(file), unit_of(included)});
    }
  }
  return arrows;
}

TEST(Layers, EveryUnitIsInTheTable) {
  const fs::path src = fs::path(VIROZAZ_SOURCE_DIR) / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) {
      const std::string file = entry.path().lexically_relative(src).generic_string();
      EXPECT_FALSE(unit_of(file).empty()) << file << " lies in no layer of the table";
    }
  }
}

TEST(Layers, EveryIncludePointsDown) {
  const std::vector<Arrow> arrows = arrows_in(fs::path(VIROZAZ_SOURCE_DIR) / "src");
  ASSERT_GT(arrows.size(), 100u) << "the #include lines were not found";
  for (const Arrow& a : arrows) {
    if (a.from == a.to || a.from.empty() || a.to.empty()) continue;
    EXPECT_EQ(kMayInclude.at(a.from).count(a.to), 1u)
        << a.file << ":" << a.line << " includes " << a.included << ": " << a.from
        << " may not depend on " << a.to;
  }
}

// The table itself has no cycle: each unit's allowed units come before it.
TEST(Layers, TheTableIsOrdered) {
  std::set<std::string> below;
  for (const std::string unit :
       {"platform", "platform/dos", "platform/terminal", "help categories", "help reader", "kit",
        "kit/entry", "boxes", "params", "discovery", "forms", "help viewer", "app"}) {
    for (const std::string& allowed : kMayInclude.at(unit))
      EXPECT_EQ(below.count(allowed), 1u) << unit << " -> " << allowed;
    below.insert(unit);
  }
  EXPECT_EQ(below.size(), kMayInclude.size());
}

}  // namespace
