import * as Dialog from "@radix-ui/react-dialog";
import { Archive, Trophy, X, XCircle } from "lucide-react";
import { useState } from "react";
import { localeForLanguage, useLanguage, useTexts } from "@/core/i18n";
import { displayedProbability, type Deal } from "../dealRecords";
import { stageColors, stageLabels } from "../dealStages";
import { boardTexts } from "../texts";

interface DealSummaryDialogProps {
  deal: Deal | null;
  formatValue: (value: number) => string;
  onClose: () => void;
  onWon: (deal: Deal) => void;
  onLost: (deal: Deal) => void;
  onArchive: (deal: Deal) => void;
}

/** The deal at a glance, with the closing actions; editing lives in the deal panel. */
export function DealSummaryDialog({ deal, formatValue, onClose, onWon, onLost, onArchive }: DealSummaryDialogProps) {
  const texts = useTexts(boardTexts);
  const { language } = useLanguage();
  const [confirmingLost, setConfirmingLost] = useState(false);
  const closed = deal ? deal.stage === "afsluttet" || deal.stage === "tabt" : true;
  const labels = stageLabels[language] ?? stageLabels.da;
  const handleOpenChange = (open: boolean) => {
    if (!open) {
      setConfirmingLost(false);
      onClose();
    }
  };
  return (
    <Dialog.Root open={deal !== null} onOpenChange={handleOpenChange}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/30" />
        <Dialog.Content className="fixed inset-y-0 right-0 z-50 w-[min(28rem,100vw)] overflow-y-auto border-l border-line bg-surface p-6 text-ink shadow-2xl">
          {deal && (
            <>
              <div className="flex items-start gap-3">
                <span className="mt-1 rounded-full px-2 py-0.5 text-xs font-semibold text-white" style={{ backgroundColor: stageColors[deal.stage] }}>
                  {labels[deal.stage]}
                </span>
                <Dialog.Close className="ml-auto rounded p-1 text-ink-muted hover:bg-surface-muted" aria-label={texts.close}>
                  <X className="size-4" aria-hidden="true" />
                </Dialog.Close>
              </div>
              <Dialog.Title className="mt-3 font-display text-xl font-semibold">{deal.title}</Dialog.Title>
              <Dialog.Description className="mt-1 text-sm text-ink-muted">{deal.description ?? ""}</Dialog.Description>
              <dl className="mt-5 grid grid-cols-2 gap-4 text-sm">
                <div className="col-span-2">
                  <dt className="text-xs text-ink-muted">{texts.customer}</dt>
                  <dd>{deal.customer ? `${deal.customer.name || deal.customer.email}${deal.customer.name ? ` · ${deal.customer.email}` : ""}` : "-"}</dd>
                </div>
                <div>
                  <dt className="text-xs text-ink-muted">{texts.value}</dt>
                  <dd className="font-semibold">{deal.value ? formatValue(deal.value) : "-"}</dd>
                </div>
                <div>
                  <dt className="text-xs text-ink-muted">{texts.probability}</dt>
                  <dd className="font-semibold">{Math.round(displayedProbability(deal))}%</dd>
                </div>
                <div>
                  <dt className="text-xs text-ink-muted">{texts.created}</dt>
                  <dd>{deal.createdAt ? new Date(deal.createdAt).toLocaleDateString(localeForLanguage(language), { day: "numeric", month: "short", year: "numeric" }) : "-"}</dd>
                </div>
              </dl>
              {confirmingLost ? (
                <div className="mt-6 rounded-lg border border-line p-3 text-sm" role="alert">
                  <p>{texts.confirmLost}</p>
                  <div className="mt-3 flex justify-end gap-2">
                    <button type="button" className="rounded-lg border border-line px-3 py-1.5 text-sm" onClick={() => setConfirmingLost(false)}>{texts.cancel}</button>
                    <button type="button" autoFocus className="rounded-lg bg-red-600 px-3 py-1.5 text-sm font-semibold text-white" onClick={() => { setConfirmingLost(false); onLost(deal); }}>{texts.yes}</button>
                  </div>
                </div>
              ) : (
                <div className="mt-6 flex flex-wrap gap-2">
                  {!closed && (
                    <>
                      <button type="button" title={texts.markWon} onClick={() => onWon(deal)} className="flex items-center gap-1.5 rounded-lg bg-emerald-600 px-3 py-2 text-sm font-semibold text-white hover:bg-emerald-700">
                        <Trophy className="size-4" aria-hidden="true" />{texts.markWon}
                      </button>
                      <button type="button" title={texts.markLost} onClick={() => setConfirmingLost(true)} className="flex items-center gap-1.5 rounded-lg border border-line px-3 py-2 text-sm font-medium hover:bg-surface-muted">
                        <XCircle className="size-4" aria-hidden="true" />{texts.markLost}
                      </button>
                    </>
                  )}
                  {!deal.archivedAt && (
                    <button type="button" title={texts.archiveDeal} onClick={() => onArchive(deal)} className="flex items-center gap-1.5 rounded-lg border border-line px-3 py-2 text-sm font-medium hover:bg-surface-muted">
                      <Archive className="size-4" aria-hidden="true" />{texts.archiveDeal}
                    </button>
                  )}
                </div>
              )}
            </>
          )}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
