import type { Integration } from "@/features/account";

export interface MailboxSource {
  provider: "gmail" | "outlook";
  label: string;
}

/** Connected Gmail and Outlook accounts, labelled "Gmail (address)" or just "Gmail". */
export function mailboxSources(integrations: readonly Integration[]): MailboxSource[] {
  return integrations
    .filter((integration) => integration.connected && (integration.type === "gmail" || integration.type === "outlook"))
    .map((integration) => {
      const provider = integration.type as MailboxSource["provider"];
      const name = provider === "gmail" ? "Gmail" : "Outlook";
      return { provider, label: integration.email ? `${name} (${integration.email})` : name };
    });
}

const englishNames: Record<string, string> = { da: "Danish", en: "English", no: "Norwegian", sv: "Swedish", de: "German" };

/** The warning names the training language in English, or by its code when unknown. */
export function trainedLanguageName(code: string): string {
  return englishNames[code.toLowerCase()] ?? code;
}

/** A style trained on another language than the UI's is flagged. */
export function languageMismatch(profileLanguage: string | null, uiLanguage: string): boolean {
  return Boolean(profileLanguage) && profileLanguage?.toLowerCase() !== uiLanguage.toLowerCase();
}

/** Sharing is offered only when the organisation's settings switch it on. */
export function sharingEnabled(settings: unknown): boolean {
  let parsed = settings;
  if (typeof parsed === "string") {
    try {
      parsed = JSON.parse(parsed);
    } catch {
      return false;
    }
  }
  const sharing = (parsed as { sharing?: { tone_profiles?: { enabled?: unknown } } } | null)?.sharing;
  return sharing?.tone_profiles?.enabled === true;
}
