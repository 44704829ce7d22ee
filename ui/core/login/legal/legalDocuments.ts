import type { LegalDocument, LegalDocumentKind } from "./legalDocument";
import { privacyPolicyDanish, privacyPolicyEnglish } from "./privacyPolicy";
import { termsOfServiceDanish, termsOfServiceEnglish } from "./termsOfService";

/** The documents exist in Danish and English: Danish for a Danish UI, English for every other language. */
export function legalDocumentFor(kind: LegalDocumentKind, language: string): LegalDocument {
  const danish = language === "da";
  if (kind === "terms") return danish ? termsOfServiceDanish : termsOfServiceEnglish;
  return danish ? privacyPolicyDanish : privacyPolicyEnglish;
}
