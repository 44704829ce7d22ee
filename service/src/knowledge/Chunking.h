#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A document's text as searchable passages and as question/answer pairs.
namespace norva::knowledge {

struct Chunk {
  std::string title;    // the heading the passage stands under, else the document's name
  std::string content;  // whole paragraphs while they fit, else whole sentences, else words
};

// Longest passage in bytes: long enough to hold an answer with its context, short enough that a
// match quotes one matter.
inline constexpr std::size_t chunkCapBytes = 1200;

// A new passage starts at every Markdown heading ("# …" to "###### …"); within a section,
// paragraphs (blank-line separated) are packed together up to the cap. A paragraph over the cap
// is cut between sentences, a sentence over it between words, never inside a UTF-8 letter.
std::vector<Chunk> splitIntoChunks(std::string_view text, std::string_view documentTitle,
                                   std::size_t capBytes = chunkCapBytes);

struct QuestionAnswer {
  std::string question;
  std::string answer;
};

// Pairs written as a question (a heading or a line ending in "?", or starting "Q:"/"Spørgsmål:"/
// "Frage:" …) followed by its answer paragraphs, up to the next question or heading.
std::vector<QuestionAnswer> findQuestionAnswers(std::string_view text);

}  // namespace norva::knowledge
