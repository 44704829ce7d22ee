/*
 * Holds the user-facing wording in five languages, one constant per phrase, with the texts in the
 * order Danish, English, Norwegian, Swedish, German. Words in braces are placeholders that the
 * briefing code fills by name when it picks a language. Each placeholder has to be spelled the
 * same in all five texts, because the caller passes one set of names whichever language is chosen.
 * Word order is free, so a language can put the name or the number where its grammar wants it.
 */
#pragma once

#include "core/UiText.h"

// What the briefing, the daily overview and the reply assistant write for the user.
namespace norva::briefing::texts {

// The greeting code appends a comma and the first name, if there is one, and then an exclamation
// mark. The texts therefore carry no punctuation of their own.
inline constexpr UiText goodMorning{"Godmorgen", "Good morning", "God morgen", "God morgon", "Guten Morgen"};
// Used from 12 up to, but not including, 18 in the user's local time.
inline constexpr UiText goodAfternoon{"God eftermiddag", "Good afternoon", "God ettermiddag", "God eftermiddag",
                                      "Guten Tag"};
// Covers the rest of the day, including the hours after midnight up to 5.
inline constexpr UiText goodEvening{"Godaften", "Good evening", "God kveld", "God kväll", "Guten Abend"};

// Title of a waiting mail. German puts the name first, which works because placeholders are
// matched by name and not by position.
inline constexpr UiText replyTo{"Svar {name}", "Reply to {name}", "Svar {name}", "Svara {name}",
                                "{name} antworten"};
// Used below 24 hours of waiting; from 24 hours on, the day form below takes over. Both take the
// same {subject} and differ only in the unit, so a change to one usually belongs in the other too.
inline constexpr UiText waitingHours{"{subject} · venter {hours} t", "{subject} · waiting {hours} h",
                                     "{subject} · venter {hours} t", "{subject} · väntar {hours} h",
                                     "{subject} · wartet {hours} Std."};
// {days} is a count of whole days, so 47 hours of waiting reads as 1.
inline constexpr UiText waitingDays{"{subject} · venter {days} d", "{subject} · waiting {days} d",
                                    "{subject} · venter {days} d", "{subject} · väntar {days} d",
                                    "{subject} · wartet {days} T."};
inline constexpr UiText reply{"Svar", "Reply", "Svar", "Svara", "Antworten"};
// Replaces the plain reply label when a draft already exists for the waiting mail.
inline constexpr UiText viewDraft{"Se udkast", "View draft", "Se utkast", "Visa utkast", "Entwurf ansehen"};
inline constexpr UiText view{"Vis", "View", "Vis", "Visa", "Ansehen"};
inline constexpr UiText viewTask{"Se opgave", "View task", "Se oppgave", "Visa uppgift", "Aufgabe ansehen"};
inline constexpr UiText viewDeal{"Se aftale", "View deal", "Se avtale", "Visa affär", "Deal ansehen"};
inline constexpr UiText viewCalendar{"Se kalender", "View calendar", "Se kalender", "Visa kalender",
                                     "Kalender ansehen"};
// Stands in wherever a mail's subject is empty, including inside {subject} of the waiting texts,
// so those lines never start with a bare dot.
inline constexpr UiText noSubject{"(Intet emne)", "(No subject)", "(Uten emne)", "(Inget ämne)", "(Kein Betreff)"};

// {date} is the task's due day, already formatted by the caller, so these texts set no date format
// of their own.
inline constexpr UiText taskOverdue{"Forfalden siden {date}", "Overdue since {date}", "Forfalt siden {date}",
                                    "Försenad sedan {date}", "Überfällig seit {date}"};
inline constexpr UiText taskDueToday{"Forfalder i dag", "Due today", "Forfaller i dag", "Förfaller i dag",
                                     "Heute fällig"};
inline constexpr UiText meetingAt{"Møde kl. {time}", "Meeting at {time}", "Møte kl. {time}", "Möte kl. {time}",
                                  "Termin um {time}"};
// {days} is the number of whole days since the deal's last news. The wording is plural in every
// language, so it relies on values above one.
inline constexpr UiText dealQuiet{"Intet nyt i {days} dage", "No news for {days} days", "Ingenting nytt på {days} dager",
                                  "Inget nytt på {days} dagar", "Seit {days} Tagen nichts Neues"};
inline constexpr UiText dealQuietTitle{"Følg op: {title}", "Follow up: {title}", "Følg opp: {title}",
                                       "Följ upp: {title}", "Nachfassen: {title}"};
// Serves both the deal alert and the priority item for the same signal, so the two show the same
// title.
inline constexpr UiText dealSignalTitle{"Nyt signal: {title}", "New signal: {title}", "Nytt signal: {title}",
                                        "Ny signal: {title}", "Neues Signal: {title}"};
inline constexpr UiText dealLowHealth{"Aftalen har brug for opmærksomhed", "The deal needs attention",
                                      "Avtalen trenger oppmerksomhet", "Affären behöver uppmärksamhet",
                                      "Der Deal braucht Aufmerksamkeit"};

// Plural is enough here, since the insight is only made for two or more waiting mails. {hours} is
// the user's own threshold, not how long these mails have really waited.
inline constexpr UiText slowResponse{"{count} mails har ventet over {hours} timer på svar",
                                     "{count} emails have waited more than {hours} hours for a reply",
                                     "{count} e-poster har ventet over {hours} timer på svar",
                                     "{count} mejl har väntat över {hours} timmar på svar",
                                     "{count} E-Mails warten seit über {hours} Stunden auf Antwort"};
inline constexpr UiText competitorMention{"En konkurrent blev nævnt i {title}", "A competitor was mentioned in {title}",
                                          "En konkurrent ble nevnt i {title}", "En konkurrent nämndes i {title}",
                                          "Ein Wettbewerber wurde in {title} erwähnt"};
// {value} arrives with its thousands separators and currency already in place, so the texts must
// not add a currency.
inline constexpr UiText highValueDeals{"{count} aftaler til i alt {value} er tæt på en beslutning",
                                       "{count} deals worth {value} in total are close to a decision",
                                       "{count} avtaler til sammen {value} er nær en beslutning",
                                       "{count} affärer värda {value} totalt är nära ett beslut",
                                       "{count} Deals im Wert von {value} stehen kurz vor einer Entscheidung"};
inline constexpr UiText pipelineSummary{"{count} aktive aftaler til i alt {value}", "{count} active deals worth {value}",
                                        "{count} aktive avtaler til sammen {value}", "{count} aktiva affärer värda {value}",
                                        "{count} aktive Deals im Wert von {value}"};
// Names one reason a mail is listed. It can stand beside the urgent label below when a mail
// matches on both grounds.
inline constexpr UiText watchedDeal{"Aftale: {title}", "Deal: {title}", "Avtale: {title}", "Affär: {title}",
                                    "Deal: {title}"};
inline constexpr UiText watchedUrgent{"Haster", "Urgent", "Haster", "Brådskande", "Dringend"};

inline constexpr UiText reasonAwaitsReply{"Venter på dit svar", "Awaits your reply", "Venter på svaret ditt",
                                          "Väntar på ditt svar", "Wartet auf deine Antwort"};
inline constexpr UiText reasonHighPriority{"Høj prioritet", "High priority", "Høy prioritet", "Hög prioritet",
                                           "Hohe Priorität"};
inline constexpr UiText reasonOpenDeal{"Fra en kunde med en åben aftale", "From a customer with an open deal",
                                       "Fra en kunde med en åpen avtale", "Från en kund med en öppen affär",
                                       "Von einem Kunden mit offenem Deal"};
// Carries name and subject in one line, unlike the shorter reply title above, which leaves the
// subject to a separate subtitle.
inline constexpr UiText actionReply{"Svar {name}: {subject}", "Reply to {name}: {subject}", "Svar {name}: {subject}",
                                    "Svara {name}: {subject}", "{name} antworten: {subject}"};
inline constexpr UiText actionTask{"Opgave: {title}", "Task: {title}", "Oppgave: {title}", "Uppgift: {title}",
                                   "Aufgabe: {title}"};

}  // namespace norva::briefing::texts
