import { BarChart3, FileText, HelpCircle, Library, Mail, PenLine, Search, Sparkles } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import { Link, useSearchParams } from "react-router-dom";
import { useApiQuery, useQueryClient } from "@/core/data";
import { useTexts } from "@/core/i18n";
import {
  createFAQTemplate, deleteFAQTemplate, deleteKnowledgeDocument, getFAQTemplates, getKnowledgeDocuments, getOrganization,
  updateFAQTemplate, updateKnowledgeDocumentEnabled, updateKnowledgeDocumentSharing, type FaqTemplate, type KnowledgeDocument,
} from "./api";
import { DocumentCard } from "./documents/DocumentCard";
import { DocumentDetailDialog } from "./documents/DocumentDetailDialog";
import { OverviewCounters } from "./documents/OverviewCounters";
import { SearchTester } from "./documents/SearchTester";
import { FaqDeleteDialog, FaqFormDialog } from "./faq/FaqDialogs";
import { FaqTemplateCard } from "./faq/FaqTemplateCard";
import { filterDocuments, filterFaqs, knowledgeCounters } from "./knowledgeRules";
import { MailboxImportDialog } from "./mailbox/MailboxImportDialog";
import { knowledgeKeys } from "./queryKeys";
import { knowledgeDanish, knowledgeTexts } from "./texts";
import { inputClass, LoadingLine, PageHeader, Section, secondaryButton } from "./ui";
import { DropZone } from "./upload/DropZone";
import { UploadDialog } from "./upload/UploadDialog";
import { useUploads } from "./upload/useUploads";

type Tab = "faqs" | "documents";
type FaqDialog = { kind: "create" } | { kind: "edit"; template: FaqTemplate } | null;

/** A failed list load shows an empty list: the page stays usable. */
const emptyOnFailure = <T,>(load: Promise<T[]>) =>
  load.catch((error: unknown) => {
    if (error instanceof DOMException && error.name === "AbortError") throw error;
    console.warn("[Knowledge] list:", error);
    return [] as T[];
  });

