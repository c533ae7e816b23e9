// Golden files: the expected bytes of a generated file kept as a file of its own beside
// the test, written by hand from what the file must hold, and compared byte for byte.
// A mismatch is shown as a diff of lines with the line ends and control bytes visible,
// so that a CR gone missing or a blank too many reads at a glance.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_bytes.h"

namespace testing_support {

// Below tests/ of the source tree, e.g. "params/golden/percent_signs/ZEB.CNF".
inline std::filesystem::path golden_path(std::string_view relative) {
  return std::filesystem::path(VIROZAZ_SOURCE_DIR) / "tests" / relative;
}

// A golden file's bytes. A golden file that is not there fails the test that asked.
inline std::string golden(std::string_view relative) {
  const std::filesystem::path p = golden_path(relative);
  if (!std::filesystem::is_regular_file(p)) ADD_FAILURE() << "no golden file " << p;
  return file_bytes(p);
}

// A line of a file as a person reads it: CR as \r, LF as \n, other bytes outside
// printable ASCII as \xNN.
inline std::string visible(std::string_view line) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : line) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (u < 0x20 || u > 0x7E) {
      out += std::string("\\x") + kHex[u >> 4] + kHex[u & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

// The lines of `bytes`, each with its line feed; the last may have none.
inline std::vector<std::string_view> lines_of(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t lf = bytes.find('\n');
    const std::size_t n = lf == std::string_view::npos ? bytes.size() : lf + 1;
    lines.push_back(bytes.substr(0, n));
    bytes.remove_prefix(n);
  }
  return lines;
}

// A diff of two texts: "  " lines both hold, "- " lines only `expected` holds, "+ "
// lines only `actual` holds. A longest common subsequence of lines, which is plenty
// for files of a few hundred lines.
inline std::string line_diff(std::string_view expected, std::string_view actual) {
  const std::vector<std::string_view> a = lines_of(expected), b = lines_of(actual);
  const std::size_t n = a.size(), m = b.size();
  // common[i][j]: the longest common subsequence of a[i..] and b[j..].
  std::vector<std::vector<std::size_t>> common(n + 1, std::vector<std::size_t>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;)
    for (std::size_t j = m; j-- > 0;)
      common[i][j] =
          a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  std::string out;
  std::size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && a[i] == b[j]) {
      out += "  " + visible(a[i++]) + "\n";
      ++j;
    } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
      out += "- " + visible(a[i++]) + "\n";
    } else {
      out += "+ " + visible(b[j++]) + "\n";
    }
  }
  return out;
}

// Whether `actual` is the golden file's bytes; the message is the diff when not.
inline ::testing::AssertionResult matches_golden(std::string_view actual,
                                                 std::string_view relative) {
  const std::string expected = golden(relative);
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the bytes differ from tests/" << relative << " (- golden, + actual):\n"
         << line_diff(expected, actual);
}

}  // namespace testing_support
