import { CardActions } from "../CardActions";
import type { KeyboardEvent } from "react";
import type { Texts } from "@/core/i18n";
import type { FaqTemplate } from "../api";
import { ColleagueBadge } from "../documents/DocumentCard";
import { isOwnTemplate } from "../knowledgeRules";
import type { knowledgeTexts } from "../texts";
import { pillClass } from "../ui";

type KnowledgeTexts = Texts<(typeof knowledgeTexts)["da"]>;

interface FaqTemplateCardProps {
  template: FaqTemplate;
  texts: KnowledgeTexts;
  canShare: boolean;
  sharing: boolean;
  onEdit: () => void;
  onToggleShare: () => void;
  onToggleEnabled: () => void;
  onDelete: () => void;
}

const KEYWORDS_SHOWN = 3;

export function FaqTemplateCard({ template, texts, canShare, sharing, onEdit, onToggleShare, onToggleEnabled, onDelete }: FaqTemplateCardProps) {
  const handleKey = (event: KeyboardEvent) => {
    if (event.target === event.currentTarget && (event.key === "Enter" || event.key === " ")) {
      event.preventDefault();
      onEdit();
    }
  };
  const hidden = template.keywords.length - KEYWORDS_SHOWN;
  const own = isOwnTemplate(template);
  return (
    <li role="button" tabIndex={0} aria-label={template.question} onClick={onEdit} onKeyDown={handleKey} data-faq-id={template.id}
      className={`flex cursor-pointer flex-col gap-2 rounded-xl border border-line bg-surface p-4 transition-shadow duration-150 hover:shadow-md focus-visible:outline-2 focus-visible:outline-accent-500 ${template.enabled ? "" : "opacity-50"}`}>
      <div className="flex flex-wrap items-center gap-1.5">
        {template.category && <span className={`${pillClass} bg-accent-50 text-accent-700 dark:bg-accent-500/15 dark:text-accent-200`}>{template.category}</span>}
        <span className="text-xs text-ink-muted">{template.usageCount} {texts.usageCount}</span>
        {template.organizationId && own && <span className={`${pillClass} bg-emerald-100 text-emerald-800 dark:bg-emerald-500/15 dark:text-emerald-200`}>{texts.shared}</span>}
        {template.isOrganizationShared && <ColleagueBadge name={template.sharedByName} texts={texts} />}
        <CardActions texts={texts} enabled={template.enabled} onToggleEnabled={onToggleEnabled} onEdit={onEdit} onDelete={onDelete}
          share={canShare && own ? { shared: Boolean(template.organizationId), busy: sharing, onToggle: onToggleShare } : undefined} />
      </div>
      <p className="font-medium">{template.question}</p>
      <p className="line-clamp-3 text-sm text-ink-muted">{template.answerTemplate}</p>
      {template.keywords.length > 0 && (
        <div className="flex flex-wrap gap-1">
          {template.keywords.slice(0, KEYWORDS_SHOWN).map((keyword, index) => (
            <span key={`${index}-${keyword}`} className={`${pillClass} bg-surface-muted text-ink-muted`}>{keyword}</span>
          ))}
          {hidden > 0 && <span className={`${pillClass} bg-surface-muted text-ink-muted`}>+{hidden}</span>}
        </div>
      )}
      <p className="mt-auto border-t border-line pt-2 text-xs text-ink-muted">{template.usageCount} {texts.usageCount}</p>
    </li>
  );
}
