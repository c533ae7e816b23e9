/*
 * Checks how files on a DOS drive are read, as text and as raw bytes. The text cases feed byte
 * strings straight to a reader, then go through a drive laid over a temporary folder. Text loses
 * its CRs and ends at Ctrl-Z, while binary reads keep both and report positions in raw bytes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/temp_tree.h"

namespace platform::dos {
namespace {

// Collects pieces until the reader first reports the end; max limits each piece, its LF included.
std::vector<std::string> pieces_of(TextReader& reader, std::size_t max = 79) {
  std::vector<std::string> out;
  while (auto piece = reader.read_line(max)) out.push_back(*piece);
  return out;
}

// The limit of 79 counts the LF: 79 x's fill one piece and their LF comes alone in the next.
// Dropped CRs take no room, so 78 z's, three CRs and another z still make one full piece.
TEST(TextReading, DecodesDosTextInPieces) {
  const std::string x79(79, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> pieces;
  } cases[] = {
      {"CR LF lines", "AB\r\nCD\r\n", {"AB\n", "CD\n"}},
      {"bare CR dropped", "A\rB\n", {"AB\n"}},
      {"last line without LF", "AB\nCD", {"AB\n", "CD"}},
      {"Ctrl-Z ends the file",
       "AB\n\x1A"
       "CD\n",
       {"AB\n"}},
      {"Ctrl-Z inside a line",
       "AB\x1A"
       "CD",
       {"AB"}},
      {"empty file", "", {}},
      {"only Ctrl-Z", "\x1A", {}},
      {"empty lines", "\n\r\n", {"\n", "\n"}},
      {"100 chars",
       std::string(100, 'y') + "\r\n",
       {std::string(79, 'y'), std::string(21, 'y') + "\n"}},
      {"79 chars then LF", x79 + "\n", {x79, "\n"}},
      {"CRs do not count", std::string(78, 'z') + "\r\r\rz\r\n", {std::string(79, 'z'), "\n"}},
      {"NUL bytes kept", std::string("A\0B\n", 4), {std::string("A\0B\n", 4)}},
  };
  for (const Case& c : cases) {
    auto reader = text_reader_over(c.bytes);
    EXPECT_EQ(pieces_of(*reader), c.pieces) << c.name;
  }
}

TEST(TextReading, EndsForGoodAtCtrlZ) {
  auto reader = text_reader_over(
      "A\x1A"
      "B\n");
  EXPECT_EQ(reader->read_line(), "A");
  EXPECT_EQ(reader->read_line(), std::nullopt);
  EXPECT_EQ(reader->read_line(), std::nullopt);
}

class Files : public ::testing::Test {
 protected:
  dos_test::TempTree tree;
  // Maps drive C to the tree's root, with no other drive present, so a path on E: cannot open.
  Dos dos() const {
    DriveTable drives;
    drives.add('C', tree.root());
    return Dos(drives, 'C', "", std::nullopt);
  }
};

TEST_F(Files, OpenTextReadsAFileAsDosText) {
  tree.write("zeb.cnf", "USERID = A\r\nPASSWD = B\x1Ajunk");
  auto reader = dos().open_text("ZEB.CNF");
  ASSERT_TRUE(reader);
  EXPECT_EQ(pieces_of(*reader), (std::vector<std::string>{"USERID = A\n", "PASSWD = B"}));
}

TEST_F(Files, OnlyRegularFilesOpen) {
  tree.mkdir("folder");
  ASSERT_EQ(::mkfifo((tree / "pipe").c_str(), 0600), 0);  // opening it for reading must not block
  // DOS opens its devices by these names, never the host files.
  tree.write("nul", "KXYZ12A\0\1");
  tree.write("con.txt", "x");
  const Dos d = dos();
  for (const char* name : {"MISSING", "FOLDER", "PIPE", "E:\\X", "NUL", "CON.TXT", "A,B"}) {
    EXPECT_EQ(d.open_text(name), nullptr) << name;
    EXPECT_EQ(d.open_binary(name), nullptr) << name;
  }
}

TEST_F(Files, BinaryFileReadsBytesUntranslated) {
  tree.write("help.hlp", std::string("AB\r\n\x1A\0CD", 8));
  auto file = dos().open_binary("HELP.HLP");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), 8);
  // Starts as true so that the first read has to clear it.
  bool eof = true;
  EXPECT_EQ(file->read_line(100, eof), "AB\r\n");
  EXPECT_FALSE(eof);
  EXPECT_EQ(file->tell(), 4);
  // The two bytes at offsets 4 and 5 fill the limit, leaving CD at 6 for the next read.
  EXPECT_EQ(file->read_line(2, eof), std::string("\x1A\0", 2));
  EXPECT_FALSE(eof) << "a piece that fills its room is not cut by the end";
  EXPECT_EQ(file->read_line(100, eof), "CD");
  EXPECT_TRUE(eof);
  EXPECT_EQ(file->read_line(100, eof), "");
  EXPECT_TRUE(eof);

  EXPECT_TRUE(file->seek(1));
  EXPECT_EQ(file->read(2), "B\r");
  // Position 8 equals the size and is allowed, though nothing can be read there; 9 and -1 lie
  // outside and are refused.
  EXPECT_TRUE(file->seek(8));
  EXPECT_EQ(file->read(5), "");
  EXPECT_FALSE(file->seek(9));
  EXPECT_FALSE(file->seek(-1));
  EXPECT_TRUE(file->seek(6));
  EXPECT_EQ(file->read(10), "CD");
}

}  // namespace
}  // namespace platform::dos
