/*
 * Holds fixed sentences in five languages and works with them in both directions: it fills a
 * template's slots to make a sentence, and finds the template and slot values a given sentence
 * came from. A caller picks a row with phrase() and fills one wording with render(); recognise()
 * runs the same rows through matchTemplate() to undo that. Both directions read one constant
 * table, so rewording a row also changes which earlier sentences are still recognised. A language
 * is passed as its position in replyLanguages, and the table rows and the weekday names must keep
 * that order.
 */
#include "drafts/WriterPhrases.h"

#include <algorithm>
#include <stdexcept>

namespace norva::drafts {

namespace {

// Order of languages in every row: da, en, no, sv, de.
const std::vector<Phrase> table{
    {"greet_informal", false,
     {{{"Hej {name},", "Hejsa {name},", "Hej {name}!"},
       {"Hi {name},", "Hello {name},", "Hi {name}!"},
       {"Hei {name},", "Hallo {name},", "Hei {name}!"},
       {"Hej {name},", "Hejsan {name},", "Hej {name}!"},
       {"Hallo {name},", "Hi {name},", "Hallo {name}!"}}}},
    {"greet_formal", false,
     {{{"Kære {name},", "Goddag {name},", ""},
       {"Dear {name},", "Good day {name},", ""},
       {"Kjære {name},", "God dag {name},", ""},
       {"Bästa {name},", "God dag {name},", ""},
       {"Guten Tag {name},", "Liebe/r {name},", ""}}}},
    {"close_formal", false,
     {{{"Med venlig hilsen", "Venlig hilsen", ""},
       {"Kind regards", "Best regards", "Yours sincerely"},
       {"Med vennlig hilsen", "Vennlig hilsen", ""},
       {"Med vänliga hälsningar", "Vänliga hälsningar", ""},
       {"Mit freundlichen Grüßen", "Freundliche Grüße", ""}}}},
    {"close_informal", false,
     {{{"Bedste hilsner", "Mange hilsner", "De bedste hilsner"},
       {"Best", "All the best", "Cheers"},
       {"Beste hilsen", "Hilsen", "Mange hilsener"},
       {"Hälsningar", "Bästa hälsningar", "Många hälsningar"},
       {"Viele Grüße", "Beste Grüße", "Liebe Grüße"}}}},
    {"thanks_mail", true,
     {{{"Tak for din mail.", "Tak fordi du skrev.", "Mange tak for din henvendelse."},
       {"Thank you for your email.", "Thanks for getting in touch.", "Many thanks for your message."},
       {"Takk for e-posten din.", "Takk for at du tok kontakt.", "Tusen takk for henvendelsen."},
       {"Tack för ditt mejl.", "Tack för att du hörde av dig.", "Stort tack för ditt meddelande."},
       {"Vielen Dank für Ihre E-Mail.", "Danke für Ihre Nachricht.", "Herzlichen Dank für Ihre Anfrage."}}}},
    {"thanks_reply", false,
     {{{"Selv tak, det var en fornøjelse.", "Det var så lidt, det var en fornøjelse.", ""},
       {"You're welcome, it was a pleasure.", "Glad to help, it was a pleasure.", ""},
       {"Bare hyggelig, det var en fornøyelse.", "Ingen årsak, det var en fornøyelse.", ""},
       {"Varsågod, det var ett nöje.", "Ingen orsak, det var ett nöje.", ""},
       {"Gern geschehen, es war mir ein Vergnügen.", "Sehr gerne, es war mir eine Freude.", ""}}}},
    {"info_ack", false,
     {{{"Tak for orienteringen, jeg har noteret mig det.", "Godt at vide, tak fordi du holder mig orienteret.", ""},
       {"Thanks for letting me know, I have made a note of it.", "Good to know, thanks for keeping me informed.", ""},
       {"Takk for orienteringen, jeg har notert meg det.", "Godt å vite, takk for at du holder meg oppdatert.", ""},
       {"Tack för informationen, jag har noterat det.", "Bra att veta, tack för att du håller mig informerad.", ""},
       {"Danke für die Information, ich habe es mir notiert.", "Gut zu wissen, danke, dass Sie mich informieren.", ""}}}},
    {"question_seen", false,
     {{{"Du spørger: „{question}“", "Angående dit spørgsmål: „{question}“", ""},
       {"You asked: “{question}”", "Regarding your question: “{question}”", ""},
       {"Du spør: «{question}»", "Når det gjelder spørsmålet ditt: «{question}»", ""},
       {"Du frågar: ”{question}”", "Angående din fråga: ”{question}”", ""},
       {"Sie fragen: „{question}“", "Zu Ihrer Frage: „{question}“", ""}}}},
    {"answer_follows", false,
     {{{"Jeg vender tilbage med et præcist svar hurtigst muligt.", "Jeg undersøger det og giver dig et svar så hurtigt som muligt.", ""},
       {"I will get back to you with a precise answer as soon as possible.", "I am looking into it and will answer you as soon as I can.", ""},
       {"Jeg kommer tilbake med et presist svar så snart som mulig.", "Jeg undersøker det og gir deg et svar så raskt som mulig.", ""},
       {"Jag återkommer med ett exakt svar så snart som möjligt.", "Jag undersöker saken och svarar dig så fort jag kan.", ""},
       {"Ich melde mich so schnell wie möglich mit einer genauen Antwort.", "Ich kläre das und antworte Ihnen so bald wie möglich.", ""}}}},
    {"knowledge_intro", false,
     {{{"Ifølge vores materiale om {title}:", "Vores materiale om {title} siger:", ""},
       {"According to our material on {title}:", "Our material on {title} says:", ""},
       {"Ifølge vårt materiale om {title}:", "Vårt materiale om {title} sier:", ""},
       {"Enligt vårt material om {title}:", "Vårt material om {title} säger:", ""},
       {"Laut unseren Unterlagen zu {title}:", "Unsere Unterlagen zu {title} sagen:", ""}}}},
    {"website_intro", false,
     {{{"På vores hjemmeside ({url}) står der:", "Vores hjemmeside ({url}) skriver:", ""},
       {"Our website ({url}) says:", "As it says on our website ({url}):", ""},
       {"På nettsiden vår ({url}) står det:", "Nettsiden vår ({url}) skriver:", ""},
       {"På vår webbplats ({url}) står det:", "Vår webbplats ({url}) skriver:", ""},
       {"Auf unserer Website ({url}) steht:", "Unsere Website ({url}) schreibt:", ""}}}},
    {"meeting_accept", false,
     {{{"{time} passer mig fint.", "Jeg kan godt {time}.", ""},
       {"{time} works well for me.", "I can make {time}.", ""},
       {"{time} passer meg fint.", "Jeg kan fint {time}.", ""},
       {"{time} passar mig bra.", "Jag kan {time}.", ""},
       {"{time} passt mir gut.", "Ich kann {time}.", ""}}}},
    {"meeting_confirm", false,
     {{{"Jeg sender en kalenderinvitation.", "Du får en invitation i kalenderen.", ""},
       {"I will send you a calendar invitation.", "You will receive a calendar invitation from me.", ""},
       {"Jeg sender en kalenderinvitasjon.", "Du får en invitasjon i kalenderen.", ""},
       {"Jag skickar en kalenderinbjudan.", "Du får en inbjudan i kalendern.", ""},
       {"Ich schicke Ihnen eine Kalendereinladung.", "Sie erhalten von mir eine Einladung im Kalender.", ""}}}},
    {"meeting_propose", false,
     {{{"Jeg kan foreslå {times}.", "Hvad siger du til {times}?", ""},
       {"I can suggest {times}.", "How about {times}?", ""},
       {"Jeg kan foreslå {times}.", "Hva sier du til {times}?", ""},
       {"Jag kan föreslå {times}.", "Vad sägs om {times}?", ""},
       {"Ich kann {times} vorschlagen.", "Wie wäre es mit {times}?", ""}}}},
    {"meeting_calendar", false,
     {{{"Jeg har tjekket min kalender, og jeg er ledig {times}.", "Ifølge min kalender kan jeg {times}.", ""},
       {"I have checked my calendar, and I am free {times}.", "According to my calendar, I can do {times}.", ""},
       {"Jeg har sjekket kalenderen min, og jeg er ledig {times}.", "Ifølge kalenderen min kan jeg {times}.", ""},
       {"Jag har kollat min kalender och är ledig {times}.", "Enligt min kalender kan jag {times}.", ""},
       {"Ich habe meinen Kalender geprüft und bin {times} frei.", "Laut meinem Kalender passt es mir {times}.", ""}}}},
    {"quote_thanks", false,
     {{{"Tak for din forespørgsel om {subject}.", "Det glæder mig, at du er interesseret i {subject}.", ""},
       {"Thank you for your enquiry about {subject}.", "I am glad you are interested in {subject}.", ""},
       {"Takk for forespørselen om {subject}.", "Det gleder meg at du er interessert i {subject}.", ""},
       {"Tack för din förfrågan om {subject}.", "Roligt att du är intresserad av {subject}.", ""},
       {"Vielen Dank für Ihre Anfrage zu {subject}.", "Es freut mich, dass Sie sich für {subject} interessieren.", ""}}}},
    {"quote_send", false,
     {{{"Jeg sender dig et tilbud senest i morgen.", "Du får et tilbud fra mig senest i morgen.", ""},
       {"I will send you a quote by tomorrow at the latest.", "You will have a quote from me by tomorrow.", ""},
       {"Jeg sender deg et tilbud senest i morgen.", "Du får et tilbud fra meg senest i morgen.", ""},
       {"Jag skickar en offert senast i morgon.", "Du får en offert från mig senast i morgon.", ""},
       {"Ich sende Ihnen spätestens morgen ein Angebot.", "Sie erhalten spätestens morgen ein Angebot von mir.", ""}}}},
    {"complaint_sorry", false,
     {{{"Jeg er ked af, at det ikke har levet op til dine forventninger.", "Det beklager jeg meget.", ""},
       {"I am sorry that it has not lived up to your expectations.", "I sincerely apologise for this.", ""},
       {"Jeg beklager at det ikke har levd opp til forventningene dine.", "Det beklager jeg sterkt.", ""},
       {"Jag beklagar att det inte har motsvarat dina förväntningar.", "Det ber jag verkligen om ursäkt för.", ""},
       {"Es tut mir leid, dass es Ihre Erwartungen nicht erfüllt hat.", "Dafür möchte ich mich aufrichtig entschuldigen.", ""}}}},
    {"complaint_fix", false,
     {{{"Jeg undersøger sagen med det samme og vender tilbage med en løsning senest i morgen.", "Jeg går straks i gang med sagen, og du hører fra mig med en løsning senest i morgen.", ""},
       {"I am looking into it right away and will come back with a solution by tomorrow.", "I am on it now, and you will hear from me with a solution by tomorrow.", ""},
       {"Jeg ser på saken med en gang og kommer tilbake med en løsning senest i morgen.", "Jeg tar tak i saken nå, og du hører fra meg med en løsning senest i morgen.", ""},
       {"Jag tittar på ärendet direkt och återkommer med en lösning senast i morgon.", "Jag tar tag i ärendet nu och du hör av mig med en lösning senast i morgon.", ""},
       {"Ich kümmere mich sofort darum und melde mich spätestens morgen mit einer Lösung.", "Ich gehe der Sache gleich nach und melde mich spätestens morgen mit einer Lösung.", ""}}}},
    {"invoice_received_number", false,
     {{{"Vi har modtaget faktura {invoice}.", "Faktura {invoice} er kommet frem.", ""},
       {"We have received invoice {invoice}.", "Invoice {invoice} has reached us.", ""},
       {"Vi har mottatt faktura {invoice}.", "Faktura {invoice} har kommet frem.", ""},
       {"Vi har tagit emot faktura {invoice}.", "Faktura {invoice} har kommit fram.", ""},
       {"Wir haben die Rechnung {invoice} erhalten.", "Die Rechnung {invoice} ist bei uns eingegangen.", ""}}}},
    {"invoice_received", false,
     {{{"Vi har modtaget fakturaen.", "Fakturaen er kommet frem.", ""},
       {"We have received the invoice.", "The invoice has reached us.", ""},
       {"Vi har mottatt fakturaen.", "Fakturaen har kommet frem.", ""},
       {"Vi har tagit emot fakturan.", "Fakturan har kommit fram.", ""},
       {"Wir haben die Rechnung erhalten.", "Die Rechnung ist bei uns eingegangen.", ""}}}},
    {"invoice_pay_due", false,
     {{{"Beløbet på {amount} bliver betalt senest {due}.", "Vi betaler de {amount} inden {due}.", ""},
       {"The amount of {amount} will be paid by {due}.", "We will pay the {amount} before {due}.", ""},
       {"Beløpet på {amount} blir betalt senest {due}.", "Vi betaler de {amount} innen {due}.", ""},
       {"Beloppet på {amount} betalas senast {due}.", "Vi betalar {amount} före {due}.", ""},
       {"Der Betrag von {amount} wird bis {due} bezahlt.", "Wir zahlen die {amount} vor dem {due}.", ""}}}},
    {"invoice_pay", false,
     {{{"Den bliver betalt inden forfald.", "Vi betaler den rettidigt.", ""},
       {"It will be paid before it is due.", "We will pay it on time.", ""},
       {"Den blir betalt før forfall.", "Vi betaler den i tide.", ""},
       {"Den betalas före förfallodagen.", "Vi betalar den i tid.", ""},
       {"Sie wird vor Fälligkeit bezahlt.", "Wir bezahlen sie pünktlich.", ""}}}},
    {"request_ack", false,
     {{{"Jeg sørger for det og vender tilbage, når det er på plads.", "Det tager jeg mig af, og du hører fra mig, når det er klaret.", ""},
       {"I will take care of it and get back to you once it is done.", "I am on it and will let you know when it is sorted.", ""},
       {"Jeg ordner det og kommer tilbake når det er på plass.", "Det tar jeg meg av, og du hører fra meg når det er ordnet.", ""},
       {"Jag ordnar det och återkommer när det är klart.", "Det tar jag hand om och hör av mig när det är fixat.", ""},
       {"Ich kümmere mich darum und melde mich, sobald es erledigt ist.", "Das übernehme ich und gebe Bescheid, wenn es erledigt ist.", ""}}}},
    {"context_seen", true,
     {{{"Jeg har også kigget på vores tidligere korrespondance om {subject}.", "Jeg har også set vores tidligere mails om {subject} igennem.", ""},
       {"I have also looked at our earlier correspondence about {subject}.", "I have also gone through our earlier emails about {subject}.", ""},
       {"Jeg har også sett på den tidligere korrespondansen vår om {subject}.", "Jeg har også gått gjennom de tidligere e-postene våre om {subject}.", ""},
       {"Jag har också tittat på vår tidigare korrespondens om {subject}.", "Jag har också gått igenom våra tidigare mejl om {subject}.", ""},
       {"Ich habe mir auch unsere bisherige Korrespondenz zu {subject} angesehen.", "Ich habe auch unsere früheren E-Mails zu {subject} durchgesehen.", ""}}}},
    {"closing_help", true,
     {{{"Du er velkommen til at kontakte mig, hvis du har flere spørgsmål.", "Skriv endelig, hvis der er mere, jeg kan hjælpe med.", ""},
       {"Please do not hesitate to contact me if you have any further questions.", "Just write if there is anything else I can help with.", ""},
       {"Ta gjerne kontakt hvis du har flere spørsmål.", "Skriv gjerne hvis det er noe mer jeg kan hjelpe med.", ""},
       {"Hör gärna av dig om du har fler frågor.", "Skriv bara om det är något mer jag kan hjälpa till med.", ""},
       {"Bei weiteren Fragen können Sie sich gerne an mich wenden.", "Schreiben Sie mir gerne, wenn ich noch etwas für Sie tun kann.", ""}}}},
    {"warm_wish", true,
     {{{"Hav en rigtig god dag!", "Ha' en dejlig dag!", ""},
       {"Have a great day!", "Wishing you a lovely day!", ""},
       {"Ha en fin dag!", "Ha en riktig god dag!", ""},
       {"Ha en fin dag!", "Ha en riktigt bra dag!", ""},
       {"Einen schönen Tag noch!", "Ich wünsche Ihnen einen schönen Tag!", ""}}}},
    {"elaborate", true,
     {{{"Sig endelig til, hvis du gerne vil have flere detaljer.", "Jeg uddyber gerne, hvis det er nyttigt.", ""},
       {"Let me know if you would like more details.", "I am happy to go into more detail if that helps.", ""},
       {"Si gjerne fra hvis du vil ha flere detaljer.", "Jeg utdyper gjerne hvis det er nyttig.", ""},
       {"Säg gärna till om du vill ha fler detaljer.", "Jag utvecklar gärna om det är till hjälp.", ""},
       {"Sagen Sie gerne Bescheid, wenn Sie mehr Details wünschen.", "Ich erläutere das gerne ausführlicher, wenn es hilft.", ""}}}},
    {"cannot_refine", false,
     {{{"[Afsnittet kunne ikke ændres som ønsket („{instruction}“) og står uændret:]", "", ""},
       {"[The paragraph could not be changed as asked (“{instruction}”) and is unchanged:]", "", ""},
       {"[Avsnittet kunne ikke endres som ønsket («{instruction}») og står uendret:]", "", ""},
       {"[Stycket kunde inte ändras som önskat (”{instruction}”) och är oförändrat:]", "", ""},
       {"[Der Absatz konnte nicht wie gewünscht geändert werden („{instruction}“) und ist unverändert:]", "", ""}}}},
    {"cannot_translate", false,
     {{{"[Dele af afsnittet kunne ikke oversættes og står på originalsproget:]", "", ""},
       {"[Parts of the paragraph could not be translated and are in the original language:]", "", ""},
       {"[Deler av avsnittet kunne ikke oversettes og står på originalspråket:]", "", ""},
       {"[Delar av stycket kunde inte översättas och står på originalspråket:]", "", ""},
       {"[Teile des Absatzes konnten nicht übersetzt werden und stehen in der Originalsprache:]", "", ""}}}},
};

// Rows follow replyLanguages and columns start at Monday. Danish, Norwegian and Swedish names are
// in lower case because they mostly stand inside a sentence; render() raises the first letter when
// a name opens one.
constexpr std::array<std::array<std::string_view, 7>, 5> weekdays{{
    {"mandag", "tirsdag", "onsdag", "torsdag", "fredag", "lørdag", "søndag"},
    {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
    {"mandag", "tirsdag", "onsdag", "torsdag", "fredag", "lørdag", "søndag"},
    {"måndag", "tisdag", "onsdag", "torsdag", "fredag", "lördag", "söndag"},
    {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"},
}};

// Matches `text` against the literal pieces of a template, capturing the slots between them.
bool matchTemplate(std::string_view pattern, std::string_view text,
                   std::vector<std::pair<std::string, std::string>>& slots) {
  // recognise() reuses one vector for many attempts, so it is emptied first. After a false return
  // it may still hold slots captured before the mismatch; its content counts only when the result
  // is true.
  slots.clear();
  // Two positions advance together, one in the pattern and one in the text. A round takes a
  // literal piece and, if one follows, the slot after it. With "Hi {name}," and "Hi Anna," the
  // first round passes "Hi " and captures "Anna"; the second passes the comma.
  std::size_t patternAt = 0, textAt = 0;
  while (patternAt < pattern.size()) {
    const auto open = pattern.find('{', patternAt);
    const auto literal = pattern.substr(patternAt, open == std::string_view::npos ? std::string_view::npos : open - patternAt);
    // substr cuts off at the end of the text, so a text shorter than the literal compares unequal.
    // textAt never passes text.size(), which keeps substr from throwing.
    if (text.substr(textAt, literal.size()) != literal) return false;
    textAt += literal.size();
    // The literal just matched was the tail of the pattern; whether the text ends here too is
    // decided after the loop.
    if (open == std::string_view::npos) break;
    // A pattern must close each brace it opens, as the table rows do, because the position after
    // '}' is where the next round starts.
    const auto close = pattern.find('}', open);
    const auto name = pattern.substr(open + 1, close - open - 1);
    patternAt = close + 1;
    // Looks ahead to the literal behind the slot, since that is what marks the slot's end. It is
    // not consumed here: patternAt still points at it for the next round.
    const auto nextOpen = pattern.find('{', patternAt);
    const auto next = pattern.substr(patternAt, nextOpen == std::string_view::npos ? std::string_view::npos : nextOpen - patternAt);
    // A slot runs to the last occurrence of the literal that follows it (slots hold whole facts).
    std::size_t end;
    // An empty literal means that the slot ends the pattern or touches another slot. It then takes
    // the rest of the text; a touching slot would find nothing left and the match would fail.
    if (next.empty()) {
      end = text.size();
    } else {
      // The last slot of a pattern ends at the last occurrence, a slot with another one behind it
      // at the first. For "We will pay the {amount} before {due}." and "We will pay the 1.200 kr.
      // before 3.5.2024.", amount ends at the first " before " and becomes "1.200 kr.", while due
      // runs to the final full stop and becomes "3.5.2024" instead of "3".
      end = nextOpen == std::string_view::npos ? text.rfind(next) : text.find(next, textAt);
      // rfind searches the whole text, so it can find the literal in front of the slot's start;
      // such a hit would give a negative length.
      if (end == std::string_view::npos || end < textAt) return false;
    }
    // A slot must hold at least one byte: "Hi ," is not taken for "Hi {name},".
    if (end == textAt) return false;
    // Name and value are copied into strings of their own, because the text may be a view of a
    // temporary in recognise().
    slots.emplace_back(std::string(name), std::string(text.substr(textAt, end - textAt)));
    // Stops in front of the following literal, which the next round compares and passes.
    textAt = end;
  }
  // The whole sentence has to be used up. "Have a great day! Bye" is no match for "Have a great
  // day!", although the pattern itself was passed completely.
  return textAt == text.size();
}

}  // namespace

// The result is used unchecked as an index into Phrase::text, so it has to stay below five. The
// comparison is exact: "EN" or "auto" is not in the list and gives 0.
std::size_t languageIndex(std::string_view language) {
  const auto found = std::find(replyLanguages.begin(), replyLanguages.end(), language);
  return found == replyLanguages.end() ? 0 : static_cast<std::size_t>(found - replyLanguages.begin());
}

// The table is built during static initialisation, so initialisers of globals in other source
// files must not rely on it. Afterwards it stays unchanged, and references and pointers into it
// remain valid while the program runs.
const std::vector<Phrase>& phrases() { return table; }

// Walks the rows in order, so if two rows had the same key the later one could never be reached by
// key.
const Phrase& phrase(std::string_view key) {
  for (const auto& entry : table) {
    if (entry.key == key) return entry;
  }
  // Keys are written in code, not typed by users, so an unknown one is reported as a programming
  // error instead of returning some substitute phrase.
  throw std::logic_error("unknown phrase " + std::string(key));
}

// Counts up to the first empty wording, so a row must be filled from the left: a text behind an
// empty one would never be used. The Danish "greet_formal" has two wordings and an empty third,
// which gives 2. The language is not checked and must be a valid index.
std::size_t variantCount(const Phrase& phrase, std::size_t language) {
  std::size_t count = 0;
  while (count < phraseVariants && !phrase.text[language][count].empty()) ++count;
  return count;
}

// Works on a copy of the wording, so the table stays as it is. A slot whose name does not occur in
// the wording is ignored, and a placeholder without a value stays visible in the result, so
// callers have to pass the slots that the phrase uses.
std::string render(const Phrase& phrase, std::size_t language, std::size_t variant,
                   const std::vector<std::pair<std::string, std::string>>& slots) {
  // At least 1, because the count is the divisor of the next line and a row without wordings would
  // otherwise divide by zero.
  const auto count = std::max<std::size_t>(1, variantCount(phrase, language));
  // The variant wraps around, so a caller can pass a running number without knowing how many
  // wordings there are: variant 5 of a phrase with two wordings gives index 1.
  std::string text(phrase.text[language][variant % count]);
  for (const auto& [name, value] : slots) {
    const auto placeholder = "{" + name + "}";
    // Replaces the first occurrence only; a wording should name a slot once.
    if (const auto at = text.find(placeholder); at != std::string::npos) text.replace(at, placeholder.size(), value);
  }
  // A slot at the start ("{time} passer mig fint") begins the sentence.
  if (!text.empty() && text.front() >= 'a' && text.front() <= 'z') text.front() = static_cast<char>(text.front() - 32);
  // Only an ASCII letter is raised above. A first letter such as "ø" takes two bytes in UTF-8 and
  // is left as it is.
  return text;
}

// Tries the wordings of all phrases in all languages and keeps the best match. No match leaves
// match.phrase null, which callers must test before using the other fields. The sentence has to be
// exactly one phrase, without white space around it.
PhraseMatch recognise(std::string_view sentence) {
  PhraseMatch match;
  // Shared by all attempts below; matchTemplate() refills it, and a winning attempt is copied into
  // the result.
  std::vector<std::pair<std::string, std::string>> slots;
  for (const auto& entry : table) {
    for (std::size_t language = 0; language < replyLanguages.size(); ++language) {
      // Stopping at variantCount() keeps the unused empty wordings out, which would otherwise
      // match an empty sentence.
      for (std::size_t variant = 0; variant < variantCount(entry, language); ++variant) {
        auto pattern = entry.text[language][variant];
        std::string_view text = sentence;
        // Declared outside the condition below because `text` may become a view of it and has to
        // stay valid for the match.
        std::string lowered;
        // A leading slot was capitalised when rendered.
        if (!pattern.empty() && pattern.front() == '{' && !text.empty() && text.front() >= 'A' && text.front() <= 'Z') {
          // Undoes the capital that render() put on the slot value. "Torsdag passer mig fint." is
          // tried as "torsdag passer mig fint.", so the slot holds "torsdag" and can be used again
          // in the middle of another sentence.
          lowered = std::string(text);
          lowered.front() = static_cast<char>(lowered.front() + 32);
          text = lowered;
        }
        // The sentence as written is tried only when the lowered one did not match.
        if (matchTemplate(pattern, text, slots) || (!lowered.empty() && matchTemplate(pattern, sentence, slots))) {
          // Prefer the match that leaves the least to slots: the most specific phrase.
          std::size_t slotBytes = 0, bestBytes = 0;
          // The size of the captured values measures how vague a match is. "Ich kann Montag
          // vorschlagen." fits "Ich kann {time}." with 18 bytes in the slot and "Ich kann {times}
          // vorschlagen." with 6, so the second wins although it comes later in the table.
          for (const auto& slot : slots) slotBytes += slot.second.size();
          for (const auto& slot : match.slots) bestBytes += slot.second.size();
          // The comparison is strict, so on a tie the earlier entry stays. "Hej Anna," is a
          // wording in both Danish and Swedish and is reported as Danish, which comes first; a
          // caller cannot take the language of such a sentence as certain.
          if (!match.phrase || slotBytes < bestBytes) match = {&entry, language, variant, slots};
        }
      }
    }
  }
  // match.phrase points into the constant table and the slots are copies, so the result does not
  // depend on the sentence passed in.
  return match;
}

// Takes 0 for Monday up to 6 for Sunday.
std::string_view weekdayName(std::size_t language, int weekdayFromMonday) {
  // Larger numbers wrap, so 7 is Monday again and a day can be counted forward without reducing it
  // first. A negative day is not allowed: -1 % 7 stays -1 and would index outside the row.
  return weekdays[language % 5][static_cast<std::size_t>(weekdayFromMonday % 7)];
}

}  // namespace norva::drafts
