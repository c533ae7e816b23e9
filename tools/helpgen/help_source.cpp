#include "help_source.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <map>
#include <optional>

#include "help/reader.h"

namespace helpgen {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

struct TextLine {
  int source_line;
  std::string text;  // as the file holds it, carets included
  std::vector<std::string> cross_refs;
};

struct Page {
  std::vector<TextLine> lines;
};

struct Topic {
  int source_line;
  help::Category number;
  std::string name;
  std::vector<Page> pages;
};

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

void append_le(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

class Compiler {
 public:
  CompiledHelp run(std::string_view source);

 private:
  void take_line(int line, std::string_view text);
  void begin_topic(int line, std::string_view arguments);
  void add_text_line(int line, std::string_view text);
  void finish_page();
  void resolve_cross_refs();
  std::string file_bytes() const;
  void error(int line, std::string message) { errors_.push_back({line, std::move(message)}); }

  std::vector<Topic> topics_;
  std::map<help::Category, int> number_lines_;
  std::map<std::string, int, std::less<>> name_lines_;
  std::vector<SourceError> errors_;
};

CompiledHelp Compiler::run(std::string_view source) {
  int line = 0;
  while (!source.empty()) {
    const std::size_t lf = source.find('\n');
    std::string_view text = source.substr(0, lf);
    source = lf == std::string_view::npos ? std::string_view{} : source.substr(lf + 1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    take_line(++line, text);
  }
  finish_page();
  resolve_cross_refs();
  CompiledHelp out;
  if (errors_.empty() && topics_.empty()) error(line, "no @topic in the source");
  if (errors_.empty()) out.file = file_bytes();
  if (out.file.size() > static_cast<std::size_t>(INT32_MAX)) {
    error(line, "the help file would pass the 2 GB that its offsets can reach");
    out.file.clear();
  }
  std::stable_sort(errors_.begin(), errors_.end(),
                   [](const SourceError& a, const SourceError& b) { return a.line < b.line; });
  out.errors = std::move(errors_);
  return out;
}

void Compiler::take_line(int line, std::string_view text) {
  if (text.starts_with("@#")) return;
  if (text.starts_with("@")) {
    const std::string_view word = text.substr(0, text.find(' '));
    const std::string_view rest = text.substr(word.size());
    if (word == "@topic") {
      finish_page();
      begin_topic(line, rest);
    } else if (word == "@page") {
      if (topics_.empty()) return error(line, "@page before the first @topic");
      if (!trim(rest).empty()) return error(line, "@page takes nothing after it");
      finish_page();
      topics_.back().pages.emplace_back();
    } else {
      error(line, "unknown directive \"" + std::string(word) + "\"");
    }
    return;
  }
  if (topics_.empty()) {
    if (!trim(text).empty()) error(line, "text before the first @topic");
    return;
  }
  add_text_line(line, trim_end(text));
}

void Compiler::begin_topic(int line, std::string_view arguments) {
  arguments = trim(arguments);
  const std::string_view number_text = arguments.substr(0, arguments.find(' '));
  const std::string_view name = trim(arguments.substr(number_text.size()));
  int number = 0;
  const auto [end, ec] =
      std::from_chars(number_text.data(), number_text.data() + number_text.size(), number);
  // The topic is kept whatever is wrong with it, so its text is checked all the same.
  topics_.push_back({line, 0, std::string(name), {Page{}}});
  if (number_text.empty() || name.empty())
    return error(line, "@topic needs a number and a name");
  if (ec != std::errc() || end != number_text.data() + number_text.size() || number < INT16_MIN ||
      number > INT16_MAX)
    return error(line, "\"" + std::string(number_text) +
                           "\" is not a category number from -32768 to 32767");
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
  const auto [it, fresh] = name_lines_.emplace(std::string(name), line);
  if (!fresh)
    error(line, "name \"" + std::string(name) + "\" is already used on line " +
                    std::to_string(it->second));
}

void Compiler::add_text_line(int line, std::string_view text) {
  TextLine out{line, std::string(text), {}};
  if (const auto bad = unprintable(text))
    error(line, "byte " + hex_byte(*bad) + " is not printable ASCII");
  if (text.starts_with("*P") || text.starts_with("*E"))
    error(line, "a text line beginning \"" + std::string(text.substr(0, 2)) +
                    "\" would be read as a " + (text[1] == 'P' ? "page break" : "end line"));

  // The viewer takes "^^" as one caret before anything else, even inside a
  // cross-reference, so a cross-reference may hold no caret and may not end just
  // before another caret.
  std::size_t shown = 0;
  constexpr std::size_t kClosed = std::string_view::npos;
  std::size_t open_at = kClosed;
  bool caret_inside = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '^') {
      ++shown;
    } else if (i + 1 < text.size() && text[i + 1] == '^') {
      if (open_at != kClosed && !caret_inside) {
        error(line, "a caret inside the cross-reference at column " +
                        std::to_string(open_at + 1));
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
  if (text.size() + kLineEnd.size() > help::kPieceBytes)
    error(line, "the line takes " + std::to_string(text.size() + kLineEnd.size()) +
                    " bytes with its carets and CR LF; at most 79 are read as one line");
  topics_.back().pages.back().lines.push_back(std::move(out));
}

void Compiler::finish_page() {
  if (topics_.empty()) return;
  std::vector<TextLine>& lines = topics_.back().pages.back().lines;
  while (!lines.empty() && lines.back().text.empty()) lines.pop_back();
  if (lines.size() > help::kMaxLinesPerPage)
    error(lines[help::kMaxLinesPerPage].source_line,
          "the page has " + std::to_string(lines.size()) +
              " lines; at most 17 fit the help window (use @page)");
  std::size_t refs = 0;
  for (const TextLine& l : lines) {
    const std::size_t before = refs;
    refs += l.cross_refs.size();
    if (before <= help::kMaxCrossRefsPerPage && refs > help::kMaxCrossRefsPerPage)
      error(l.source_line, "the page has more than 30 cross-references");
  }
}

void Compiler::resolve_cross_refs() {
  for (const Topic& topic : topics_)
    for (const Page& page : topic.pages)
      for (const TextLine& line : page.lines)
        for (const std::string& name : line.cross_refs)
          if (!name_lines_.contains(name))
            error(line.source_line, "cross-reference \"" + name + "\" names no topic");
}

std::string Compiler::file_bytes() const {
  const std::string header = "*I\r\n";
  std::string texts;
  std::string index;
  const std::size_t texts_start = header.size() + help::kRecordBytes * (topics_.size() + 1);
  for (const Topic& topic : topics_) {
    append_le(index, static_cast<std::uint16_t>(topic.number), 2);
    std::string name = topic.name;
    name.resize(help::kNameFieldBytes, '\0');
    index += name;
    append_le(index, static_cast<std::uint32_t>(texts_start + texts.size()), 4);
    for (std::size_t p = 0; p < topic.pages.size(); ++p) {
      if (p > 0) texts += "*P\r\n";
      for (const TextLine& line : topic.pages[p].lines) texts += line.text + "\r\n";
    }
    texts += "*E\r\n";
  }
  append_le(index, 0, 2);
  index += std::string(help::kNameFieldBytes, '\0');
  append_le(index, static_cast<std::uint32_t>(help::kEndOfIndex), 4);
  return header + index + texts;
}

}  // namespace

CompiledHelp compile_help(std::string_view source) { return Compiler().run(source); }

}  // namespace helpgen
