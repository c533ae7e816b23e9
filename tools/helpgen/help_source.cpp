/*
 * Translates help source into the bytes of the help file, or into a list of errors. Source lines
 * pass one at a time through take_line; paragraph lines wait in paragraph_ until a blank line, a
 * table line, a new page or topic, or the end of the source makes end_paragraph wrap them into the
 * current page. finish_page then closes the page with its limits and footer. Cross-references are
 * resolved after the whole source is read, since they may point forward. An error does not stop
 * the run: it goes to errors_, and bytes are made when that list is empty.
 */
#include "help_source.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "help/reader.h"
#include "help_file.h"
#include "wrap.h"

namespace helpgen {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// A line's bytes with its carets, its line end left out.
constexpr std::size_t kMaxLineBytes = help::kPieceBytes - kLineEnd.size();
// The footer's row and the blank row above it.
constexpr std::size_t kFooterRows = 2;

// One row of a page. For a wrapped row source_line is the line where its first word begins;
// cross_refs holds the names without their carets, for resolve_cross_refs.
struct TextLine {
  int source_line;
  std::string text;  // as the file holds it, carets included
  std::vector<std::string> cross_refs;
};

struct Page {
  std::vector<TextLine> lines;
};

// begin_topic gives a topic its first page at once, so pages.back() is valid wherever topics_ is
// not empty.
struct Topic {
  int source_line;
  help::Category number;
  std::string name;
  std::vector<Page> pages;
};

// Drops blanks alone. A tab stays in the text and is later reported as a byte outside printable
// ASCII.
std::string_view trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string_view trim_end(std::string_view s) {
  const std::size_t last = s.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : s.substr(0, last + 1);
}

// The first byte outside printable ASCII, if any: the viewer would take control bytes
// as commands of the window output, and other bytes depend on the code page.
std::optional<unsigned char> unprintable(std::string_view s) {
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E) return u;
  }
  return std::nullopt;
}

std::string hex_byte(unsigned char u) {
  const char* digits = "0123456789ABCDEF";
  return std::string("0x") + digits[u >> 4] + digits[u & 0xF];
}

// What the last text line of the page was, so that a paragraph and a table never meet
// without a blank row between them.
enum class Block { none, paragraph, table };

// Holds the state of a single run. Topics, maps and footer are not reset at its end, so another
// source needs a new Compiler.
class Compiler {
 public:
  CompiledHelp run(std::string_view source);

 private:
  void take_line(int line, std::string_view text);
  void take_directive(int line, std::string_view text);
  void begin_topic(int line, std::string_view arguments);
  void keep_phrase(int line, std::string_view phrase);
  void set_footer(int line, std::string_view text);
  TextLine checked_line(int line, std::string_view text);
  void add_table_line(int line, std::string_view text);
  void end_paragraph();
  void finish_page();
  void resolve_cross_refs();
  std::string file_bytes() const;
  void error(int line, std::string message) { errors_.push_back({line, std::move(message)}); }

  std::vector<Topic> topics_;
  // The line where a category number was first used, so that a duplicate can point to it. Number 0
  // is not entered, as many topics may have it.
  std::map<help::Category, int> number_lines_;
  std::map<std::string, int, std::less<>> name_lines_;
  std::vector<std::string> kept_phrases_;
  std::optional<TextLine> footer_;
  // Lines of the paragraph being read, not yet wrapped. They are filled after the first @topic, so
  // end_paragraph finds a page to put the rows on.
  std::vector<SourceText> paragraph_;
  Block last_block_ = Block::none;
  std::vector<SourceError> errors_;
};

