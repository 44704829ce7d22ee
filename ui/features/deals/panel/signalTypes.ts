import type { Language } from "@/core/i18n";

export type SignalTone = "success" | "info" | "warning" | "error";

interface SignalType {
  tone: SignalTone;
  da: string;
  en: string;
}

const signalTypes: Record<string, SignalType> = {
  positive_response: { tone: "success", da: "Positivt svar", en: "Positive response" },
  price_discussion: { tone: "warning", da: "Prisdiskussion", en: "Price discussion" },
  urgency: { tone: "warning", da: "Hastende interesse", en: "Urgent interest" },
  competitor_mention: { tone: "warning", da: "Konkurrent nævnt", en: "Competitor mentioned" },
  ghosting: { tone: "error", da: "Intet svar", en: "No response" },
  budget_confirmed: { tone: "success", da: "Budget bekræftet", en: "Budget confirmed" },
  decision_maker: { tone: "success", da: "Beslutningstager", en: "Decision maker" },
  timeline_mention: { tone: "success", da: "Tidsplan nævnt", en: "Timeline mentioned" },
  objection: { tone: "warning", da: "Indvending", en: "Objection" },
  referral: { tone: "success", da: "Anbefaling", en: "Referral" },
  follow_up_request: { tone: "success", da: "Opfølgning ønsket", en: "Follow-up requested" },
  delay_request: { tone: "error", da: "Udsættelse ønsket", en: "Delay requested" },
  budget_concern: { tone: "warning", da: "Budgetbekymring", en: "Budget concern" },
  negative_sentiment: { tone: "error", da: "Negativ stemning", en: "Negative sentiment" },
  information_request: { tone: "info", da: "Informationsforespørgsel", en: "Information request" },
  stakeholder_change: { tone: "warning", da: "Ny interessent", en: "Stakeholder change" },
  // Found by the local assistant in calendar invitations.
  meeting_booked: { tone: "success", da: "Møde booket", en: "Meeting booked" },
};

/** Label and tone of a signal type: Danish and English, Danish elsewhere; an unknown type shows its key. */
export function signalPresentation(type: string, language: Language): { label: string; tone: SignalTone } {
  const known = signalTypes[type];
  if (!known) return { label: type, tone: "info" };
  return { label: language === "en" ? known.en : known.da, tone: known.tone };
}

export const toneClasses: Record<SignalTone, string> = {
  success: "bg-emerald-500/10 text-emerald-700 dark:text-emerald-300",
  info: "bg-sky-500/10 text-sky-700 dark:text-sky-300",
  warning: "bg-amber-500/10 text-amber-700 dark:text-amber-300",
  error: "bg-red-500/10 text-red-700 dark:text-red-300",
};
