// The layers as a table, checked against the #include lines of src/ and the CMake
// files: every arrow between the program's libraries points down, so a change in one
// layer can only break the layers above it; and each library links exactly the
// libraries it includes, so none builds only because another linked for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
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
  // Works on the text of the path alone, so sources and headers of one folder get the same unit. A
  // folder must match a table key whole: "kit/entry/x.h" gives "kit/entry", while a file directly
  // in src/ has an empty folder and gets no unit.
  const fs::path p(path);
  const std::string folder = p.parent_path().generic_string();
  const std::string stem = p.stem().string();
  // The folder help holds two units, told apart by the stem: reader.h and reader.cpp are the
  // reader, and a file of another name there counts as "help categories".
  if (folder == "help") return stem == "reader" ? "help reader" : "help categories";
  if (folder == "help/viewer") return "help viewer";
  return kMayInclude.count(folder) != 0 ? folder : std::string();
}

// One #include line. `file` and `included` are paths below src/; `from` and `to` are their units,
// empty where unit_of knows none.
struct Arrow {
  std::string file;
  int line;
  std::string included;
  std::string from;
  std::string to;
};

// Reads the files as plain text without a preprocessor, so an #include under an #if counts
// whatever its condition says.
std::vector<Arrow> arrows_in(const fs::path& src) {
  std::vector<Arrow> arrows;
  // Takes only the quoted form; system headers in angle brackets give no arrow.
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
      // The name is looked up from src/, not from the folder of the including file.
      if (!fs::exists(src / included)) continue;  // generated headers, not a layer
      arrows.push_back({file, n, included, unit_of(file), unit_of(included)});
    }
  }
  return arrows;
}

// The include check skips files without a unit, so this test is what keeps a new folder from
// escaping the table.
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
  // With no arrows the loop below would pass without having checked anything.
  ASSERT_GT(arrows.size(), 100u) << "the #include lines were not found";
  for (const Arrow& a : arrows) {
    // The table does not list a unit under itself, so includes within one unit are passed over
    // here.
    if (a.from == a.to || a.from.empty() || a.to.empty()) continue;
    // at() finds its key because unit_of returns either a key of the table or an empty string,
    // skipped above. The three help names are spelled out in unit_of and must change together with
    // the table.
    EXPECT_EQ(kMayInclude.at(a.from).count(a.to), 1u)
        << a.file << ":" << a.line << " includes " << a.included << ": " << a.from
        << " may not depend on " << a.to;
  }
}

// The table itself has no cycle: each unit's allowed units come before it.
TEST(Layers, TheTableIsOrdered) {
  std::set<std::string> below;
  // The order is written out because the map iterates by name, with "app" first. A unit joins
  // `below` only after its own row is checked, so a row that names itself or a later unit fails.
  for (const std::string unit :
       {"platform", "platform/dos", "platform/terminal", "help categories", "help reader", "kit",
        "kit/entry", "boxes", "params", "discovery", "forms", "help viewer", "app"}) {
    for (const std::string& allowed : kMayInclude.at(unit))
      EXPECT_EQ(below.count(allowed), 1u) << unit << " -> " << allowed;
    below.insert(unit);
  }
  // A unit added to the table but not to the list above would go unchecked; the differing sizes
  // show it.
  EXPECT_EQ(below.size(), kMayInclude.size());
}

// --- The CMake files ---

std::string read_text(const fs::path& file) {
  // A file that cannot be opened gives an empty text, in which the callers find no commands.
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The words of `call(...)` commands in a CMake file, comments dropped: one list per call.
std::vector<std::vector<std::string>> calls_of(const std::string& cmake, const std::string& call) {
  // Comments go first, so a commented-out command is not found and a ')' in a comment does not end
  // a call early.
  std::string text;
  std::istringstream lines(cmake);
  for (std::string line; std::getline(lines, line);) text += line.substr(0, line.find('#')) + "\n";
  std::vector<std::vector<std::string>> calls;
  // The character before the name may not be a lowercase letter or underscore, so the tail of a
  // longer command name does not match.
  const std::regex start("(^|[^a-z_])" + call + R"(\s*\()");
  for (std::sregex_iterator it(text.begin(), text.end(), start), end; it != end; ++it) {
    const std::size_t open = static_cast<std::size_t>(it->position() + it->length());
    // The call ends at the first ')', and its words are split at white space: add_library(kit
    // menu.cpp) gives "kit" and "menu.cpp".
    const std::size_t close = text.find(')', open);
    std::istringstream words(text.substr(open, close - open));
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    calls.push_back(args);
  }
  return calls;
}

// `links` holds each linked name, `public_links` those not linked PRIVATE.
struct Target {
  std::string name;
  bool library = false;
  std::string unit;
  std::vector<std::string> files;  // below src/
  std::set<std::string> links, public_links;
};

// The targets of a CMake file are collected before its link lines are read, because those are
// matched by name against the targets found so far.
std::vector<Target> targets_in(const fs::path& src) {
  std::vector<Target> targets;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (entry.path().filename() != "CMakeLists.txt") continue;
    const std::string folder = entry.path().parent_path().lexically_relative(src).generic_string();
    const std::string cmake = read_text(entry.path());
    for (const char* kind : {"add_library", "add_executable"}) {
      for (const auto& args : calls_of(cmake, kind)) {
        Target t{args.at(0), std::string(kind) == "add_library", "", {}, {}, {}};
        for (const std::string& a : args)
          if (a.ends_with(".cpp")) t.files.push_back(folder + "/" + a);
        // The first source decides the unit of the whole target.
        if (!t.files.empty()) t.unit = unit_of(t.files.front());
        targets.push_back(t);
      }
    }
    for (const auto& args : calls_of(cmake, "target_link_libraries")) {
      for (Target& t : targets) {
        if (t.name != args.at(0)) continue;
        // A scope word holds for the names after it until the next one: "kit PUBLIC a PRIVATE b"
        // puts a and b into `links` but only a into `public_links`. Names before a scope word
        // count as public, as in CMake's plain form.
        std::string scope = "PUBLIC";
        for (std::size_t i = 1; i < args.size(); ++i) {
          if (args[i] == "PUBLIC" || args[i] == "PRIVATE" || args[i] == "INTERFACE") {
            scope = args[i];
            continue;
          }
          t.links.insert(args[i]);
          if (scope != "PRIVATE") t.public_links.insert(args[i]);
        }
      }
    }
  }
  return targets;
}