CompiledHelp Compiler::run(std::string_view source) {
  int line = 0;
  while (!source.empty()) {
    const std::size_t lf = source.find('\n');
    // Without a further LF, lf is npos and the rest of the source is the last line. A source
    // ending in LF gets no additional empty line.
    std::string_view text = source.substr(0, lf);
    source = lf == std::string_view::npos ? std::string_view{} : source.substr(lf + 1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    take_line(++line, text);
  }
  // The order matters: the last paragraph must be on the page before the page is measured and
  // given its footer, and all names must be known before references are looked up.
  end_paragraph();
  finish_page();
  resolve_cross_refs();
  CompiledHelp out;
  if (errors_.empty() && topics_.empty()) error(line, "no @topic in the source");
  if (errors_.empty()) out.file = file_bytes();
  // Measured on the finished bytes. When there are errors the file is still empty and this test is
  // false.
  if (out.file.size() > static_cast<std::size_t>(INT32_MAX)) {
    error(line, "the help file would pass the 2 GB that its offsets can reach");
    out.file.clear();
  }
  // Errors arise out of order: a paragraph's are found when it ends, a reference's after the last
  // line. The stable sort keeps errors of the same line in the order they were found.
  std::stable_sort(errors_.begin(), errors_.end(),
                   [](const SourceError& a, const SourceError& b) { return a.line < b.line; });
  out.errors = std::move(errors_);
  return out;
}

void Compiler::take_line(int line, std::string_view text) {
  // Returns before any state changes, so a comment line in the middle of a paragraph does not
  // split it.
  if (text.starts_with("@#")) return;
  if (text.starts_with("@")) return take_directive(line, text);
  // A line of blanks alone becomes empty here and ends a paragraph; a leading blank that survives
  // therefore marks a table line with something on it.
  text = trim_end(text);
  if (topics_.empty()) {
    if (!text.empty()) error(line, "text before the first @topic");
    return;
  }
  if (text.empty()) {
    end_paragraph();
    // Empty rows stand as written; those at the end of a page are dropped there.
    topics_.back().pages.back().lines.push_back({line, {}, {}});
    last_block_ = Block::none;
  } else if (text.front() == ' ') {
    if (last_block_ == Block::paragraph)
      error(line, "a blank line must separate this table line from the paragraph above");
    // The waiting paragraph must be written out first, or its rows would land below this table
    // line.
    end_paragraph();
    add_table_line(line, text);
  } else {
    if (last_block_ == Block::table)
      error(line, "a blank line must separate this paragraph from the table above");
    paragraph_.push_back({line, std::string(text)});
    last_block_ = Block::paragraph;
  }
}

void Compiler::take_directive(int line, std::string_view text) {
  // The word keeps its "@" and runs to the first blank, so "@pages" is an unknown directive and
  // not "@page" with an argument.
  const std::string_view word = text.substr(0, text.find(' '));
  const std::string_view rest = text.substr(word.size());
  if (word == "@topic") {
    // Both calls work on topics_.back(), so they must run before begin_topic adds the new topic.
    // The same holds for @page and its new page below.
    end_paragraph();
    finish_page();
    begin_topic(line, rest);
  } else if (word == "@page") {
    if (topics_.empty()) return error(line, "@page before the first @topic");
    if (!trim(rest).empty()) return error(line, "@page takes nothing after it");
    end_paragraph();
    finish_page();
    topics_.back().pages.emplace_back();
  } else if (word == "@keep" || word == "@footer") {
    if (!topics_.empty()) return error(line, std::string(word) + " after the first @topic");
    if (word == "@keep")
      keep_phrase(line, trim(rest));
    else
      set_footer(line, trim(rest));
  } else {
    error(line, "unknown directive \"" + std::string(word) + "\"");
  }
  last_block_ = Block::none;
}

void Compiler::keep_phrase(int line, std::string_view phrase) {
  // The phrase comes trimmed, so a blank found here stands between two words.
  if (phrase.find(' ') == std::string_view::npos)
    return error(line, "@keep needs a phrase of two or more words");
  if (const auto bad = unprintable(phrase))
    return error(line,
                 "the phrase holds byte " + hex_byte(*bad) + ", which is not printable ASCII");
  // Phrases are compared with the raw words of the text, where these two characters mark
  // references and quotations.
  if (phrase.find_first_of("^\"") != std::string_view::npos)
    return error(line, "a kept phrase holds no caret and no quotation mark");
  kept_phrases_.emplace_back(phrase);
}

void Compiler::set_footer(int line, std::string_view text) {
  if (footer_) return error(line, "a second @footer");
  if (text.empty()) return error(line, "@footer needs its text");
  if (shown_words(text) < 2) error(line, "a row of one word");
  // The footer is checked here once, and finish_page copies the result to the pages. It is kept
  // even when its text has errors, so pages are still measured with the room it takes.
  footer_ = checked_line(line, text);
}

void Compiler::begin_topic(int line, std::string_view arguments) {
  arguments = trim(arguments);
  // The number ends at the first blank and all the rest is the name, which may itself hold blanks.
  const std::string_view number_text = arguments.substr(0, arguments.find(' '));
  const std::string_view name = trim(arguments.substr(number_text.size()));
  int number = 0;
  const auto [end, ec] =
      std::from_chars(number_text.data(), number_text.data() + number_text.size(), number);
  // The topic is kept whatever is wrong with it, so its text is checked all the same.
  topics_.push_back({line, 0, std::string(name), {Page{}}});
  if (number_text.empty() || name.empty()) return error(line, "@topic needs a number and a name");
  // from_chars stops at the first character it cannot use: "12a" gives 12 with end at the "a", so
  // end must be compared too. A leading "+" is refused as well.
  if (ec != std::errc() || end != number_text.data() + number_text.size() || number < INT16_MIN ||
      number > INT16_MAX)
    return error(
        line, "\"" + std::string(number_text) + "\" is not a category number from -32768 to 32767");
  topics_.back().number = static_cast<help::Category>(number);
  if (name.size() > help::kMaxNameChars)
    error(line, "name \"" + std::string(name) + "\" has " + std::to_string(name.size()) +
                    " characters; at most 29 fit the index");
  if (const auto bad = unprintable(name))
    error(line, "name holds byte " + hex_byte(*bad) + ", which is not printable ASCII");
  if (name.find('^') != std::string_view::npos)
    error(line, "name holds a caret, which no cross-reference can reach");
  if (number != 0) {
    const auto [it, fresh] = number_lines_.emplace(topics_.back().number, line);
    if (!fresh)
      error(line, "category number " + std::to_string(number) + " is already used on line " +
                      std::to_string(it->second));
  }
  // emplace leaves an existing entry alone, so further duplicates all point to the first use.
  const auto [it, fresh] = name_lines_.emplace(std::string(name), line);
  if (!fresh)
    error(line, "name \"" + std::string(name) + "\" is already used on line " +
                    std::to_string(it->second));
}

// Checks a line as it will stand in the file and gathers its references. Table lines, wrapped rows
// and the footer all pass through here. The line is returned even when errors were found, so that
// the page's line count stays right.
TextLine Compiler::checked_line(int line, std::string_view text) {
  TextLine out{line, std::string(text), {}};
  if (const auto bad = unprintable(text))
    error(line, "byte " + hex_byte(*bad) + " is not printable ASCII");
  // The beginning alone decides, so a line starting "*Extra" is refused too.
  if (text.starts_with("*P") || text.starts_with("*E"))
    error(line, "a text line beginning \"" + std::string(text.substr(0, 2)) +
                    "\" would be read as a " + (text[1] == 'P' ? "page break" : "end line"));

  // The viewer takes "^^" as one caret before anything else, even inside a
  // cross-reference, so a cross-reference may hold no caret and may not end just
  // before another caret.
  std::size_t shown = 0;
  constexpr std::size_t kClosed = std::string_view::npos;
  // Index of the caret that opened the current reference. In "see ^Boat^" the caret at 4 opens and
  // the one at 9 closes, and substr(5, 4) yields "Boat".
  std::size_t open_at = kClosed;
  bool caret_inside = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '^') {
      ++shown;
    } else if (i + 1 < text.size() && text[i + 1] == '^') {
      // "^Boat^^" arrives here: its last two carets are taken as a pair, so the reference is not
      // closed. caret_inside keeps this to one message, in place of a second about the missing
      // close.
      if (open_at != kClosed && !caret_inside) {
        error(line, "a caret inside the cross-reference at column " + std::to_string(open_at + 1));
        caret_inside = true;
      }
      ++shown;
      ++i;
    } else if (open_at != kClosed) {
      if (!caret_inside) out.cross_refs.emplace_back(text.substr(open_at + 1, i - open_at - 1));
      open_at = kClosed;
    } else {
      open_at = i;
    }
  }
  if (open_at != kClosed && !caret_inside)
    error(line, "the cross-reference at column " + std::to_string(open_at + 1) +
                    " is not closed on its line");
  if (shown > help::kMaxShownCharsPerLine)
    error(line, "the line shows " + std::to_string(shown) + " characters; at most 61 fit a row");
  // A separate limit from the shown width, as carets take bytes without being shown. With 79 bytes
  // less CR LF, 77 remain, so a full row of 61 characters has 16 bytes to spare for carets.
  if (text.size() > kMaxLineBytes)
    error(line, "the line takes " + std::to_string(text.size() + kLineEnd.size()) +
                    " bytes with its carets and CR LF; at most 79 are read as one line");
  return out;
}

