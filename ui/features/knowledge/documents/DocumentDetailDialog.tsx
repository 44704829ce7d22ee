import { AlertCircle, Loader2 } from "lucide-react";
import { useApiQuery } from "@/core/data";
import { localeForLanguage, useLanguage, type Texts } from "@/core/i18n";
import { getKnowledgeDocument, type KnowledgeDocument } from "../api";
import { formatDate, formatFileSize } from "../knowledgeRules";
import { knowledgeKeys } from "../queryKeys";
import type { knowledgeTexts } from "../texts";
import { KnowledgeDialog } from "../ui";

type KnowledgeTexts = Texts<(typeof knowledgeTexts)["da"]>;

/** Shows the card's data at once and the full record (summary, first content) when it arrives. */
export function DocumentDetailDialog({ document, texts, onClose }: { document: KnowledgeDocument | null; texts: KnowledgeTexts; onClose: () => void }) {
  const { language } = useLanguage();
  const locale = localeForLanguage(language);
  const detail = useApiQuery({
    queryKey: knowledgeKeys.document(document?.id ?? null),
    queryFn: (signal) => getKnowledgeDocument(document?.id ?? "", true, signal),
    enabled: document !== null,
    onError: (error) => console.warn("[Knowledge] Document details:", error),
  });
  if (!document) return null;
  const shown = detail.data?.id === document.id ? { ...document, ...detail.data } : document;
  const failed = detail.error !== undefined && !detail.loading;
  const sharing = shown.isOrganizationShared
    ? (shown.sharedByName ? `${texts.from} ${shown.sharedByName}` : texts.fromColleague)
    : shown.sharedWithOrganization ? texts.shared : texts.documentNotShared;
  const rows: [string, string][] = [
    [texts.documentStatus, `${shown.processingStatus ?? "-"} • ${shown.enabled ? texts.documentEnabledLabel : texts.documentDisabledLabel}`],
    [texts.documentType, shown.fileType ?? "file"],
    [texts.documentSize, shown.fileSizeBytes === null ? "-" : formatFileSize(shown.fileSizeBytes)],
    [texts.documentChunks, String(shown.chunkCount)],
    [texts.documentUsage, String(shown.usageCount)],
    [texts.documentSharing, sharing],
    [texts.documentCreated, formatDate(shown.createdAt, locale) ?? ""],
    [texts.documentUpdated, formatDate(shown.updatedAt, locale) ?? ""],
  ];
  return (
    <KnowledgeDialog open title={`${texts.documentDetailTitle}: ${shown.filename}`} description={texts.documentDetailSubtitle} onOpenChange={(open) => !open && onClose()} closeLabel={texts.close} wide>
      {failed && <p role="alert" className="mb-3 rounded-xl bg-red-50 p-3 text-sm text-red-800 dark:bg-red-500/10 dark:text-red-200">{texts.documentLoadError}</p>}
      {detail.loading && !detail.data && (
        <p role="status" className="mb-3 flex items-center gap-2 text-sm text-ink-muted"><Loader2 className="size-4 animate-spin" aria-hidden="true" />{texts.loading}</p>
      )}
      <dl className="grid grid-cols-2 gap-x-6 gap-y-2 text-sm">
        {rows.map(([label, value]) => (
          <div key={label} className="flex flex-col">
            <dt className="text-xs text-ink-muted">{label}</dt>
            <dd className="font-medium">{value}</dd>
          </div>
        ))}
      </dl>
      {shown.processingError && (
        <div className="mt-4 flex gap-2 rounded-xl bg-red-50 p-3 text-sm text-red-800 dark:bg-red-500/10 dark:text-red-200">
          <AlertCircle className="mt-0.5 size-4 shrink-0" aria-hidden="true" />
          <div><p className="font-semibold">{texts.documentProcessingError}</p><p>{shown.processingError}</p></div>
        </div>
      )}
      <h3 className="mt-5 text-sm font-semibold">{texts.documentSummary}</h3>
      <p className="mt-1 text-sm whitespace-pre-wrap text-ink-muted">{shown.documentSummary ?? texts.documentNoSummary}</p>
      <h3 className="mt-4 text-sm font-semibold">{texts.documentSnippet}</h3>
      <p className="mt-1 max-h-48 overflow-y-auto rounded-xl bg-surface-muted p-3 text-sm whitespace-pre-wrap">{shown.snippet ?? texts.documentNoSnippet}</p>
    </KnowledgeDialog>
  );
}
