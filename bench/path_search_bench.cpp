// The DOS view at start with a long PATH: the host PATH turned into the DOS PATH and the
// search for CONFIG.SM along it, on PATHs of many folders whose host names differ from
// their DOS names only in case (the case where each name was once looked for by a scan
// of its whole parent folder). Prints one Markdown row per size: the median of the rounds.
//   path_search_bench [--rounds N] [SIZE...]     sizes 1000 5000 13000 by default
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "discovery/prodigy.h"
#include "platform/dos/host_setup.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 5;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (std::atoi(arg.c_str()) > 0) {
      sizes.push_back(std::atoi(arg.c_str()));
    } else {
      std::fprintf(stderr, "usage: path_search_bench [--rounds N] [SIZE...]\n");
      return 2;
    }
  }
  if (sizes.empty()) sizes = {1000, 5000, 13000};

  std::string pattern = (fs::temp_directory_path() / "virozaz-path-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path root = pattern;
  fs::create_directories(root / "c/zeb");

  std::printf(
      "| PATH folders | DOS PATH from the host PATH | CONFIG.SM searched along it | both |\n");
  std::printf("| ---: | ---: | ---: | ---: |\n");
  for (const int size : sizes) {
    // Folders Bin00001 ... below one parent, CONFIG.SM in none of them.
    const fs::path parent = root / ("c/Tools" + std::to_string(size));
    std::string host_path;
    for (int i = 0; i < size; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "Bin%05d", i);
      fs::create_directories(parent / name);
      host_path += (i > 0 ? ":" : "") + (parent / name).string();
    }
    std::vector<double> translate, search, both;
    for (int r = 0; r < rounds; ++r) {
      const Clock::time_point start = Clock::now();
      platform::Result<platform::dos::DosSetup> setup = platform::dos::set_up_dos(
          {"C=" + (root / "c").string(), std::nullopt, host_path, root / "c/zeb"});
      translate.push_back(ms_since(start));
      if (!setup) {
        std::fprintf(stderr, "%s\n", setup.error().c_str());
        return 1;
      }
      const Clock::time_point searching = Clock::now();
      params::ParamTable table;
      if (discovery::locate_prodigy(setup->dos, table)) return 1;
      search.push_back(ms_since(searching));
      both.push_back(ms_since(start));
    }
    std::printf("| %d | %.1f ms | %.1f ms | %.1f ms |\n", size, median(translate), median(search),
                median(both));
    std::fflush(stdout);
  }
  fs::remove_all(root);
  return 0;
}