/** The knowledge center at "/knowledge": overview, adding knowledge, the search tester and the lists. */
export function KnowledgeScreen() {
  const texts = useTexts(knowledgeTexts);
  const client = useQueryClient();
  const documents = useApiQuery({ queryKey: knowledgeKeys.documents, queryFn: (signal) => emptyOnFailure(getKnowledgeDocuments(signal)) });
  const templates = useApiQuery({ queryKey: knowledgeKeys.faqTemplates, queryFn: (signal) => emptyOnFailure(getFAQTemplates(signal)) });
  const organization = useApiQuery({
    queryKey: knowledgeKeys.organization,
    queryFn: (signal) => getOrganization(signal),
    onError: (error) => console.warn("[Knowledge] organisation:", error),
  });
  // Other screens link here with a tab ("?tab=documents") or a document to show ("?doc=<id>").
  const [params, setParams] = useSearchParams();
  const wantedDocument = params.get("doc");
  const [tab, setTab] = useState<Tab>(params.get("tab") === "documents" || wantedDocument ? "documents" : "faqs");
  const [search, setSearch] = useState("");
  const [testerOpen, setTesterOpen] = useState(false);
  const [detail, setDetail] = useState<KnowledgeDocument | null>(null);
  const [faqDialog, setFaqDialog] = useState<FaqDialog>(null);
  const [deleting, setDeleting] = useState<FaqTemplate | null>(null);
  const [importOpen, setImportOpen] = useState(false);
  const [sharing, setSharing] = useState<ReadonlySet<string>>(new Set());

  const reloadLists = () => {
    void client.invalidateQueries({ queryKey: knowledgeKeys.documents });
    void client.invalidateQueries({ queryKey: knowledgeKeys.faqTemplates });
  };
  const uploads = useUploads(reloadLists);

  const allDocuments = useMemo(() => documents.data ?? [], [documents.data]);
  const linked = wantedDocument ? allDocuments.find((document) => document.id === wantedDocument) : undefined;
  useEffect(() => {
    if (!linked) return;
    setDetail(linked);
    setParams((current) => {
      const next = new URLSearchParams(current);
      next.delete("doc");
      return next;
    }, { replace: true });
  }, [linked, setParams]);
  const allTemplates = useMemo(() => templates.data ?? [], [templates.data]);
  const shownDocuments = useMemo(() => filterDocuments(allDocuments, search), [allDocuments, search]);
  const shownTemplates = useMemo(() => filterFaqs(allTemplates, search), [allTemplates, search]);
  const counters = knowledgeCounters(allTemplates, allDocuments);
  const organizationId = organization.data?.id ?? null;
  const loading = (documents.loading && !documents.data) || (templates.loading && !templates.data);

  const replaceDocument = (id: string, change: (document: KnowledgeDocument) => KnowledgeDocument) =>
    documents.setData((current) => current?.map((entry) => (entry.id === id ? change(entry) : entry)));
  const replaceTemplate = (id: string, change: (template: FaqTemplate) => FaqTemplate) =>
    templates.setData((current) => current?.map((entry) => (entry.id === id ? change(entry) : entry)));
  const withSharing = async (id: string, work: () => Promise<void>) => {
    setSharing((current) => new Set(current).add(id));
    try {
      await work();
    } catch (error) {
      console.warn("[Knowledge] Sharing failed:", error);
    } finally {
      setSharing((current) => {
        const next = new Set(current);
        next.delete(id);
        return next;
      });
    }
  };

  const handleDocumentShare = (document: KnowledgeDocument) =>
    void withSharing(document.id, async () => {
      await updateKnowledgeDocumentSharing(document.id, !document.sharedWithOrganization);
      replaceDocument(document.id, (entry) => ({ ...entry, sharedWithOrganization: !document.sharedWithOrganization }));
    });
  const handleDocumentEnabled = async (document: KnowledgeDocument) => {
    try {
      await updateKnowledgeDocumentEnabled(document.id, !document.enabled);
      replaceDocument(document.id, (entry) => ({ ...entry, enabled: !document.enabled }));
    } catch (error) {
      console.warn("[Knowledge] Enable failed:", error);
    }
  };
  const handleDocumentDelete = (document: KnowledgeDocument) => {
    // Gone from the list at once, whatever the service answers.
    documents.setData((current) => current?.filter((entry) => entry.id !== document.id));
    deleteKnowledgeDocument(document.id).catch((error: unknown) => console.warn("[Knowledge] Delete failed:", error));
  };

  const handleTemplateShare = (template: FaqTemplate) =>
    void withSharing(template.id, async () => {
      const organizationIdNext = template.organizationId ? null : organizationId;
      const changed = await updateFAQTemplate(template.id, { organization_id: organizationIdNext });
      replaceTemplate(template.id, (entry) => changed ?? { ...entry, organizationId: organizationIdNext });
    });
  const handleTemplateEnabled = (template: FaqTemplate) => {
    replaceTemplate(template.id, (entry) => ({ ...entry, enabled: !template.enabled }));
    updateFAQTemplate(template.id, { enabled: !template.enabled }).catch((error: unknown) => console.warn("[Knowledge] FAQ enable failed:", error));
  };
  const handleTemplateDelete = (confirmed: boolean) => {
    const template = deleting;
    setDeleting(null);
    if (!confirmed || !template) return;
    deleteFAQTemplate(template.id)
      .then(() => templates.setData((current) => current?.filter((entry) => entry.id !== template.id)))
      .catch((error: unknown) => console.warn("[Knowledge] FAQ delete failed:", error));
  };
  const handleFaqSubmit = async (fields: Parameters<typeof createFAQTemplate>[0]) => {
    if (faqDialog?.kind === "edit") {
      const template = faqDialog.template;
      const changed = await updateFAQTemplate(template.id, { ...fields, enabled: template.enabled });
      replaceTemplate(template.id, (entry) => changed ?? { ...entry, question: fields.question, answerTemplate: fields.answer_template, category: fields.category, keywords: fields.keywords });
      return;
    }
    const created = await createFAQTemplate(fields);
    templates.setData((current) => [created, ...(current ?? [])]);
  };

  const tabButton = (value: Tab, label: string, count: number) => (
    <button type="button" role="tab" aria-selected={tab === value} onClick={() => setTab(value)}
      className={`rounded-lg px-3 py-1.5 text-sm font-medium transition-colors duration-150 ${tab === value ? "bg-accent-600 text-white" : "text-ink-muted hover:bg-surface-muted"}`}>
      {label} ({count})
    </button>
  );

  return (
    <div className="h-full overflow-y-auto text-ink">
      <div className="mx-auto flex max-w-6xl flex-col gap-5 px-6 py-6">
        <PageHeader title={texts.title} subtitle={texts.subtitle}
          actions={
            <Link to="/knowledge-activity" className={secondaryButton}><BarChart3 className="size-4" aria-hidden="true" />{texts.activityTitle}</Link>
          } />

        <Section icon={Sparkles} title={knowledgeDanish.overview} hint={knowledgeDanish.overviewHint} labelledBy="knowledge-overview">
          <OverviewCounters counters={counters} labels={{ faqs: texts.faqCount, documents: texts.docCount, searches: texts.searchCount }} />
        </Section>

        <Section icon={FileText} title={knowledgeDanish.addKnowledge} hint={knowledgeDanish.addKnowledgeHint} labelledBy="knowledge-add">
          <DropZone title={knowledgeDanish.dropFiles} types={knowledgeDanish.dropTypes} buttonLabel={knowledgeDanish.uploadFiles} onFiles={uploads.start} />
          <div className="mt-3 flex flex-wrap gap-2">
            <button type="button" className={secondaryButton} onClick={() => setImportOpen(true)}><Mail className="size-4" aria-hidden="true" />{knowledgeDanish.syncFromMailbox}</button>
            <button type="button" className={secondaryButton} onClick={() => setFaqDialog({ kind: "create" })}><PenLine className="size-4" aria-hidden="true" />{knowledgeDanish.addManually}</button>
          </div>
        </Section>

        <Section icon={Search} title={knowledgeDanish.searchAndTest} hint={knowledgeDanish.searchAndTestHint} labelledBy="knowledge-search"
          actions={<button type="button" className={secondaryButton} aria-expanded={testerOpen} onClick={() => setTesterOpen((open) => !open)}>{texts.testSearch}</button>}>
          <input type="search" className={inputClass} value={search} onChange={(event) => setSearch(event.target.value)} placeholder={texts.searchPlaceholder} aria-label={texts.searchPlaceholder} />
          {testerOpen && <div className="mt-4 border-t border-line pt-4"><SearchTester /></div>}
        </Section>

        <Section icon={Library} title={knowledgeDanish.yourKnowledge} hint={knowledgeDanish.yourKnowledgeHint} labelledBy="knowledge-lists">
          <div role="tablist" className="mb-4 flex gap-1">
            {tabButton("faqs", texts.faqsTab, shownTemplates.length)}
            {tabButton("documents", texts.documentsTab, shownDocuments.length)}
          </div>
          {loading ? <LoadingLine label={texts.loading} /> : tab === "faqs" ? (
            shownTemplates.length === 0 ? <EmptyList icon={HelpCircle} label={texts.noFaqs} /> : (
              <ul role="tabpanel" aria-label={texts.faqsTab} className="grid grid-cols-1 gap-3 md:grid-cols-2">
                {shownTemplates.map((template) => (
                  <FaqTemplateCard key={template.id} template={template} texts={texts} canShare={organizationId !== null} sharing={sharing.has(template.id)}
                    onEdit={() => setFaqDialog({ kind: "edit", template })} onToggleShare={() => handleTemplateShare(template)}
                    onToggleEnabled={() => handleTemplateEnabled(template)} onDelete={() => setDeleting(template)} />
                ))}
              </ul>
            )
          ) : shownDocuments.length === 0 ? <EmptyList icon={FileText} label={texts.noDocuments} /> : (
            <ul role="tabpanel" aria-label={texts.documentsTab} className="grid grid-cols-1 gap-3 sm:grid-cols-2 lg:grid-cols-3">
              {shownDocuments.map((document) => (
                <DocumentCard key={document.id} document={document} texts={texts} canShare={organizationId !== null} sharing={sharing.has(document.id)}
                  onOpen={() => setDetail(document)} onToggleShare={() => handleDocumentShare(document)}
                  onToggleEnabled={() => void handleDocumentEnabled(document)} onDelete={() => handleDocumentDelete(document)} />
              ))}
            </ul>
          )}
        </Section>
      </div>

      {uploads.pollers}
      <UploadDialog run={uploads.shown} texts={texts} onClose={uploads.closeDialog} />
      <DocumentDetailDialog document={detail} texts={texts} onClose={() => setDetail(null)} />
      {faqDialog && (
        <FaqFormDialog key={faqDialog.kind === "edit" ? faqDialog.template.id : "new"} editing={faqDialog.kind === "edit" ? faqDialog.template : null} open
          onOpenChange={(open) => !open && setFaqDialog(null)} onSubmit={handleFaqSubmit} />
      )}
      <FaqDeleteDialog template={deleting} onAnswer={handleTemplateDelete} />
      <MailboxImportDialog open={importOpen} onOpenChange={setImportOpen} onImported={reloadLists} />
    </div>
  );
}

function EmptyList({ icon: Icon, label }: { icon: typeof FileText; label: string }) {
  return (
    <div className="flex flex-col items-center gap-2 rounded-xl border border-dashed border-line py-10 text-sm text-ink-muted">
      <Icon className="size-7" aria-hidden="true" />{label}
    </div>
  );
}
