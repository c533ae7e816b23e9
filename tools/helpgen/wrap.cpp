/*
 * Breaks a help paragraph into rows. split_words turns its source lines into words that must stay
 * whole, the two keep functions then merge neighbours in that same list, and wrap fills rows from
 * it and repairs a last row of one word. The words keep their carets throughout, while widths and
 * word counts are taken from what shown_text leaves. Problems do not stop the work: they are added
 * to the caller's list with a source line, and words or rows are still returned.
 */
#include "wrap.h"

#include <algorithm>
#include <cctype>

namespace helpgen {

namespace {

// The cast is needed because isalnum is undefined for negative values, which a plain char may
// hold.
bool is_alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// The viewer takes "^^" as one caret before anything else; every other caret is a mark.
std::string shown_text(std::string_view raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // "a^^b^c^" comes out as "a^bc": the pair gives one caret and the two single ones vanish.
    if (raw[i] != '^') {
      out += raw[i];
    } else if (i + 1 < raw.size() && raw[i + 1] == '^') {
      out += '^';
      ++i;
    }
  }
  return out;
}

// The results are views into `text`, so its string must outlive them. Runs of blanks yield no
// empty words.
std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string_view::npos) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    out.push_back(text.substr(at, end - at));
    at = end;
  }
  return out;
}

// Whether words[i..] spell the phrase, the first allowed a lead-in ("(" or a quotation
// mark) and the last a tail ("," or ".") that are no letters or digits.
bool spells(const std::vector<Word>& words, std::size_t i,
            const std::vector<std::string_view>& phrase) {
  if (i + phrase.size() > words.size()) return false;
  const std::string_view first = words[i].text;
  // For the phrase "File menu", "(File" is accepted as the first word, but "MyFile" is not, since
  // a letter stands right before the match.
  if (!first.ends_with(phrase.front()) ||
      (first.size() > phrase.front().size() &&
       is_alnum(first[first.size() - phrase.front().size() - 1])))
    return false;
  // Words between the first and the last must match exactly, with no punctuation.
  for (std::size_t j = 1; j + 1 < phrase.size(); ++j)
    if (words[i + j].text != phrase[j]) return false;
  const std::string_view last = words[i + phrase.size() - 1].text;
  // Looks at the one character after the match: "menu," passes and "menus" does not.
  return last.starts_with(phrase.back()) &&
         (last.size() == phrase.back().size() || !is_alnum(last[phrase.back().size()]));
}

// A row being filled. It points to words in the caller's vector, which must not change while the
// row is in use.
struct RowBuilder {
  std::vector<const Word*> words;
  std::size_t shown = 0;
  std::size_t bytes = 0;

  bool takes(const Word& w, std::size_t max_shown, std::size_t max_bytes) const {
    // An empty row takes any word, however wide, so that wrapping always moves on. Otherwise the 1
    // counts the blank before the new word, and both limits must hold.
    return words.empty() ||
           (shown + 1 + shown_width(w.text) <= max_shown && bytes + 1 + w.text.size() <= max_bytes);
  }
  void add(const Word& w) {
    shown += (words.empty() ? 0 : 1) + shown_width(w.text);
    bytes += (words.empty() ? 0 : 1) + w.text.size();
    words.push_back(&w);
  }
  Row row() const {
    // Needs at least one word; wrap adds one to each row it starts.
    Row r{{}, words.front()->line};
    for (const Word* w : words) r.text += (r.text.empty() ? "" : " ") + w->text;
    return r;
  }
};

}  // namespace

// "^Boat^" takes 6 bytes but has width 4.
std::size_t shown_width(std::string_view raw) { return shown_text(raw).size(); }

std::size_t shown_words(std::string_view raw) { return words_of(shown_text(raw)).size(); }

