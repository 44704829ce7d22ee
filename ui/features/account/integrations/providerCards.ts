/** The providers the screen offers, in order; texts are Danish in every language. */
export interface ProviderCard {
  id: "gmail" | "outlook";
  name: string;
  description: string;
  features: string[];
  offered: boolean;
}

export const providerCards: readonly ProviderCard[] = [
  {
    id: "gmail",
    name: "Google",
    description: "Gmail integration kommer snart. Brug Microsoft 365 i mellemtiden.",
    features: ["Gmail synkronisering", "Google Kalender", "AI-analyse", "Booking & tilgængelighed"],
    offered: false,
  },
  {
    id: "outlook",
    name: "Microsoft 365",
    description: "Forbind din Microsoft-konto for Outlook og Kalender med ét login",
    features: ["Outlook synkronisering", "Outlook Kalender", "AI-analyse", "Booking & tilgængelighed"],
    offered: true,
  },
];
