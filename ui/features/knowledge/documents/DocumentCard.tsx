import { Users } from "lucide-react";
import { CardActions } from "../CardActions";
import type { KeyboardEvent } from "react";
import type { Texts } from "@/core/i18n";
import type { KnowledgeDocument } from "../api";
import { isOwnDocument } from "../knowledgeRules";
import type { knowledgeTexts } from "../texts";
import { pillClass } from "../ui";

type KnowledgeTexts = Texts<(typeof knowledgeTexts)["da"]>;

interface DocumentCardProps {
  document: KnowledgeDocument;
  texts: KnowledgeTexts;
  canShare: boolean;
  sharing: boolean;
  onOpen: () => void;
  onToggleShare: () => void;
  onToggleEnabled: () => void;
  onDelete: () => void;
}

export function ColleagueBadge({ name, texts }: { name: string | null; texts: KnowledgeTexts }) {
  return (
    <span title={`${texts.sharedBy} ${name ?? ""}`.trim()} className={`${pillClass} bg-sky-100 text-sky-800 dark:bg-sky-500/15 dark:text-sky-200`}>
      <Users className="size-3" aria-hidden="true" />{name ? `${texts.from} ${name}` : texts.fromColleague}
    </span>
  );
}

export function DocumentCard({ document, texts, canShare, sharing, onOpen, onToggleShare, onToggleEnabled, onDelete }: DocumentCardProps) {
  const handleKey = (event: KeyboardEvent) => {
    if (event.target !== event.currentTarget) return;
    if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      onOpen();
    }
  };
  return (
    <li role="button" tabIndex={0} aria-label={document.filename} onClick={onOpen} onKeyDown={handleKey} data-document-id={document.id}
      className={`group flex cursor-pointer flex-col gap-2 rounded-xl border border-line bg-surface p-4 text-left transition-shadow duration-150 hover:shadow-md focus-visible:outline-2 focus-visible:outline-accent-500 ${document.enabled ? "" : "opacity-50"}`}>
      <div className="flex flex-wrap items-center gap-1.5">
        <span className={`${pillClass} bg-surface-muted uppercase text-ink-muted`}>{document.fileType ?? "file"}</span>
        {document.sharedWithOrganization && !document.isOrganizationShared && (
          <span className={`${pillClass} bg-emerald-100 text-emerald-800 dark:bg-emerald-500/15 dark:text-emerald-200`}>{texts.shared}</span>
        )}
        {document.isOrganizationShared && <ColleagueBadge name={document.sharedByName} texts={texts} />}
        <CardActions texts={texts} enabled={document.enabled} onToggleEnabled={onToggleEnabled} onDelete={onDelete}
          share={canShare && isOwnDocument(document) ? { shared: document.sharedWithOrganization, busy: sharing, onToggle: onToggleShare } : undefined} />
      </div>
      <p className="truncate font-medium">{document.filename}</p>
      <p className="text-xs text-ink-muted">{document.chunkCount} {texts.chunks}</p>
    </li>
  );
}