std::vector<Word> split_words(const std::vector<SourceText>& lines,
                              std::vector<WrapProblem>& problems) {
  std::vector<Word> words;
  Word current;
  bool in_ref = false, in_quote = false;
  int quote_line = 0;
  // Ends the current word, except inside a reference or quotation, where the blank joins the word
  // and a run of blanks shrinks to one.
  const auto blank = [&] {
    if (in_ref || in_quote) {
      if (!current.text.empty() && current.text.back() != ' ') current.text += ' ';
    } else if (!current.text.empty()) {
      words.push_back(std::move(current));
      current = {};
    }
  };
  for (const SourceText& source : lines) {
    const std::string& t = source.text;
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i] == ' ') {
        blank();
        continue;
      }
      if (current.text.empty()) current.line = source.line;
      if (t[i] == '^' && i + 1 < t.size() && t[i + 1] == '^') {
        current.text += "^^";
        ++i;
        continue;
      }
      if (t[i] == '^') {
        in_ref = !in_ref;
      } else if (t[i] == '"' && !in_ref) {
        in_quote = !in_quote;
        // Set at closing marks too, but read only if the last mark was an opening one.
        quote_line = source.line;
      }
      current.text += t[i];
    }
    // A line end counts as a blank: "^Long" on one line and "Name^" on the next become the single
    // word "^Long Name^".
    blank();
  }
  // A cross-reference left open ends up on one row, whose check tells of it.
  if (in_quote) problems.push_back({quote_line, "a quotation is not closed in its paragraph"});
  while (!current.text.empty() && current.text.back() == ' ') current.text.pop_back();
  if (!current.text.empty()) words.push_back(std::move(current));
  return words;
}

void keep_phrases_together(std::vector<Word>& words, const std::vector<std::string>& phrases) {
  std::vector<std::vector<std::string_view>> split;
  for (const std::string& p : phrases) split.push_back(words_of(p));
  // Longer phrases first, so one that holds a shorter one is found whole.
  std::stable_sort(split.begin(), split.end(),
                   [](const auto& a, const auto& b) { return a.size() > b.size(); });
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (const auto& phrase : split) {
      // The size test comes first because spells reads the phrase's first and last words, which an
      // empty phrase lacks.
      if (phrase.size() < 2 || !spells(words, i, phrase)) continue;
      // The merged word keeps the line number of its first part.
      for (std::size_t j = 1; j < phrase.size(); ++j) words[i].text += " " + words[i + j].text;
      words.erase(words.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                  words.begin() + static_cast<std::ptrdiff_t>(i + phrase.size()));
      break;
    }
  }
}

void keep_cross_references_with_their_lead(std::vector<Word>& words) {
  // Starts at 1, as the first word has no lead. After a merge i stays, because the next word has
  // moved into its place; "see ^A^ ^B^" thus becomes one word.
  for (std::size_t i = 1; i < words.size();) {
    const std::string_view w = words[i].text;
    // A second caret right after the first means a shown caret, not a reference.
    const bool opens_ref = w.size() >= 2 && w[0] == '^' && w[1] != '^';
    if (!opens_ref) {
      ++i;
      continue;
    }
    words[i - 1].text += " " + words[i].text;
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

std::vector<Row> wrap(const std::vector<Word>& words, std::size_t max_shown, std::size_t max_bytes,
                      std::vector<WrapProblem>& problems) {
  // A word wider than a row gets a row of its own, whose check tells of it.
  std::vector<RowBuilder> rows;
  for (const Word& w : words) {
    if (rows.empty() || !rows.back().takes(w, max_shown, max_bytes)) rows.emplace_back();
    rows.back().add(w);
  }
  // A kept phrase or quotation is one Word but may show several, so it can stand alone on a row.
  const auto lone = [](const RowBuilder& r) {
    return r.words.size() == 1 && shown_words(r.words.front()->text) == 1;
  };
  if (rows.size() >= 2 && lone(rows.back())) {
    // The last word of the row before comes down, if that row keeps two words.
    RowBuilder& before = rows[rows.size() - 2];
    // Rows "a b c" and "d" become "a b" and "c d". With "a b" and "d" the first would shrink to
    // "a", so both stay and the last is reported below. The new rows are built apart and put in
    // place only if they fit.
    RowBuilder shortened, last;
    for (std::size_t i = 0; i + 1 < before.words.size(); ++i) shortened.add(*before.words[i]);
    last.add(*before.words.back());
    if (!shortened.words.empty() && !lone(shortened) &&
        last.takes(*rows.back().words.front(), max_shown, max_bytes)) {
      last.add(*rows.back().words.front());
      before = shortened;
      rows.back() = last;
    }
  }
  // Runs after the repair, so it reports what is left. A lone word in an earlier row, where the
  // next word did not fit, is not repaired.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!lone(rows[i])) continue;
    const int line = rows[i].words.front()->line;
    if (rows.size() == 1)
      problems.push_back({line, "a paragraph of one word"});
    else if (i + 1 == rows.size())
      problems.push_back({line, "the paragraph's last row would hold one word; reword it"});
    else
      problems.push_back({line, "a row of one word; reword the paragraph"});
  }
  std::vector<Row> out;
  for (const RowBuilder& r : rows) out.push_back(r.row());
  return out;
}

}  // namespace helpgen
