import { AlertTriangle, Loader2, Mail, Pencil, Share2, Trash2, Users } from "lucide-react";
import { fillPlaceholders, localeForLanguage } from "@/core/i18n";
import type { ToneProfile } from "../api";
import type { ToneProfileTextSet } from "../texts";
import { formalityLabel, formalityScore } from "./formality";
import { languageMismatch, trainedLanguageName } from "./mailboxSources";

const accents = [
  "from-accent-500 to-accent-700",
  "from-teal-500 to-teal-700",
  "from-rose-500 to-rose-700",
  "from-amber-500 to-amber-700",
  "from-sky-500 to-sky-700",
];

interface ProfileCardProps {
  profile: ToneProfile;
  position: number;
  standard: boolean;
  sharingEnabled: boolean;
  sharingBusy: boolean;
  uiLanguage: string;
  onOpen: () => void;
  onSelect: () => void;
  onToggleShare: () => void;
  onDelete: () => void;
  texts: ToneProfileTextSet;
}

const smallButton = "inline-flex items-center gap-1 rounded-lg border border-line px-2.5 py-1 text-xs font-medium text-ink hover:bg-surface-muted disabled:opacity-50";
const iconButton = "rounded-lg p-1.5 text-ink-muted hover:bg-surface-muted hover:text-ink";

export function FormalitySlider({ descriptors, texts }: { descriptors: readonly string[]; texts: ToneProfileTextSet }) {
  const score = formalityScore(descriptors);
  const label = formalityLabel(score);
  return (
    <div className="flex flex-col gap-1">
      <div className="flex items-center justify-between text-xs">
        <span className="text-ink-muted">{texts.formality}</span>
        <span className="font-semibold text-ink">{texts[label]}</span>
      </div>
      <div className="relative h-1.5 rounded-full bg-gradient-to-r from-emerald-200 via-surface-muted to-accent-300 dark:from-emerald-500/30 dark:via-white/10 dark:to-accent-500/40" role="meter" aria-label={texts.formality} aria-valuemin={0} aria-valuemax={100} aria-valuenow={score} aria-valuetext={texts[label]}>
        <span className="absolute top-1/2 size-3 -translate-x-1/2 -translate-y-1/2 rounded-full border-2 border-surface bg-accent-600 shadow" style={{ left: `${score}%` }} />
      </div>
      <div className="flex justify-between text-[10px] text-ink-muted" aria-hidden>
        <span>{texts.informal}</span>
        <span>{texts.formal}</span>
      </div>
    </div>
  );
}

