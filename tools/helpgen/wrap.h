// Word wrapping of help paragraphs to the rows of the help window.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace helpgen {

// A source line of a paragraph, trailing blanks dropped.
struct SourceText {
  int line = 0;
  std::string text;
};

// What wrapping keeps whole on one row: a word, or a cross-reference, a kept phrase or
// a quoted text with the blanks inside it. As the file holds it, carets included.
struct Word {
  std::string text;
  int line = 0;  // where it begins in the source
};

struct Row {
  std::string text;
  int line = 0;  // the source line of its first word
};

struct WrapProblem {
  int line = 0;
  std::string message;
};

// Characters that the viewer shows for `raw`: a single caret is a cross-reference mark
// and shows nothing, "^^" shows one caret.
std::size_t shown_width(std::string_view raw);

// The blank-separated words of what the viewer shows for `raw`.
std::size_t shown_words(std::string_view raw);

// The words of a paragraph, its lines joined by one blank. A quoted text left open at
// the paragraph's end is a problem.
std::vector<Word> split_words(const std::vector<SourceText>& lines,
                              std::vector<WrapProblem>& problems);

// Joins runs of words that spell a kept phrase (words separated by single blanks) into
// one word; punctuation may stand before its first word and after its last.
void keep_phrases_together(std::vector<Word>& words, const std::vector<std::string>& phrases);

// Joins each cross-reference to the word before it, so that "see" and the name it
// points to share a row.
void keep_cross_references_with_their_lead(std::vector<Word>& words);

// Fills each row with as many words as fit (`max_shown` characters shown, `max_bytes`
// bytes with carets), then moves a word down when the last row would otherwise hold a
// single word. A row of one word that this cannot mend is a problem.
std::vector<Row> wrap(const std::vector<Word>& words, std::size_t max_shown, std::size_t max_bytes,
                      std::vector<WrapProblem>& problems);

}  // namespace helpgen
