#include "assistant/language.h"

#include <array>
#include <cctype>
#include <string>
#include <unordered_map>
#include <vector>

#include "assistant/text_tools.h"

namespace norva::assistant {
namespace {

// In the order a tie is decided: Danish first, the product's first language.
constexpr std::array<std::string_view, 5> kLanguages{"da", "en", "no", "sv", "de"};
enum Language { danish, english, norwegian, swedish, german };

// Short, frequent words. A word may belong to several languages ("det", "som"); only the words a
// language does not share tell it apart, so each list keeps its own distinctive spellings
// ("hvad"/"hva"/"vad", "mig"/"meg", "tak"/"takk"/"tack").
const std::array<std::vector<std::string_view>, 5>& wordLists() {
  static const std::array<std::vector<std::string_view>, 5> kWords{{
      {"og", "jeg", "det", "er", "ikke", "til", "på", "med", "har", "vi", "du", "kan", "som", "af",
       "den", "de", "om", "tak", "venlig", "venligst", "hilsen", "mvh", "skal", "vil", "os", "jer",
       "hvis", "bare", "også", "lige", "når", "så", "fra", "eller", "hvad", "hvor", "hvornår",
       "vores", "jeres", "dig", "din", "dit", "dine", "mig", "min", "mit", "godt", "gerne",
       "kunne", "være", "blive", "mange", "nu", "noget", "meget", "efter", "hej", "uge", "ugen",
       "møde", "spørgsmål", "hjælp", "kære", "desværre", "sidste", "tusind", "kh", "siden",
       "fordi", "igen", "stadig", "nye", "ny", "ingen", "dage", "bliver", "mellem", "penge",
       "beløb", "ind", "oplysninger", "virksomhed", "leveret", "besked"},
      {"the", "and", "you", "to", "of", "is", "are", "we", "with", "your", "this", "that", "have",
       "will", "please", "thanks", "thank", "can", "would", "our", "be", "it", "on", "in", "not",
       "could", "what", "when", "where", "there", "they", "us", "my", "me", "just", "also", "if",
       "regards", "best", "should", "been", "was", "from", "about", "which", "let", "know", "any",
       "all", "an", "hi", "hello", "dear", "cheers", "kind", "since"},
      {"og", "jeg", "det", "er", "ikke", "til", "på", "med", "har", "vi", "du", "kan", "som", "av",
       "den", "de", "om", "takk", "vennlig", "hilsen", "mvh", "skal", "vil", "oss", "dere", "hvis",
       "bare", "også", "når", "så", "fra", "eller", "hva", "hvor", "vår", "vårt", "våre", "deg",
       "din", "ditt", "dine", "meg", "min", "mitt", "godt", "gjerne", "kunne", "være", "bli",
       "mange", "nå", "noe", "mye", "etter", "hei", "uke", "uka", "uken", "møte", "spørsmål",
       "hjelp", "kjære", "dessverre", "siste", "tusen", "ikkje", "fikk", "ble", "trenger",
       "innen", "klem", "siden", "fordi", "igjen", "fortsatt", "nye", "ny", "ingen", "dager",
       "blir", "mellom", "penger", "beløp", "inn", "opplysninger", "opplysningene", "bedrift",
       "levert", "melding", "meldinger", "vei", "e-post", "e-posten", "nettsiden", "nettside",
       "nettbanken", "nettbutikken", "godtatt", "bekreft", "fyll", "stenges", "overvåking",
       "kontrollpanelet", "gjennomføre", "pålogging", "trekke"},
      {"och", "jag", "det", "är", "inte", "till", "på", "med", "har", "vi", "du", "kan", "som",
       "av", "den", "de", "om", "tack", "vänlig", "vänliga", "hälsningar", "hälsning", "mvh", "ska",
       "vill", "oss", "ni", "bara", "också", "när", "så", "från", "eller", "vad", "hur", "vår",
       "våra", "ert", "dig", "din", "ditt", "dina", "mig", "min", "mitt", "bra", "gärna", "kunna",
       "vara", "bli", "många", "nu", "något", "mycket", "efter", "hej", "vecka", "veckan", "möte",
       "fråga", "hjälp", "kära", "tyvärr", "endast", "sista", "tusen", "inom", "att", "ingen",
       "finns", "eftersom", "skulle", "sedan", "igen", "fortfarande", "nya", "ny"},
      {"und", "ich", "nicht", "ist", "die", "der", "das", "wir", "sie", "mit", "für", "auf", "ein",
       "eine", "einen", "zu", "von", "bitte", "danke", "grüße", "gruß", "mfg", "ihr", "ihre",
       "ihnen", "wie", "können", "könnten", "wäre", "haben", "sind", "uns", "auch", "noch", "sehr",
       "geehrte", "geehrter", "hallo", "vielen", "dank", "den", "dem", "des", "es", "im", "bei",
       "wenn", "oder", "aber", "was", "wann", "wo", "unser", "unsere", "ihren", "heute", "woche",
       "termin", "frage", "hilfe", "liebe", "lieber", "leider", "nur", "herzliche",
       "freundlichen", "anbei", "bis", "nach", "schon", "wurde", "werden", "sich", "hat", "kann",
       "möchten", "gern", "jetzt", "seit", "wieder", "neue"},
  }};
  return kWords;
}

// Each word's languages as a bit set.
const std::unordered_map<std::string_view, unsigned>& wordIndex() {
  static const auto kIndex = [] {
    std::unordered_map<std::string_view, unsigned> index;
    const auto& lists = wordLists();
    for (std::size_t language = 0; language < lists.size(); ++language) {
      for (const auto word : lists[language]) index[word] |= 1u << language;
    }
    return index;
  }();
  return kIndex;
}

bool contains(std::string_view word, std::string_view letter) {
  return word.find(letter) != std::string_view::npos;
}

std::array<int, 5> weigh(std::string_view text) {
  const auto lower = toLower(text);
  const auto& index = wordIndex();
  std::array<int, 5> score{};
  std::size_t start = 0;
  const auto isLetter = [&](std::size_t at) {
    const auto c = static_cast<unsigned char>(lower[at]);
    return std::isalpha(c) || c >= 0x80;
  };
  while (start < lower.size()) {
    while (start < lower.size() && !isLetter(start)) ++start;
    auto end = start;
    while (end < lower.size() && isLetter(end)) ++end;
    const std::string_view word(lower.data() + start, end - start);
    start = end;
    if (word.empty()) continue;
    if (const auto found = index.find(word); found != index.end()) {
      for (std::size_t language = 0; language < score.size(); ++language) {
        if (found->second & (1u << language)) score[language] += 2;
      }
      continue;
    }
    // Letters tell the families apart where the small words do not.
    if (contains(word, "æ") || contains(word, "ø")) {
      ++score[danish];
      ++score[norwegian];
    }
    if (contains(word, "å")) {
      ++score[danish];
      ++score[norwegian];
      ++score[swedish];
    }
    if (contains(word, "ä") || contains(word, "ö")) {
      ++score[swedish];
      ++score[german];
    }
    if (contains(word, "ü") || contains(word, "ß")) score[german] += 2;
    // "informasjon", "avmelding": Norwegian spellings Danish writes "information", "afmelding".
    if (word.size() > 6 && (word.ends_with("sjon") || word.ends_with("sjonen"))) score[norwegian] += 2;
  }
  return score;
}

}  // namespace

std::string detectLanguage(std::string_view text) {
  const auto score = weigh(text);
  std::size_t best = danish;
  for (std::size_t language = 1; language < score.size(); ++language) {
    if (score[language] > score[best]) best = language;
  }
  return std::string(kLanguages[best]);
}

bool hasLanguageEvidence(std::string_view text) {
  for (const auto value : weigh(text)) {
    if (value > 0) return true;
  }
  return false;
}

}  // namespace norva::assistant
