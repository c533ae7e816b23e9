// Files the benchmarks run the programs on: a copy of the demo tree, and generated help
// files whose size is the variable of the scale runs.
#pragma once

#include <filesystem>
#include <string>

namespace bench {

// Copies share/demo with the supplied template and help file into `to`; returns the
// working directory to start in (its ZEB folder). `to` becomes drive C.
std::filesystem::path demo_tree(const std::filesystem::path& source_dir,
                                const std::filesystem::path& binary_dir,
                                const std::filesystem::path& to);

// A help file with `records` index records of which only the last is category 1; its
// text is one page that reads kIndexScanText.
inline constexpr const char* kIndexScanText = "Category 1, found at the end of the index.";
std::string index_scan_help(int records);

// A help file whose category 1 has `pages` full pages (17 lines); the last line of page
// p reads end_of_page(p).
std::string paged_help(int pages);
std::string end_of_page(int page);

// A help file whose category 1 is one page of `lines` lines; line i reads long_page_line(i).
std::string long_page_help(int lines);
std::string long_page_line(int line);

void write_file(const std::filesystem::path& path, const std::string& bytes);

}  // namespace bench
