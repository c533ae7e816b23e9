// Long work over a huge or sparse help file asks its StopCheck every so often and ends
// soon after it says stop, so the viewer can react to Ctrl-C or a signal at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "help/help_bytes.h"
#include "help/reader.h"
#include "platform/dos/dos.h"
#include "platform/dos/temp_tree.h"
#include "support/memory_file.h"

namespace help_test {
namespace {

using help::HelpFile;
using help::kStopCheckBytes;
using help::LineKind;

constexpr std::int64_t kGiB = std::int64_t{1} << 30;
// One index record with a text in the zeros behind it; every later record is all
// zeros (number 0, no name, offset 0): never the end of the index, never a match.
constexpr help::Category kZeroText = 7;
constexpr std::int64_t kZeroTextOffset = 4096;

// "*I", the one record, then zeros up to `size` bytes: a hole, not written blocks.
std::unique_ptr<platform::dos::BinaryFile> sparse_help_file(const dos_test::TempTree& tree,
                                                            std::int64_t size) {
  const std::filesystem::path path =
      tree.write("VIROZAZ.HLP", "*I\r\n" + record(kZeroText, "Zeros", kZeroTextOffset));
  const int fd = ::open(path.c_str(), O_WRONLY);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
  ::close(fd);
  platform::dos::DriveTable drives;
  drives.add('C', tree.root());
  return platform::dos::Dos(drives, 'C', "", std::nullopt).open_binary("VIROZAZ.HLP");
}

// What one long operation does over the zeros.
struct LongWork {
  const char* what;
  std::int64_t reads_from;  // where the long stretch of reading begins
  std::function<void(HelpFile&)> run;
};

const std::vector<LongWork>& long_work() {
  static const std::vector<LongWork> work = {
      {"index scan by number", 0,
       [](HelpFile& h) { EXPECT_EQ(h.find_by_number(1), std::nullopt); }},
      {"index scan by name", 0,
       [](HelpFile& h) { EXPECT_EQ(h.find_by_name("Absent"), std::nullopt); }},
      {"page turn through a text without page breaks", kZeroTextOffset,
       [](HelpFile& h) {
         ASSERT_EQ(h.find_by_number(kZeroText), kZeroTextOffset);
         EXPECT_EQ(h.turn_to_page(kZeroTextOffset, 1).page, 0);
       }},
      {"lines of a page without an end", kZeroTextOffset,
       [](HelpFile& h) {
         ASSERT_EQ(h.find_by_number(kZeroText), kZeroTextOffset);
         while (h.read_line().kind == LineKind::text) {
         }
       }},
  };
  return work;
}

TEST(StopCheck, WorkOverAGibibyteOfHoleEndsRightAfterTheCheckSaysStop) {
  dos_test::TempTree tree;
  constexpr int kStopAt = 3;
  for (const LongWork& work : long_work()) {
    SCOPED_TRACE(work.what);
    const auto file = sparse_help_file(tree, kGiB);
    ASSERT_TRUE(file);
    int calls = 0;
    std::int64_t stopped_at = -1;
    HelpFile help(*file, [&] {
      if (++calls == kStopAt) stopped_at = file->tell();
      return calls >= kStopAt;
    });
    work.run(help);
    EXPECT_TRUE(help.stopped());
    EXPECT_EQ(calls, kStopAt) << "asked again after it said stop";
    EXPECT_LE(file->tell() - stopped_at, static_cast<std::int64_t>(help::kPieceBytes))
        << "read on after the stop";
    EXPECT_LT(file->tell(), kZeroTextOffset + (kStopAt + 1) * kStopCheckBytes);

    // Stopped for good: nothing more is read and nothing more is asked.
    const std::int64_t at = file->tell();
    EXPECT_EQ(help.find_by_number(kZeroText), std::nullopt);
    EXPECT_EQ(help.find_by_name("Zeros"), std::nullopt);
    EXPECT_EQ(help.read_line().kind, LineKind::end);
    EXPECT_EQ(help.turn_to_page(kZeroTextOffset, 5).page, 0);
    EXPECT_EQ(file->tell(), at);
    EXPECT_EQ(calls, kStopAt);
  }
}

// The check is asked after every stretch of kStopCheckBytes, never a longer one, from
// the first byte read to the last, so what it waits for is seen in time.
TEST(StopCheck, IsAskedAfterEveryStretchOfReadingAndOnlyThen) {
  dos_test::TempTree tree;
  constexpr std::int64_t kSize = 64 * kStopCheckBytes;
  for (const LongWork& work : long_work()) {
    SCOPED_TRACE(work.what);
    const auto file = sparse_help_file(tree, kSize);
    ASSERT_TRUE(file);
    std::vector<std::int64_t> asked_at;
    HelpFile help(*file, [&] {
      asked_at.push_back(file->tell());
      return false;
    });
    work.run(help);
    EXPECT_FALSE(help.stopped());
    ASSERT_FALSE(asked_at.empty());
    constexpr auto kPiece = static_cast<std::int64_t>(help::kPieceBytes);
    EXPECT_LE(asked_at.front() - work.reads_from, kStopCheckBytes + kPiece);
    for (std::size_t i = 1; i < asked_at.size(); ++i) {
      EXPECT_GE(asked_at[i] - asked_at[i - 1], kStopCheckBytes);
      EXPECT_LE(asked_at[i] - asked_at[i - 1], kStopCheckBytes + kPiece);
    }
    EXPECT_GE(asked_at.back(), kSize - kStopCheckBytes - kPiece) << "a long stretch unasked";
  }
}

TEST(StopCheck, ASmallFileIsNeverHeldUpAndAnAbsentCheckNeverStops) {
  testing_support::MemoryFile file(worked_example());
  int calls = 0;
  HelpFile help(file, [&] {
    ++calls;
    return true;
  });
  ASSERT_EQ(help.find_by_number(1), 112);
  EXPECT_EQ(help.turn_to_page(112, 1).page, 1);
  EXPECT_EQ(help.find_by_name("Second Topic"), 178);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(help.stopped());

  dos_test::TempTree tree;
  const auto sparse = sparse_help_file(tree, 16 * kStopCheckBytes);
  HelpFile unchecked(*sparse);
  EXPECT_EQ(unchecked.find_by_number(1), std::nullopt);
  EXPECT_FALSE(unchecked.stopped());
  EXPECT_EQ(sparse->tell(), 16 * kStopCheckBytes) << "the scan reads to the end of the file";
}

// The stretch between two checks can be made shorter (the fuzz target does, to stop in
// small files). The read that made the check say stop still counts; the next is not made.
TEST(StopCheck, AShorterStretchStopsAfterTheReadThatPassedIt) {
  testing_support::MemoryFile file(worked_example());
  int calls = 0;
  HelpFile help(
      file,
      [&] {
        ++calls;
        return true;
      },
      50);
  // Header (4 bytes) and record 1 (36): 40; record 6 (36) passes 50 and still matches.
  EXPECT_EQ(help.find_by_number(6), 178);
  EXPECT_TRUE(help.stopped());
  EXPECT_EQ(calls, 1);
  const std::size_t requests = file.requests();
  EXPECT_EQ(help.read_line().kind, LineKind::end);
  EXPECT_EQ(file.requests(), requests);
}

// The check may end the work by throwing (as the keyboard does for a terminating
// signal); the reader lets it through untouched.
TEST(StopCheck, AnExceptionFromTheCheckUnwindsThroughTheReader) {
  struct Ended {};
  dos_test::TempTree tree;
  const auto file = sparse_help_file(tree, 4 * kStopCheckBytes);
  HelpFile help(*file, []() -> bool { throw Ended{}; });
  EXPECT_THROW(help.find_by_number(1), Ended);
}

}  // namespace
}  // namespace help_test
