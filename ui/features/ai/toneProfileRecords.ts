/** Writing styles ("tone profiles") as the service sends them, and the list answer read once. */

export type EmojiUsage = "never" | "rarely" | "sometimes" | "often";

export interface ToneProfile {
  id: string;
  name: string;
  is_default: boolean;
  is_global: boolean;
  language: string | null;
  email_address: string | null;
  created_at: string;
  emails_analyzed: number;
  emails_fetched?: number;
  emails_skipped?: number;
  emails_errors?: number;
  shared_with_organization: boolean;
  is_organization_shared: boolean;
  style_descriptors: string[];
  banned_phrases: string[];
  preferred_opening: string | null;
  preferred_closing: string | null;
  email_signature: string | null;
  examples: string | null;
  example_emails: { situation: string; subject: string; body: string }[] | null;
  personality_markers: {
    formality_level?: number;
    warmth_level?: number;
    directness_level?: number;
    emoji_usage?: EmojiUsage;
  } | null;
  language_preferences: Record<string, unknown> | null;
  structural_preferences: Record<string, unknown> | null;
}

export interface ToneProfileList {
  /** The standard styles offered to everyone ("Writing styles" in the composer). */
  shared: ToneProfile[];
  /** The user's own styles. */
  personal: ToneProfile[];
}

export interface GenerationJob {
  job_id: string;
  message?: string;
}

export type ProgressStep = "finding_emails" | "analyzing_emails" | "training_model" | "finalizing";

export interface GenerationStatus {
  status: string;
  profile_id?: string;
  error?: string;
  progress_step?: ProgressStep;
  progress_percent: number;
}

export interface GenerateProfileRequest {
  profile_name: string;
  num_emails: number;
  provider?: "gmail" | "outlook";
  is_default?: boolean;
}

type Json = Record<string, unknown>;

function record(value: unknown): Json {
  return value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Json) : {};
}

const textOrNull = (value: unknown) => (typeof value === "string" ? value : null);
const count = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);
const strings = (value: unknown) => (Array.isArray(value) ? value.filter((item): item is string => typeof item === "string") : []);

export function readToneProfile(value: unknown): ToneProfile {
  const source = record(value);
  return {
    id: String(source.id ?? ""),
    name: typeof source.name === "string" ? source.name : "",
    is_default: source.is_default === true,
    is_global: source.is_global === true,
    language: textOrNull(source.language) || null,
    email_address: textOrNull(source.email_address) || null,
    created_at: typeof source.created_at === "string" ? source.created_at : "",
    emails_analyzed: count(source.emails_analyzed),
    emails_fetched: count(source.emails_fetched),
    emails_skipped: count(source.emails_skipped),
    emails_errors: count(source.emails_errors),
    shared_with_organization: source.shared_with_organization === true,
    is_organization_shared: source.is_organization_shared === true,
    style_descriptors: strings(source.style_descriptors),
    banned_phrases: strings(source.banned_phrases),
    preferred_opening: textOrNull(source.preferred_opening),
    preferred_closing: textOrNull(source.preferred_closing),
    email_signature: textOrNull(source.email_signature),
    examples: textOrNull(source.examples),
    example_emails: Array.isArray(source.example_emails)
      ? source.example_emails.map((example) => {
          const entry = record(example);
          return { situation: String(entry.situation ?? ""), subject: String(entry.subject ?? ""), body: String(entry.body ?? "") };
        })
      : null,
    personality_markers: source.personality_markers ? (record(source.personality_markers) as ToneProfile["personality_markers"]) : null,
    language_preferences: source.language_preferences ? record(source.language_preferences) : null,
    structural_preferences: source.structural_preferences ? record(source.structural_preferences) : null,
  };
}

/** A plain array is the user's own styles; an object splits standard from personal styles. */
export function readToneProfileList(value: unknown): ToneProfileList {
  if (Array.isArray(value)) return { shared: [], personal: value.map(readToneProfile) };
  const source = record(value);
  const list = (field: unknown) => (Array.isArray(field) ? field.map(readToneProfile) : []);
  return { shared: list(source.global_styles), personal: list(source.personal_styles) };
}

export function readGenerationStatus(value: unknown): GenerationStatus {
  const source = record(value);
  const percent = count(source.progress_percent);
  return {
    status: typeof source.status === "string" ? source.status : "pending",
    profile_id: source.profile_id === undefined || source.profile_id === null ? undefined : String(source.profile_id),
    error: typeof source.error === "string" && source.error !== "" ? source.error : undefined,
    progress_step: typeof source.progress_step === "string" ? (source.progress_step as ProgressStep) : undefined,
    progress_percent: Math.min(100, Math.max(0, percent)),
  };
}
