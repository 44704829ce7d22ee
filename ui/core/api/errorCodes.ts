import { normalizeLanguage, type Language } from "@/core/i18n/languages";

export type ErrorCode =
  | "unknown_error"
  | "gmail_not_connected"
  | "outlook_not_connected"
  | "gmail_expired"
  | "outlook_expired"
  | "credentials_expired_refresh_failed"
  | "no_sent_emails"
  | "not_enough_emails"
  | "connection_refused"
  | "timeout"
  | "network_error"
  | "email_account_mismatch"
  | "no_integration_connected"
  | "context_cancelled"
  | "proxy_error"
  | "server_error"
  | "service_unavailable"
  | "feature_not_available"
  | "generic_error";

const serviceUnavailable: Record<Language, string> = {
  da: "Tjenesten er midlertidigt utilgængelig. Prøv igen om et øjeblik.",
  en: "The service is temporarily unavailable. Please try again in a moment.",
  no: "Tjenesten er midlertidig utilgjengelig. Prøv igjen om et øyeblikk.",
  sv: "Tjänsten är tillfälligt otillgänglig. Försök igen om en stund.",
  de: "Der Dienst ist vorübergehend nicht verfügbar. Bitte versuchen Sie es gleich noch einmal.",
};

export const errorCodeTexts: Record<ErrorCode, Record<Language, string>> = {
  unknown_error: {
    da: "Der opstod en ukendt fejl. Prøv igen.",
    en: "An unknown error occurred. Please try again.",
    no: "Det oppstod en ukjent feil. Prøv igjen.",
    sv: "Ett okänt fel uppstod. Försök igen.",
    de: "Ein unbekannter Fehler ist aufgetreten. Bitte versuchen Sie es erneut.",
  },
  gmail_not_connected: {
    da: "Gmail er ikke forbundet. Gå til Integrationer for at forbinde din Gmail-konto først.",
    en: "Gmail is not connected. Go to Integrations to connect your Gmail account first.",
    no: "Gmail er ikke tilkoblet. Gå til Integrasjoner for å koble til Gmail-kontoen din først.",
    sv: "Gmail är inte anslutet. Gå till Integrationer för att ansluta ditt Gmail-konto först.",
    de: "Gmail ist nicht verbunden. Gehen Sie zu Integrationen, um zuerst Ihr Gmail-Konto zu verbinden.",
  },
  outlook_not_connected: {
    da: "Outlook er ikke forbundet. Gå til Integrationer for at forbinde din Outlook-konto først.",
    en: "Outlook is not connected. Go to Integrations to connect your Outlook account first.",
    no: "Outlook er ikke tilkoblet. Gå til Integrasjoner for å koble til Outlook-kontoen din først.",
    sv: "Outlook är inte anslutet. Gå till Integrationer för att ansluta ditt Outlook-konto först.",
    de: "Outlook ist nicht verbunden. Gehen Sie zu Integrationen, um zuerst Ihr Outlook-Konto zu verbinden.",
  },
  gmail_expired: {
    da: "Gmail-forbindelsen er udløbet. Gå til Integrationer for at forbinde Gmail igen.",
    en: "Gmail connection has expired. Go to Integrations to reconnect Gmail.",
    no: "Gmail-tilkoblingen har utløpt. Gå til Integrasjoner for å koble til Gmail på nytt.",
    sv: "Gmail-anslutningen har gått ut. Gå till Integrationer för att ansluta Gmail igen.",
    de: "Die Gmail-Verbindung ist abgelaufen. Gehen Sie zu Integrationen, um Gmail erneut zu verbinden.",
  },
  outlook_expired: {
    da: "Outlook-forbindelsen er udløbet. Gå til Integrationer for at forbinde Outlook igen.",
    en: "Outlook connection has expired. Go to Integrations to reconnect Outlook.",
    no: "Outlook-tilkoblingen har utløpt. Gå til Integrasjoner for å koble til Outlook på nytt.",
    sv: "Outlook-anslutningen har gått ut. Gå till Integrationer för att ansluta Outlook igen.",
    de: "Die Outlook-Verbindung ist abgelaufen. Gehen Sie zu Integrationen, um Outlook erneut zu verbinden.",
  },
  credentials_expired_refresh_failed: {
    da: "Din e-mailforbindelse er udløbet og kunne ikke fornyes. Gå til Integrationer for at forbinde igen.",
    en: "Your email connection has expired and could not be renewed. Go to Integrations to reconnect.",
    no: "E-posttilkoblingen din har utløpt og kunne ikke fornyes. Gå til Integrasjoner for å koble til på nytt.",
    sv: "Din e-postanslutning har gått ut och kunde inte förnyas. Gå till Integrationer för att ansluta igen.",
    de: "Ihre E-Mail-Verbindung ist abgelaufen und konnte nicht erneuert werden. Gehen Sie zu Integrationen, um sie erneut zu verbinden.",
  },
  no_sent_emails: {
    da: "Der blev ikke fundet nogen sendte e-mails. Du skal have sendt mindst nogle e-mails for at træne en skrivestil.",
    en: "No sent emails were found. You need to have sent at least some emails to train a writing style.",
    no: "Fant ingen sendte e-poster. Du må ha sendt i hvert fall noen e-poster for å trene en skrivestil.",
    sv: "Inga skickade e-postmeddelanden hittades. Du behöver ha skickat åtminstone några e-postmeddelanden för att träna en skrivstil.",
    de: "Es wurden keine gesendeten E-Mails gefunden. Sie müssen zumindest einige E-Mails gesendet haben, um einen Schreibstil zu trainieren.",
  },
  not_enough_emails: {
    da: "Ikke nok e-mails til at træne en skrivestil. Prøv at sende flere e-mails, og prøv igen.",
    en: "Not enough emails to train a writing style. Try sending more emails and try again.",
    no: "Ikke nok e-poster til å trene en skrivestil. Prøv å sende flere e-poster og prøv igjen.",
    sv: "Inte tillräckligt med e-post för att träna en skrivstil. Skicka fler e-postmeddelanden och försök igen.",
    de: "Nicht genügend E-Mails, um einen Schreibstil zu trainieren. Senden Sie weitere E-Mails und versuchen Sie es erneut.",
  },
  connection_refused: serviceUnavailable,
  timeout: {
    da: "Forespørgslen tog for lang tid. Prøv igen.",
    en: "The request took too long. Please try again.",
    no: "Forespørselen tok for lang tid. Prøv igjen.",
    sv: "Begäran tog för lång tid. Försök igen.",
    de: "Die Anfrage hat zu lange gedauert. Bitte versuchen Sie es erneut.",
  },
  network_error: {
    da: "Der er et problem med netværksforbindelsen. Tjek din internetforbindelse, og prøv igen.",
    en: "There is a problem with the network connection. Check your internet connection and try again.",
    no: "Det er et problem med nettverkstilkoblingen. Sjekk internettilkoblingen din og prøv igjen.",
    sv: "Det är problem med nätverksanslutningen. Kontrollera din internetanslutning och försök igen.",
    de: "Es gibt ein Problem mit der Netzwerkverbindung. Überprüfen Sie Ihre Internetverbindung und versuchen Sie es erneut.",
  },
  email_account_mismatch: {
    da: "Du kan ikke svare på denne e-mail. E-mailen blev hentet fra en anden konto end den, du har forbundet nu. Forbind den oprindelige e-mailkonto for at svare.",
    en: "You cannot reply to this email. The email was fetched from a different account than the one you have connected now. Please connect the original email account to reply.",
    no: "Du kan ikke svare på denne e-posten. E-posten ble hentet fra en annen konto enn den du har koblet til nå. Koble til den opprinnelige e-postkontoen for å svare.",
    sv: "Du kan inte svara på det här e-postmeddelandet. Det hämtades från ett annat konto än det du har anslutit nu. Anslut det ursprungliga e-postkontot för att svara.",
    de: "Sie können auf diese E-Mail nicht antworten. Die E-Mail wurde von einem anderen Konto abgerufen als dem, das Sie jetzt verbunden haben. Verbinden Sie das ursprüngliche E-Mail-Konto, um zu antworten.",
  },
  no_integration_connected: {
    da: "Der er ingen e-mailintegration forbundet. Gå til Integrationer for at forbinde din e-mailkonto.",
    en: "No email integration is connected. Go to Integrations to connect your email account.",
    no: "Ingen e-postintegrasjon er tilkoblet. Gå til Integrasjoner for å koble til e-postkontoen din.",
    sv: "Ingen e-postintegration är ansluten. Gå till Integrationer för att ansluta ditt e-postkonto.",
    de: "Es ist keine E-Mail-Integration verbunden. Gehen Sie zu Integrationen, um Ihr E-Mail-Konto zu verbinden.",
  },
  context_cancelled: {
    da: "Forespørgslen blev annulleret. Prøv igen.",
    en: "The request was cancelled. Please try again.",
    no: "Forespørselen ble avbrutt. Prøv igjen.",
    sv: "Begäran avbröts. Försök igen.",
    de: "Die Anfrage wurde abgebrochen. Bitte versuchen Sie es erneut.",
  },
  proxy_error: {
    da: "Kunne ikke oprette forbindelse til tjenesten. Prøv igen om et øjeblik.",
    en: "Could not connect to the service. Please try again in a moment.",
    no: "Kunne ikke koble til tjenesten. Prøv igjen om et øyeblikk.",
    sv: "Det gick inte att ansluta till tjänsten. Försök igen om en stund.",
    de: "Es konnte keine Verbindung zum Dienst hergestellt werden. Bitte versuchen Sie es gleich noch einmal.",
  },
  server_error: {
    da: "Der opstod en serverfejl. Prøv igen om et øjeblik.",
    en: "A server error occurred. Please try again in a moment.",
    no: "Det oppstod en serverfeil. Prøv igjen om et øyeblikk.",
    sv: "Ett serverfel uppstod. Försök igen om en stund.",
    de: "Ein Serverfehler ist aufgetreten. Bitte versuchen Sie es gleich noch einmal.",
  },
  service_unavailable: serviceUnavailable,
  feature_not_available: {
    da: "Denne funktion er ikke tilgængelig endnu. Prøv igen om et øjeblik, eller opdater appen.",
    en: "This feature is not available yet. Please try again in a moment or update the app.",
    no: "Denne funksjonen er ikke tilgjengelig ennå. Prøv igjen om et øyeblikk eller oppdater appen.",
    sv: "Den här funktionen är inte tillgänglig ännu. Försök igen om en stund eller uppdatera appen.",
    de: "Diese Funktion ist noch nicht verfügbar. Bitte versuchen Sie es gleich noch einmal oder aktualisieren Sie die App.",
  },
  generic_error: {
    da: "Der opstod en fejl under kommunikationen med serveren. Prøv igen.",
    en: "An error occurred while communicating with the server. Please try again.",
    no: "Det oppstod en feil under kommunikasjonen med serveren. Prøv igjen.",
    sv: "Ett fel uppstod vid kommunikationen med servern. Försök igen.",
    de: "Bei der Kommunikation mit dem Server ist ein Fehler aufgetreten. Bitte versuchen Sie es erneut.",
  },
};

