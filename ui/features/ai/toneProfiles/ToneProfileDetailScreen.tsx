import { AlertCircle, ArrowLeft } from "lucide-react";
import type { ReactNode } from "react";
import { useNavigate, useParams } from "react-router-dom";
import { useApiQuery } from "@/core/data";
import { localeForLanguage, useLanguage, useTexts } from "@/core/i18n";
import { getToneProfile } from "../api";
import { aiKeys } from "../queryKeys";
import { toneProfileTexts } from "../texts";
import { FormalitySlider } from "./ProfileCard";

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="flex flex-col gap-1">
      <dt className="text-xs font-semibold text-ink-muted">{label}</dt>
      <dd className="text-sm whitespace-pre-wrap text-ink">{children}</dd>
    </div>
  );
}

/** "/tone-profiles/:id": one writing style, read-only until its editor arrives. */
export function ToneProfileDetailScreen() {
  const { id = "" } = useParams();
  const texts = useTexts(toneProfileTexts);
  const { language } = useLanguage();
  const navigate = useNavigate();
  const query = useApiQuery({ queryKey: aiKeys.toneProfile(id), queryFn: (signal) => getToneProfile(id, signal) });
  const profile = query.data?.id === id ? query.data : undefined;
  const markers = profile?.personality_markers;
  const created = profile ? Date.parse(profile.created_at) : Number.NaN;

  return (
    <main className="min-h-full bg-surface-muted/50 px-8 py-8 text-ink dark:bg-surface">
      <div className="mx-auto flex max-w-3xl flex-col gap-6">
        <button type="button" onClick={() => navigate("/tone-profiles")} className="inline-flex w-fit items-center gap-1.5 rounded-lg px-2 py-1.5 text-sm text-ink-muted hover:bg-surface-muted hover:text-ink">
          <ArrowLeft size={16} aria-hidden />
          {texts.back}
        </button>
        {query.error !== undefined && !profile ? (
          <p role="alert" className="flex items-center gap-2 rounded-xl border border-red-200 bg-red-50 px-4 py-3 text-sm text-red-700 dark:border-red-400/30 dark:bg-red-500/10 dark:text-red-300">
            <AlertCircle size={16} aria-hidden />
            {query.error instanceof Error && query.error.message ? query.error.message : texts.notFound}
          </p>
        ) : !profile ? (
          <p role="status" className="text-sm text-ink-muted">{texts.loading}</p>
        ) : (
          <article className="flex flex-col gap-6 rounded-2xl border border-line bg-surface p-6 shadow-sm">
            <header className="flex flex-col gap-2">
              <div className="flex flex-wrap gap-1.5">
                {profile.is_default && <span className="rounded-full bg-emerald-100 px-2 py-0.5 text-[11px] font-semibold text-emerald-800 dark:bg-emerald-500/20 dark:text-emerald-200">{texts.active}</span>}
                {profile.is_global && <span className="rounded-full bg-accent-50 px-2 py-0.5 text-[11px] font-semibold text-accent-700 dark:bg-accent-500/15 dark:text-accent-200">{texts.standardBadge}</span>}
              </div>
              <h1 className="font-display text-2xl font-semibold tracking-tight">{profile.name}</h1>
              <p className="flex flex-wrap gap-x-3 text-xs text-ink-muted">
                {profile.language && <span>{texts.language}: {profile.language.toUpperCase()}</span>}
                {profile.email_address && <span>{texts.mailbox}: {profile.email_address}</span>}
                {profile.emails_analyzed > 0 && <span>{profile.emails_analyzed} {texts.emails}</span>}
                {!Number.isNaN(created) && (
                  <span>{texts.trained}: {new Intl.DateTimeFormat(localeForLanguage(language), { day: "numeric", month: "short", year: "numeric" }).format(created)}</span>
                )}
              </p>
              <p className="text-xs text-ink-muted italic">{texts.readOnlyNote}</p>
            </header>
            <div className="max-w-sm">
              <FormalitySlider descriptors={profile.style_descriptors} texts={texts} />
            </div>
            <dl className="grid gap-4 sm:grid-cols-2">
              {profile.style_descriptors.length > 0 && <Field label={texts.descriptors}>{profile.style_descriptors.join(", ")}</Field>}
              {profile.preferred_opening && <Field label={texts.opening}>{profile.preferred_opening}</Field>}
              {profile.preferred_closing && <Field label={texts.closing}>{profile.preferred_closing}</Field>}
              {profile.email_signature && <Field label={texts.signature}>{profile.email_signature}</Field>}
              {profile.banned_phrases.length > 0 && <Field label={texts.bannedPhrases}>{profile.banned_phrases.join(", ")}</Field>}
              {markers && (
                <Field label={`${texts.formality} · ${texts.warmth} · ${texts.directness}`}>
                  {`${markers.formality_level ?? 5} · ${markers.warmth_level ?? 5} · ${markers.directness_level ?? 5}`}
                  {markers.emoji_usage && ` · ${texts.emojiUsage}: ${markers.emoji_usage}`}
                </Field>
              )}
            </dl>
            {(profile.example_emails?.length ?? 0) > 0 && (
              <section className="flex flex-col gap-2">
                <h2 className="text-xs font-semibold text-ink-muted">{texts.examples}</h2>
                {profile.example_emails?.map((example, index) => (
                  <div key={index} className="rounded-xl border border-line bg-surface-muted/50 p-3 text-sm dark:bg-white/5">
                    {example.subject && <p className="font-semibold">{example.subject}</p>}
                    <p className="whitespace-pre-wrap text-ink-muted">{example.body}</p>
                  </div>
                ))}
              </section>
            )}
          </article>
        )}
      </div>
    </main>
  );
}
