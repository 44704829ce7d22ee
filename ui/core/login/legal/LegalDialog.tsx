import * as Dialog from "@radix-ui/react-dialog";
import { X } from "lucide-react";
import { commonTexts, useLanguage, useTexts } from "@/core/i18n";
import { loginTexts } from "../texts";
import type { LegalDocumentKind, LegalSection, LegalSubsection } from "./legalDocument";
import { legalDocumentFor } from "./legalDocuments";

interface LegalDialogProps {
  kind: LegalDocumentKind | null;
  onClose: () => void;
}

function BulletList({ items }: { items?: string[] }) {
  if (!items?.length) return null;
  return (
    <ul className="mt-2 list-disc space-y-1 pl-5 marker:text-accent-500">
      {items.map((item) => (
        <li key={item}>{item}</li>
      ))}
    </ul>
  );
}

function Subsection({ subsection }: { subsection: LegalSubsection }) {
  return (
    <div className="mt-3 border-l-2 border-accent-200 pl-3 dark:border-accent-500/40">
      <h4 className="font-medium text-ink">{subsection.title}</h4>
      <p className="mt-1">{subsection.content}</p>
      <BulletList items={subsection.list} />
    </div>
  );
}

function Section({ section }: { section: LegalSection }) {
  return (
    <section className="mt-6">
      <h3 className="font-display text-base font-semibold text-ink">{section.title}</h3>
      <p className="mt-1.5">{section.content}</p>
      <BulletList items={section.list} />
      {section.subsections?.map((subsection) => <Subsection key={subsection.title} subsection={subsection} />)}
    </section>
  );
}

/** Terms of service or privacy policy over the sign-in screen; Escape and the backdrop close it. */
export function LegalDialog({ kind, onClose }: LegalDialogProps) {
  const { language } = useLanguage();
  const texts = useTexts(loginTexts);
  const common = useTexts(commonTexts);
  const legalDocument = kind ? legalDocumentFor(kind, language) : null;

  return (
    <Dialog.Root open={legalDocument !== null} onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/50 backdrop-blur-sm" />
        {legalDocument && (
          <Dialog.Content
            aria-describedby={undefined}
            className="fixed top-1/2 left-1/2 z-50 flex max-h-[85vh] w-[min(42rem,calc(100vw-2rem))] -translate-x-1/2 -translate-y-1/2 flex-col rounded-2xl border border-line bg-surface text-ink shadow-2xl"
          >
            <header className="flex items-center justify-between gap-4 border-b border-line px-6 py-4">
              <Dialog.Title className="font-display text-lg font-semibold">{legalDocument.title}</Dialog.Title>
              <Dialog.Close
                aria-label={common.close}
                className="inline-flex size-8 items-center justify-center rounded-md text-ink-muted hover:bg-surface-muted hover:text-ink"
              >
                <X className="size-4" aria-hidden="true" />
              </Dialog.Close>
            </header>
            <div className="flex-1 overflow-y-auto px-6 py-5 text-sm leading-relaxed text-ink-muted">
              <p className="text-xs tracking-wide uppercase">
                {texts.legalUpdated}: {legalDocument.lastUpdated}
              </p>
              <p className="mt-3 text-ink">{legalDocument.intro}</p>
              {legalDocument.sections.map((section) => (
                <Section key={section.title} section={section} />
              ))}
            </div>
            <footer className="flex justify-end border-t border-line px-6 py-3">
              <Dialog.Close className="rounded-lg bg-accent-600 px-4 py-2 text-sm font-medium text-white hover:bg-accent-700">
                {common.close}
              </Dialog.Close>
            </footer>
          </Dialog.Content>
        )}
      </Dialog.Portal>
    </Dialog.Root>
  );
}