/** One writing style: its badges, formality, counts, descriptors and actions. */
export function ProfileCard(props: ProfileCardProps) {
  const { profile, standard, texts } = props;
  const descriptors = profile.style_descriptors;
  const created = Date.parse(profile.created_at);
  const mismatch = languageMismatch(profile.language, props.uiLanguage);
  const stop = (action: () => void) => (event: React.MouseEvent) => {
    event.stopPropagation();
    action();
  };
  return (
    <article
      role="link"
      tabIndex={0}
      aria-label={profile.name}
      onClick={props.onOpen}
      onKeyDown={(event) => {
        if (event.key === "Enter" && event.target === event.currentTarget) props.onOpen();
      }}
      className="group flex cursor-pointer flex-col gap-3 overflow-hidden rounded-2xl border border-line bg-surface shadow-sm transition-shadow duration-150 hover:shadow-md focus-visible:outline-2 focus-visible:outline-accent-500"
    >
      <div className={`h-1.5 bg-gradient-to-r ${accents[props.position % accents.length]}`} />
      <div className="flex flex-col gap-3 px-4 pb-4">
        <div className="flex flex-wrap items-center gap-1.5">
          {profile.is_default && <span className="rounded-full bg-emerald-100 px-2 py-0.5 text-[11px] font-semibold text-emerald-800 dark:bg-emerald-500/20 dark:text-emerald-200">{texts.active}</span>}
          {standard && <span className="rounded-full bg-accent-50 px-2 py-0.5 text-[11px] font-semibold text-accent-700 dark:bg-accent-500/15 dark:text-accent-200">{texts.standardBadge}</span>}
          {standard && profile.language && <span className="rounded-full border border-line px-2 py-0.5 text-[11px] font-semibold text-ink-muted">{profile.language.toUpperCase()}</span>}
          {!standard && mismatch && (
            <span
              className="inline-flex items-center gap-1 rounded-full bg-amber-100 px-2 py-0.5 text-[11px] font-semibold text-amber-800 dark:bg-amber-500/20 dark:text-amber-200"
              title={fillPlaceholders(texts.languageWarning, { lang: trainedLanguageName(profile.language ?? "") })}
            >
              <AlertTriangle size={11} aria-hidden />
              {(profile.language ?? "").toUpperCase()}
              <span className="sr-only">{fillPlaceholders(texts.languageWarning, { lang: trainedLanguageName(profile.language ?? "") })}</span>
            </span>
          )}
        </div>
        <h3 className="font-display text-base font-semibold text-ink">{profile.name}</h3>
        <FormalitySlider descriptors={descriptors} texts={texts} />
        <p className="flex flex-wrap gap-x-3 text-xs text-ink-muted">
          <span>{descriptors.length} {texts.styles}</span>
          {profile.emails_analyzed > 0 && <span>{profile.emails_analyzed} {texts.emails}</span>}
          {!Number.isNaN(created) && (
            <span>{new Intl.DateTimeFormat(localeForLanguage(props.uiLanguage), { day: "numeric", month: "short", year: "numeric" }).format(created)}</span>
          )}
        </p>
        {descriptors.length > 0 && (
          <ul className="flex flex-wrap gap-1">
            {descriptors.slice(0, 4).map((descriptor) => (
              <li key={descriptor} className="rounded-full bg-surface-muted px-2 py-0.5 text-[11px] text-ink dark:bg-white/5">{descriptor}</li>
            ))}
            {descriptors.length > 4 && <li className="rounded-full bg-surface-muted px-2 py-0.5 text-[11px] text-ink-muted dark:bg-white/5">+{descriptors.length - 4}</li>}
          </ul>
        )}
        <div className="mt-auto flex items-center gap-1.5 border-t border-line pt-3">
          {!standard && profile.is_organization_shared ? (
            <span className="inline-flex items-center gap-1 rounded-full bg-sky-100 px-2 py-0.5 text-[11px] font-semibold text-sky-800 dark:bg-sky-500/20 dark:text-sky-200">
              <Users size={11} aria-hidden />
              {texts.shared}
            </span>
          ) : (
            !standard &&
            props.sharingEnabled && (
              <button type="button" className={smallButton} disabled={props.sharingBusy} aria-pressed={profile.shared_with_organization} onClick={stop(props.onToggleShare)}>
                {props.sharingBusy ? <Loader2 size={12} className="animate-spin" aria-hidden /> : <Share2 size={12} aria-hidden />}
                {profile.shared_with_organization ? texts.shared : texts.share}
              </button>
            )
          )}
          {!profile.is_default && !profile.is_organization_shared && (
            <button type="button" className={`${smallButton} border-accent-300 text-accent-700 dark:text-accent-200`} onClick={stop(props.onSelect)}>
              {texts.select}
            </button>
          )}
          {!standard && (
            <span className="ml-auto flex items-center">
              {profile.email_address && (
                <span className={iconButton} title={profile.email_address} aria-label={profile.email_address}>
                  <Mail size={14} aria-hidden className={profile.email_address.includes("gmail") ? "text-rose-500" : "text-sky-600"} />
                </span>
              )}
              <button type="button" className={iconButton} title={texts.edit} aria-label={`${texts.edit} ${profile.name}`} onClick={stop(props.onOpen)}>
                <Pencil size={14} aria-hidden />
              </button>
              <button type="button" className={iconButton} title={texts.delete} aria-label={`${texts.delete} ${profile.name}`} onClick={stop(props.onDelete)}>
                <Trash2 size={14} aria-hidden />
              </button>
            </span>
          )}
        </div>
      </div>
    </article>
  );
}
