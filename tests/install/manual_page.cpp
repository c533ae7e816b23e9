#include "install/manual_page.h"

#include <stdexcept>

#include "install/command.h"

namespace install_test {

namespace {

// Wide enough that no path in the page is broken across lines; plain text in UTF-8.
const std::vector<std::string> kReader = {"MANWIDTH=200",        "LANG=C.UTF-8", "LC_ALL=C.UTF-8",
                                          "MAN_KEEP_FORMATTING", "MANPAGER=cat", "PAGER=cat"};

}  // namespace

std::string render_manual_page(const std::filesystem::path& page) {
  const Command man{{"man", "-l", page.string()}, {}, kReader};
  const Outcome shown = run(man);
  if (shown.status != 0) throw std::runtime_error(describe(man, shown));
  return shown.output;
}

std::string manual_page_complaints(const std::filesystem::path& page) {
  std::string complaints;
  // mandoc reads the compressed page itself; -W style would also report matters of
  // taste, so everything from warnings up counts.
  const Command lint{{"mandoc", "-T", "lint", "-W", "warning", page.string()}, {}, kReader};
  const Outcome linted = run(lint);
  if (linted.status != 0 || !linted.output.empty()) complaints += describe(lint, linted);
  // groff, through man, with every warning on; its text goes to /dev/null.
  const Command warn{
      {"sh", "-c", "man --warnings=all -l \"$0\" >/dev/null", page.string()}, {}, kReader};
  const Outcome warned = run(warn);
  if (warned.status != 0 || !warned.output.empty()) complaints += describe(warn, warned);
  return complaints;
}

std::vector<std::string> paths_below(const std::string& text, const std::string& folder) {
  std::vector<std::string> paths;
  const std::string start = folder + "/";
  for (std::size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) {
    std::size_t end = text.find_first_of(" \t\n", at);
    if (end == std::string::npos) end = text.size();
    std::string path = text.substr(at, end - at);
    while (!path.empty() && (path.back() == ',' || path.back() == '.' || path.back() == ')'))
      path.pop_back();
    paths.push_back(path);
  }
  return paths;
}

std::string manual_page_source(const std::filesystem::path& page) {
  if (page.extension() != ".gz") return read_file(page);
  const Command unpack{{"gzip", "-dc", page.string()}, {}, {}};
  const Outcome unpacked = run(unpack);
  if (unpacked.status != 0) throw std::runtime_error(describe(unpack, unpacked));
  return unpacked.output;
}

}  // namespace install_test