void Compiler::add_table_line(int line, std::string_view text) {
  // Table lines are never wrapped, so the one-word rule that wrap applies to paragraphs is applied
  // here.
  if (shown_words(text) < 2) error(line, "a row of one word");
  topics_.back().pages.back().lines.push_back(checked_line(line, text));
  last_block_ = Block::table;
}

// Does nothing when no paragraph is waiting, so callers need not ask first.
void Compiler::end_paragraph() {
  if (paragraph_.empty()) return;
  std::vector<WrapProblem> problems;
  std::vector<Word> words = split_words(paragraph_, problems);
  keep_phrases_together(words, kept_phrases_);
  // Runs after the phrases are joined, so a reference that follows a kept phrase is tied to the
  // whole phrase.
  keep_cross_references_with_their_lead(words);
  const std::vector<Row> rows = wrap(words, help::kMaxShownCharsPerLine, kMaxLineBytes, problems);
  for (const WrapProblem& p : problems) error(p.line, p.message);
  // The rows go through checked_line although wrap kept to the same limits: it collects their
  // references and reports a single word too wide for a row.
  for (const Row& row : rows)
    topics_.back().pages.back().lines.push_back(checked_line(row.line, row.text));
  paragraph_.clear();
}

// Must run once for a page, after end_paragraph: a second call would add the footer again.
void Compiler::finish_page() {
  if (topics_.empty()) return;
  std::vector<TextLine>& lines = topics_.back().pages.back().lines;
  while (!lines.empty() && lines.back().text.empty()) lines.pop_back();
  const std::size_t room = help::kMaxLinesPerPage - (footer_ ? kFooterRows : 0);
  // lines[room] is the first line that no longer fits, so the error points to where a @page is
  // needed.
  if (lines.size() > room)
    error(lines[room].source_line,
          "the page has " + std::to_string(lines.size()) + " lines; at most " +
              std::to_string(room) + (footer_ ? " fit above the footer" : " fit the help window") +
              " (use @page)");
  // Were kMaxLinesPerPage 20, a page of 5 lines would be filled with empty rows to 19 and the
  // footer would be the 20th. max keeps an overfull page, already reported, from being cut.
  if (footer_) {
    // The footer stands on the window's last row, in the same place on every page.
    lines.resize(std::max(lines.size(), help::kMaxLinesPerPage - 1),
                 {footer_->source_line, {}, {}});
    lines.push_back(*footer_);
  }
  std::size_t refs = 0;
  for (const TextLine& l : lines) {
    const std::size_t before = refs;
    refs += l.cross_refs.size();
    // True just at the line that crosses the limit, so a page is reported once: going from 29 to
    // 31 reports, going on from 31 to 32 does not.
    if (before <= help::kMaxCrossRefsPerPage && refs > help::kMaxCrossRefsPerPage)
      error(l.source_line, "the page has more than 30 cross-references");
  }
}

// Names must match byte for byte, capitals included. A name broken over two paragraph lines was
// already joined with one blank by split_words.
void Compiler::resolve_cross_refs() {
  // The footer stands on every page, but its mistakes are told once.
  std::set<std::pair<int, std::string>> told;
  for (const Topic& topic : topics_)
    for (const Page& page : topic.pages)
      for (const TextLine& line : page.lines)
        for (const std::string& name : line.cross_refs)
          if (!name_lines_.contains(name) && told.emplace(line.source_line, name).second)
            error(line.source_line, "cross-reference \"" + name + "\" names no topic");
}

// Called when there are no errors. Source lines and gathered references are left behind;
// references reach the file as carets in the text.
std::string Compiler::file_bytes() const {
  std::vector<FileTopic> file;
  for (const Topic& topic : topics_) {
    FileTopic& t = file.emplace_back(FileTopic{topic.number, topic.name, {}});
    for (const Page& page : topic.pages) {
      std::vector<std::string>& lines = t.pages.emplace_back();
      for (const TextLine& line : page.lines) lines.push_back(line.text);
    }
  }
  return encode_help_file(file);
}

}  // namespace

CompiledHelp compile_help(std::string_view source) { return Compiler().run(source); }

}  // namespace helpgen