TEST(Layers, EachLibraryLinksExactlyTheLibrariesItIncludes) {
  const fs::path src = fs::path(VIROZAZ_SOURCE_DIR) / "src";
  std::vector<Target> targets = targets_in(src);
  std::map<std::string, std::string> library_of;  // unit -> library
  for (const Target& t : targets) {
    if (!t.library) continue;
    EXPECT_FALSE(t.unit.empty()) << t.name << " has no sources in a layer";
    EXPECT_EQ(library_of.count(t.unit), 0u) << "two libraries for " << t.unit;
    library_of[t.unit] = t.name;
  }
  // The at() calls below throw for a unit without a library, so the test stops here if the counts
  // differ.
  ASSERT_EQ(library_of.size(), kMayInclude.size()) << "a layer without its library";

  // A library's headers are its own; a program's are its library's.
  for (Target& t : targets) {
    // targets_in keeps only .cpp names, so the headers are added by unit. A program shares its
    // unit with a library, which already answers for them.
    if (!t.library) continue;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
      const std::string file = entry.path().lexically_relative(src).generic_string();
      if (entry.path().extension() == ".h" && unit_of(file) == t.unit) t.files.push_back(file);
    }
  }

  const std::vector<Arrow> arrows = arrows_in(src);
  for (const Target& t : targets) {
    std::set<std::string> included, included_by_headers;
    for (const Arrow& a : arrows) {
      if (std::find(t.files.begin(), t.files.end(), a.file) == t.files.end()) continue;
      // A library need not link itself, but a program that includes headers of its own unit must
      // link that unit's library.
      if (a.to.empty() || (t.library && a.to == t.unit)) continue;
      included.insert(library_of.at(a.to));
      if (a.file.ends_with(".h")) included_by_headers.insert(library_of.at(a.to));
    }
    std::set<std::string> linked;  // the program's own libraries only
    for (const std::string& l : t.links)
      for (const auto& [unit, library] : library_of)
        if (l == library) linked.insert(l);
    // Equal sets fail both ways: on a library linked but not included, and on one included but not
    // linked.
    EXPECT_EQ(linked, included) << t.name << " links other libraries than it includes";
    // PUBLIC passes the dependency on to whoever links this target and so sees its headers. A
    // library not linked at all was already reported above.
    for (const std::string& l : included_by_headers)
      if (linked.count(l) != 0) {
        EXPECT_EQ(t.public_links.count(l), 1u)
            << t.name << "'s headers include " << l << ", so it must link it PUBLIC";
      }
  }
}

// Every folder with a CMakeLists.txt is added by name, so none is left out of the build
// unseen.
TEST(Layers, EveryFolderWithACMakeListsIsAdded) {
  const fs::path root(VIROZAZ_SOURCE_DIR);
  std::set<std::string> added;
  // The argument is relative to the folder of the list: add_subdirectory(kit) in
  // src/CMakeLists.txt notes src/kit below the root. Both sides are normalized, so the spellings
  // compare equal.
  const auto note_added = [&](const fs::path& list) {
    for (const auto& args : calls_of(read_text(list), "add_subdirectory"))
      added.insert((list.parent_path() / args.at(0)).lexically_normal().generic_string());
  };
  // The root list lies outside the three trees walked below, so it is read on its own.
  note_added(root / "CMakeLists.txt");
  for (const char* top : {"src", "tools", "tests"})
    for (const auto& entry : fs::recursive_directory_iterator(root / top))
      if (entry.path().filename() == "CMakeLists.txt") note_added(entry.path());
  int lists = 0;
  // A second walk, because `added` must be complete before a folder is looked up in it.
  for (const char* top : {"src", "tools", "tests"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      if (entry.path().filename() != "CMakeLists.txt") continue;
      ++lists;
      const fs::path folder = entry.path().parent_path().lexically_normal();
      EXPECT_EQ(added.count(folder.generic_string()), 1u)
          << folder.lexically_relative(root).generic_string() << " is never added";
    }
  }
  // Guards against a walk that finds hardly any lists and so checks next to nothing.
  EXPECT_GT(lists, 20);
}

}  // namespace
