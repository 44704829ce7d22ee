#include "integrations/SyncTexts.h"

#include <map>
#include <string_view>

#include "core/UiText.h"

namespace norva::integrations {

namespace {

const std::map<std::string_view, UiText>& stepTexts() {
  static const std::map<std::string_view, UiText> kTexts{
      {syncStep::connecting,
       {"Forbinder til postkassen", "Connecting to the mailbox", "Kobler til postkassen",
        "Ansluter till brevlådan", "Verbindung zum Postfach wird hergestellt"}},
      {syncStep::fetching,
       {"Henter mails fra de seneste {days} dage", "Fetching emails from the last {days} days",
        "Henter e-post fra de siste {days} dagene", "Hämtar mejl från de senaste {days} dagarna",
        "E-Mails der letzten {days} Tage werden abgerufen"}},
      {syncStep::fetched,
       {"{count} mails hentet", "{count} emails fetched", "{count} e-poster hentet",
        "{count} mejl hämtade", "{count} E-Mails abgerufen"}},
      {syncStep::counted,
       {"{count} mails, {sent} skrevet af dig", "{count} emails, {sent} written by you",
        "{count} e-poster, {sent} skrevet av deg", "{count} mejl, {sent} skrivna av dig",
        "{count} E-Mails, {sent} von Ihnen geschrieben"}},
      {syncStep::classifying,
       {"Sorterer mails", "Classifying emails", "Sorterer e-post", "Sorterar mejl",
        "E-Mails werden eingeordnet"}},
      {"classifying_count",
       {"Sorterer mails ({done} af {total})", "Classifying emails ({done} of {total})",
        "Sorterer e-post ({done} av {total})", "Sorterar mejl ({done} av {total})",
        "E-Mails werden eingeordnet ({done} von {total})"}},
      {syncStep::saving,
       {"Gemmer mails ({done} af {total})", "Saving emails ({done} of {total})",
        "Lagrer e-post ({done} av {total})", "Sparar mejl ({done} av {total})",
        "E-Mails werden gespeichert ({done} von {total})"}},
      {syncStep::grouping,
       {"Samler samtaler", "Grouping conversations", "Samler samtaler", "Grupperar konversationer",
        "Unterhaltungen werden gruppiert"}},
      {syncStep::imported,
       {"Mails importeret", "Emails imported", "E-post importert", "Mejl importerade",
        "E-Mails importiert"}},
      {syncStep::readingSent,
       {"Læser de mails, du har skrevet", "Reading the emails you wrote",
        "Leser e-postene du har skrevet", "Läser mejlen du har skrivit",
        "Ihre gesendeten E-Mails werden gelesen"}},
  };
  return kTexts;
}

const std::map<std::string_view, UiText>& errorTexts() {
  static const std::map<std::string_view, UiText> kTexts{
      {syncError::mailboxDisconnected,
       {"Postkassen er ikke længere forbundet.", "The mailbox is no longer connected.",
        "Postkassen er ikke lenger tilkoblet.", "Brevlådan är inte längre ansluten.",
        "Das Postfach ist nicht mehr verbunden."}},
      {syncError::accountGone,
       {"Kontoen findes ikke længere.", "The account no longer exists.",
        "Kontoen finnes ikke lenger.", "Kontot finns inte längre.",
        "Das Konto existiert nicht mehr."}},
      {syncError::failed,
       {"Synkroniseringen kunne ikke gennemføres. Prøv igen.",
        "The sync could not be completed. Please try again.",
        "Synkroniseringen kunne ikke fullføres. Prøv igjen.",
        "Synkroniseringen kunde inte slutföras. Försök igen.",
        "Die Synchronisierung konnte nicht abgeschlossen werden. Bitte versuchen Sie es erneut."}},
      {syncError::interrupted,
       {"Synkroniseringen blev afbrudt. Start den igen.",
        "The sync was interrupted. Start it again.",
        "Synkroniseringen ble avbrutt. Start den på nytt.",
        "Synkroniseringen avbröts. Starta den igen.",
        "Die Synchronisierung wurde unterbrochen. Starten Sie sie erneut."}},
  };
  return kTexts;
}

}  // namespace

std::string syncStepText(const SyncStep& step, const std::string& language) {
  if (step.id.empty()) return {};
  const bool counted = step.id == syncStep::classifying && !step.values.empty();
  const auto found = stepTexts().find(counted ? "classifying_count" : std::string_view(step.id));
  if (found == stepTexts().end()) return step.id;
  std::string text(inLanguage(found->second, language));
  for (const auto& [name, value] : step.values) text = fillIn(text, {{name, std::to_string(value)}});
  return text;
}

std::string syncErrorText(const std::string& error, const std::string& language) {
  const auto found = errorTexts().find(error);
  return found == errorTexts().end() ? error : std::string(inLanguage(found->second, language));
}

}  // namespace norva::integrations
