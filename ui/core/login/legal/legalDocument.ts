export interface LegalSubsection {
  title: string;
  content: string;
  list?: string[];
}

export interface LegalSection {
  title: string;
  content: string;
  list?: string[];
  subsections?: LegalSubsection[];
}

/** A legal text as the sign-in screen shows it: header, date, introduction and sections. */
export interface LegalDocument {
  title: string;
  lastUpdated: string;
  intro: string;
  sections: LegalSection[];
}

export type LegalDocumentKind = "terms" | "privacy";
