import { ComposerSuggestions } from "../composer/ComposerSuggestions";
import { ReplyLanguageMenu } from "../composer/ReplyLanguageMenu";
import type { ComposerTextSet } from "../composer/texts";
import { chipToneClasses } from "../detail/actionBar/actionBarModel";
import { originalPreview, originalText, usedTools, type ReviewEntry } from "./reviewModel";
import type { ReviewTextSet } from "./texts";
import type { DraftReview } from "./useDraftReview";
import type { ReviewTools } from "./useReviewTools";

interface ReviewSidebarProps {
  entry: ReviewEntry;
  review: DraftReview;
  tools: ReviewTools;
  showCrm: boolean;
  languageMenuOpen: boolean;
  onLanguageMenuOpen: (open: boolean) => void;
  onPickContext: () => void;
  texts: ReviewTextSet;
  composerTexts: ComposerTextSet;
}

function Field({ label, children }: { label: string; children: React.ReactNode }) {
  return (
    <div className="flex flex-col gap-1">
      <h4 className="text-[11px] font-semibold tracking-wide text-ink-muted uppercase">{label}</h4>
      {children}
    </div>
  );
}

/** The e-mail beside its draft: sender, subject, the tools used, other replies and the original. */
export function ReviewSidebar({ entry, review, tools, showCrm, languageMenuOpen, onLanguageMenuOpen, onPickContext, texts, composerTexts }: ReviewSidebarProps) {
  const used = usedTools(entry);
  const original = originalPreview(originalText(entry.email));
  return (
    <aside className="flex min-h-0 flex-col gap-4 overflow-y-auto border-r border-line p-5 w-80 shrink-0">
      <Field label={texts.from}>
        <p className="truncate text-sm text-ink" title={entry.email.from_email}>
          {entry.email.from_name ? <span className="font-medium">{entry.email.from_name} </span> : null}
          <span className="text-ink-muted">{entry.email.from_email}</span>
        </p>
      </Field>
      <Field label={texts.subject}>
        <p className="text-sm font-medium text-ink">{entry.email.subject || texts.noSubject}</p>
      </Field>
      <Field label={texts.action}>
        <div className="flex flex-wrap gap-1.5" data-testid="review-tools">
          {used.length > 0 ? (
            used.map((tool) => (
              <span key={tool} title={texts.tools[tool]} className={`rounded-full border px-2.5 py-0.5 text-xs font-semibold ${chipToneClasses[tool]}`}>
                {texts.tools[tool]}
              </span>
            ))
          ) : (
            <span className={`rounded-full border px-2.5 py-0.5 text-xs font-semibold ${chipToneClasses.neutral}`}>{entry.action}</span>
          )}
        </div>
      </Field>
      <Field label={composerTexts.languageForReplies}>
        <div>
          <ReplyLanguageMenu
            replyLanguage={review.replyLanguage}
            open={languageMenuOpen}
            onOpenChange={onLanguageMenuOpen}
            onChoose={review.chooseReplyLanguage}
            showName
            texts={composerTexts}
          />
        </div>
      </Field>
      {review.status === undefined && (
        <ComposerSuggestions
          composer={{ generating: review.generating, choices: review.choices, runGeneration: review.generate }}
          sources={tools}
          showCrm={showCrm}
          contextCount={review.contextEmails.length}
          openList={review.openList}
          onOpenList={review.setOpenList}
          onPickContext={onPickContext}
          contextLabel={review.contextEmails.length > 0 ? `${composerTexts.context} (${review.contextEmails.length})` : composerTexts.context}
          texts={composerTexts}
        />
      )}
      <Field label={texts.originalEmail}>
        <pre className="rounded-lg bg-surface-muted p-3 font-sans text-xs leading-relaxed whitespace-pre-wrap text-ink dark:bg-white/5" data-testid="review-original">
          {original.text}
          {original.more && "\n..."}
        </pre>
      </Field>
    </aside>
  );
}
