import { describe, expect, it } from "vitest";
import { errorCodeForText, errorCodeTexts, userMessageForCode, userMessageForError } from "./errorCodes";
import { rawMessageFromBody } from "./failureBody";

describe("userMessageForError", () => {
  it.each([
    ["", "unknown_error"],
    ["Gmail not connected for tenant", "gmail_not_connected"],
    ["OUTLOOK NOT CONNECTED", "outlook_not_connected"],
    ["Gmail credentials are incomplete", "gmail_expired"],
    ["Please reconnect Outlook", "outlook_expired"],
    ["credentials are expired and refresh failed", "credentials_expired_refresh_failed"],
    ["credentials are expired", null],
    ["No sent emails found", "no_sent_emails"],
    ["Not enough emails", "not_enough_emails"],
    ["EMAIL_ACCOUNT_MISMATCH", "email_account_mismatch"],
    ["Mailen kom fra en anden konto end din nuværende forbindelse", "email_account_mismatch"],
    ["Der er ingen aktiv forbindelse til din mail", "no_integration_connected"],
    ["no_integration_connected", "no_integration_connected"],
    ["dial tcp 10.0.0.1:443: connection refused", "connection_refused"],
    ["Request timeout", "timeout"],
    ["Failed to fetch", "network_error"],
    ["context deadline exceeded", "context_cancelled"],
    ["upstream: Bad Gateway", "proxy_error"],
    ["Internal Server Error", "server_error"],
    ["Order 15002 could not be read", "server_error"],
    ["503", "service_unavailable"],
    ["Gateway Timeout", "timeout"],
    ["504", "timeout"],
    ["Page not found", "feature_not_available"],
    ["Customer has no e-mail address", null],
    ["See http://status for details", "generic_error"],
    ["x".repeat(149), null],
    ["x".repeat(150), "generic_error"],
    ["HTTP failure", null],
  ])("%j → %s", (text, code) => {
    expect(errorCodeForText(text)).toBe(code);
  });

  it("shows an unmatched short text itself and maps a matched one in the requested language", () => {
    expect(userMessageForError("Customer has no e-mail address", "de")).toBe("Customer has no e-mail address");
    expect(userMessageForError("bad gateway", "da")).toBe("Kunne ikke oprette forbindelse til tjenesten. Prøv igen om et øjeblik.");
    expect(userMessageForError("x".repeat(200), "en")).toBe("An error occurred while communicating with the server. Please try again.");
  });
});

describe("userMessageForCode", () => {
  it("has all 19 codes in all five languages", () => {
    expect(Object.keys(errorCodeTexts)).toHaveLength(19);
    for (const texts of Object.values(errorCodeTexts)) {
      expect(Object.keys(texts).sort()).toEqual(["da", "de", "en", "no", "sv"]);
    }
  });

  it.each([
    ["timeout", "en", "The request took too long. Please try again."],
    ["timeout", "sv", "Begäran tog för lång tid. Försök igen."],
    ["timeout", "fr", "Forespørgslen tog for lang tid. Prøv igen."],
    ["no_such_code", "en", "An error occurred while communicating with the server. Please try again."],
    ["no_such_code", "xx", "Der opstod en fejl under kommunikationen med serveren. Prøv igen."],
    ["constructor", "en", "An error occurred while communicating with the server. Please try again."],
  ])("%s in %s", (code, language, expected) => {
    expect(userMessageForCode(code, language)).toBe(expected);
  });
});

describe("raw message of a failure body", () => {
  it.each([
    ['{"detail": "Not allowed"}', "Not allowed"],
    ['{"detail": {"error": "gmail not connected"}}', "gmail not connected"],
    ['{"detail": {"message": "inner message"}}', "inner message"],
    ['{"detail": {"code": 7}}', '{"code":7}'],
    ['{"message": "top message"}', "top message"],
    ['{"status": "bad"}', '{"status":"bad"}'],
    ['proxy: {"detail": "after text"} trailing', "after text"],
    ["{not json}", "{not json}"],
    ["  plain words  ", "plain words"],
  ])("%s → %s", (body, expected) => {
    expect(rawMessageFromBody(body, 400, "Bad Request")).toBe(expected);
  });

  it("falls back to the status line for an empty body", () => {
    expect(rawMessageFromBody("", 502, "Bad Gateway")).toBe("API error: 502 Bad Gateway");
    expect(rawMessageFromBody("   ", 500, "")).toBe("API error: 500 Unknown error");
  });
});
