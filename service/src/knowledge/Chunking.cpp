#include "knowledge/Chunking.h"

#include <algorithm>

#include "assistant/text_tools.h"

namespace norva::knowledge {

namespace {

using assistant::trim;

struct Block {
  int headingLevel = 0;  // 0: a paragraph
  std::string text;
};

// Lines into headings and paragraphs; a paragraph ends at a blank line or a heading.
std::vector<Block> blocksOf(std::string_view text) {
  std::vector<Block> blocks;
  std::string paragraph;
  const auto endParagraph = [&] {
    auto cleaned = trim(assistant::collapseWhitespace(paragraph, true));
    if (!cleaned.empty()) blocks.push_back({0, std::move(cleaned)});
    paragraph.clear();
  };
  std::size_t start = 0;
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const auto line = trim(text.substr(start, end - start));
    start = end + 1;
    const auto hashes = line.find_first_not_of('#');
    if (!line.empty() && line[0] == '#' && hashes != std::string::npos && hashes <= 6 && line[hashes] == ' ') {
      endParagraph();
      auto heading = trim(std::string_view(line).substr(hashes));
      if (!heading.empty()) blocks.push_back({static_cast<int>(hashes), std::move(heading)});
    } else if (line.empty()) {
      endParagraph();
    } else {
      if (!paragraph.empty()) paragraph += '\n';
      paragraph += line;
    }
    if (end == text.size()) break;
  }
  endParagraph();
  return blocks;
}

// Bytes of `text` up to `cap` ending on a UTF-8 letter boundary.
std::size_t letterBoundary(std::string_view text, std::size_t cap) {
  if (cap >= text.size()) return text.size();
  while (cap > 0 && (static_cast<unsigned char>(text[cap]) & 0xC0) == 0x80) --cap;
  return cap;
}

// Pieces of at most `cap` bytes, cut at white space where one exists.
void cutWords(std::string_view text, std::size_t cap, std::vector<std::string>& out) {
  while (!text.empty()) {
    if (text.size() <= cap) {
      out.emplace_back(text);
      return;
    }
    auto cut = text.substr(0, cap + 1).find_last_of(" \n\t");
    if (cut == std::string_view::npos || cut == 0) cut = letterBoundary(text, cap);
    out.emplace_back(trim(text.substr(0, cut)));
    text = text.substr(cut);
    while (!text.empty() && (text[0] == ' ' || text[0] == '\n' || text[0] == '\t')) text.remove_prefix(1);
  }
}

// A paragraph as pieces that each fit: sentences packed together, an overlong one cut at words.
std::vector<std::string> fittingPieces(const std::string& paragraph, std::size_t cap) {
  if (paragraph.size() <= cap) return {paragraph};
  std::vector<std::string> pieces;
  std::string current;
  for (const auto& sentence : assistant::splitSentences(paragraph)) {
    if (sentence.size() > cap) {
      if (!current.empty()) pieces.push_back(std::move(current));
      current.clear();
      cutWords(sentence, cap, pieces);
    } else if (current.empty()) {
      current = sentence;
    } else if (current.size() + 1 + sentence.size() <= cap) {
      current += ' ' + sentence;
    } else {
      pieces.push_back(std::move(current));
      current = sentence;
    }
  }
  if (!current.empty()) pieces.push_back(std::move(current));
  return pieces;
}

// "Q: …" / "Spørgsmål: …": the question without its mark; empty when the line is none.
std::string markedQuestion(const std::string& line) {
  const auto lower = assistant::toLower(line);
  for (const std::string_view mark : {"q:", "spørgsmål:", "spm:", "sp:", "frage:", "fråga:", "question:"}) {
    if (lower.substr(0, mark.size()) == mark) return trim(std::string_view(line).substr(mark.size()));
  }
  return "";
}

std::string withoutAnswerMark(const std::string& text) {
  const auto lower = assistant::toLower(text);
  for (const std::string_view mark : {"a:", "svar:", "antwort:", "answer:"}) {
    if (lower.substr(0, mark.size()) == mark) return trim(std::string_view(text).substr(mark.size()));
  }
  return text;
}

}  // namespace

std::vector<Chunk> splitIntoChunks(std::string_view text, std::string_view documentTitle, std::size_t capBytes) {
  capBytes = std::max<std::size_t>(capBytes, 64);
  std::vector<Chunk> chunks;
  std::string title(documentTitle);
  std::string current;
  const auto flush = [&] {
    if (!current.empty()) chunks.push_back({title, std::move(current)});
    current.clear();
  };
  for (auto& block : blocksOf(text)) {
    if (block.headingLevel > 0) {
      flush();
      title = block.text;
      continue;
    }
    for (auto& piece : fittingPieces(block.text, capBytes)) {
      if (!current.empty() && current.size() + 2 + piece.size() > capBytes) flush();
      if (!current.empty()) current += "\n\n";
      current += piece;
    }
  }
  flush();
  return chunks;
}

std::vector<QuestionAnswer> findQuestionAnswers(std::string_view text) {
  std::vector<QuestionAnswer> pairs;
  QuestionAnswer open;
  const auto close = [&] {
    open.answer = trim(open.answer);
    if (!open.question.empty() && !open.answer.empty()) pairs.push_back(std::move(open));
    open = {};
  };
  for (const auto& block : blocksOf(text)) {
    // A paragraph may hold the question on its first line and the answer below it.
    const auto newline = block.text.find('\n');
    const auto firstLine = trim(std::string_view(block.text).substr(0, newline));
    const auto rest = newline == std::string::npos ? std::string() : trim(std::string_view(block.text).substr(newline + 1));
    auto question = markedQuestion(firstLine);
    if (question.empty() && firstLine.size() <= 300 && firstLine.back() == '?') question = firstLine;
    if (!question.empty()) {
      close();
      open.question = question;
      open.answer = withoutAnswerMark(rest);
    } else if (block.headingLevel > 0) {
      close();
    } else if (!open.question.empty()) {
      if (!open.answer.empty()) open.answer += "\n\n";
      open.answer += withoutAnswerMark(block.text);
    }
  }
  close();
  return pairs;
}

}  // namespace norva::knowledge