function isErrorCode(code: string): code is ErrorCode {
  return Object.hasOwn(errorCodeTexts, code);
}

/** The code's text in the language (every code has all five); an unknown code gives generic_error. */
export function userMessageForCode(code: string, language: string): string {
  return errorCodeTexts[isErrorCode(code) ? code : "generic_error"][normalizeLanguage(language)];
}

type Rule = { code: ErrorCode; matches: (text: string) => boolean };

const containsAny = (...needles: string[]) => (text: string) => needles.some((needle) => text.includes(needle));
const containsAll = (...needles: string[]) => (text: string) => needles.every((needle) => text.includes(needle));
const either = (...tests: ((text: string) => boolean)[]) => (text: string) => tests.some((test) => test(text));

// Order matters: the first rule that matches decides.
const rules: Rule[] = [
  { code: "gmail_not_connected", matches: containsAny("gmail not connected") },
  { code: "outlook_not_connected", matches: containsAny("outlook not connected") },
  { code: "gmail_expired", matches: containsAny("gmail credentials are incomplete", "please reconnect gmail") },
  { code: "outlook_expired", matches: containsAny("outlook credentials are incomplete", "please reconnect outlook") },
  { code: "credentials_expired_refresh_failed", matches: containsAll("credentials are expired", "refresh failed") },
  { code: "no_sent_emails", matches: containsAny("no sent emails found") },
  { code: "not_enough_emails", matches: containsAny("not enough emails") },
  {
    code: "email_account_mismatch",
    matches: either(containsAny("email_account_mismatch"), containsAll("din nuværende", "forbindelse")),
  },
  {
    code: "no_integration_connected",
    matches: either(containsAny("no_integration_connected"), containsAll("ingen", "forbindelse")),
  },
  { code: "connection_refused", matches: containsAny("connection refused", "dial tcp") },
  { code: "timeout", matches: containsAny("timeout", "timed out", "request timeout") },
  { code: "network_error", matches: containsAny("network error", "failed to fetch", "no such host") },
  { code: "context_cancelled", matches: containsAny("context canceled", "context deadline exceeded") },
  { code: "proxy_error", matches: containsAny("failed to proxy", "bad gateway") },
  { code: "server_error", matches: containsAny("internal server error", "500") },
  { code: "service_unavailable", matches: containsAny("service unavailable", "503") },
  { code: "timeout", matches: containsAny("gateway timeout", "504") },
  { code: "feature_not_available", matches: containsAny("404", "page not found", "not found") },
];

/** The error code a raw failure text stands for, or none when the text should be shown as it is. */
export function errorCodeForText(text: string): ErrorCode | null {
  if (text === "") return "unknown_error";
  const lowered = text.toLowerCase();
  const rule = rules.find((candidate) => candidate.matches(lowered));
  if (rule) return rule.code;
  const showable = text.length < 150 && !["http", "tcp", "dial"].some((word) => text.includes(word));
  return showable ? null : "generic_error";
}

/** Maps a raw failure text to the sentence the user sees, in the given language. */
export function userMessageForError(text: string, language: string): string {
  const code = errorCodeForText(text);
  return code === null ? text : userMessageForCode(code, language);
}
