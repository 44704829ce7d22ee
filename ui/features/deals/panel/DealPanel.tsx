import * as Dialog from "@radix-ui/react-dialog";
import * as Switch from "@radix-ui/react-switch";
import { Archive, Trash2, Trophy, X, XCircle } from "lucide-react";
import { useState } from "react";
import { useNavigate } from "react-router-dom";
import { ApiError } from "@/core/api";
import { useApiQuery } from "@/core/data";
import { localeForLanguage, useLanguage, useTexts } from "@/core/i18n";
import { useToast } from "@/frame/toast";
import { archiveDeal, deleteDeal, getMyOrganization, updateDeal, updateDealStage, type DealChanges } from "../api";
import type { Deal } from "../dealRecords";
import { dealStages, stageColors, stageLabels, type DealStage } from "../dealStages";
import { dealKeys } from "../queryKeys";
import { avatarLetter } from "./dealPanelRules";
import { DealActivitySection } from "./DealActivitySection";
import { DealEmailsSection } from "./DealEmailsSection";
import { DealIntelligenceWidget } from "./DealIntelligenceWidget";
import { DescriptionField, FigureFields, TitleField, useDealBuffer } from "./DealPanelFields";
import { panelTexts } from "./panelTexts";

export interface DealPanelProps {
  deal: Deal | null;
  currency: string;
  onClose: () => void;
  /** Keeps the board's copy in step with an edit; `undefined` puts the former values back. */
  onDealChanged: (id: string, change: Partial<Deal>) => void;
  onDealRemoved: (id: string) => void;
  onBoardReload: () => void;
}

/** The slide-in panel of one deal over the board. */
export function DealPanel(props: DealPanelProps) {
  return (
    <Dialog.Root open={props.deal !== null} onOpenChange={(open) => !open && props.onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/30" />
        <Dialog.Content aria-describedby={undefined}
          className="fixed inset-y-0 right-0 z-50 w-[min(32rem,100vw)] overflow-y-auto border-l border-line bg-surface text-ink shadow-2xl">
          {props.deal && <DealPanelBody key={props.deal.id} {...props} deal={props.deal} />}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}

function DealPanelBody({ deal, currency, onClose, onDealChanged, onDealRemoved, onBoardReload }: DealPanelProps & { deal: Deal }) {
  const texts = useTexts(panelTexts);
  const { language } = useLanguage();
  const locale = localeForLanguage(language);
  const toast = useToast();
  const navigate = useNavigate();
  const labels = stageLabels[language] ?? stageLabels.da;
  const organization = useApiQuery({ queryKey: dealKeys.organization, queryFn: (signal) => getMyOrganization(signal) });
  const [confirmingDelete, setConfirmingDelete] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const [sharingBusy, setSharingBusy] = useState(false);
  const closed = deal.stage === "afsluttet" || deal.stage === "tabt";

  // Field saves change panel and board at once; a refusal is only logged and the typed text stays.
  const save = (changes: DealChanges) => {
    onDealChanged(deal.id, changes as Partial<Deal>);
    updateDeal(deal.id, changes).catch((error: unknown) => console.error("[DealPanel] Saving failed:", error));
  };
  const fields = useDealBuffer(deal, save);

  const handleStage = (stage: DealStage) => {
    if (stage === deal.stage) return;
    const former = deal.stage;
    onDealChanged(deal.id, { stage });
    updateDeal(deal.id, { stage }).catch((error: unknown) => {
      console.error("[DealPanel] Stage change failed:", error);
      onDealChanged(deal.id, { stage: former });
    });
  };

  const closeWith = async (work: () => Promise<void>, message: string) => {
    try {
      await work();
      toast.success(message);
      onBoardReload();
      onClose();
    } catch (error) {
      console.error("[DealPanel] Closing action failed:", error);
    }
  };

  const handleLost = () => {
    if (window.confirm(texts.confirmLost)) void closeWith(() => updateDealStage(deal.id, "tabt"), texts.lostDone);
  };

  const handleDelete = async () => {
    setDeleting(true);
    try {
      await deleteDeal(deal.id);
      onDealRemoved(deal.id);
      toast.success(texts.deleted, deal.title);
      onClose();
    } catch (error) {
      console.error("[DealPanel] Delete failed:", error);
      toast.error(texts.deleteFailed, texts.tryAgain);
    } finally {
      setDeleting(false);
    }
  };

  const handleSharing = async (on: boolean) => {
    const organizationId = on ? (organization.data?.id ?? null) : null;
    setSharingBusy(true);
    try {
      await updateDeal(deal.id, { organization_id: organizationId });
      onDealChanged(deal.id, { organizationId });
    } catch (error) {
      toast.error(texts.sharingFailed, error instanceof ApiError && error.message ? error.message : texts.tryAgain);
    } finally {
      setSharingBusy(false);
    }
  };

  const formatDate = (value: string | null | undefined) => {
    if (!value) return "-";
    const date = new Date(value.length === 10 ? `${value}T00:00:00` : value);
    return Number.isNaN(date.getTime()) ? "-" : date.toLocaleDateString(locale, { day: "numeric", month: "short", year: "numeric" });
  };

  const actionButton = "rounded-lg p-2 text-ink-muted hover:bg-surface-muted hover:text-ink";
  return (
    <div className="flex flex-col gap-5 p-5">
      <header className="flex items-center gap-2">
        <Dialog.Close className={actionButton} aria-label={texts.close} title={texts.close}>
          <X className="size-4" aria-hidden="true" />
        </Dialog.Close>
        <label className="flex items-center gap-2 text-sm">
          <span className="sr-only">{texts.stage}</span>
          <span className="size-2.5 rounded-full" style={{ backgroundColor: stageColors[deal.stage] }} aria-hidden="true" />
          <select value={deal.stage} onChange={(event) => handleStage(event.target.value as DealStage)}
            className="rounded-lg border border-line bg-surface px-2 py-1 text-sm font-medium">
            {dealStages.map((stage) => <option key={stage} value={stage}>{labels[stage]}</option>)}
          </select>
        </label>
        <div className="ml-auto flex items-center gap-1">
          {!closed && (
            <>
              <button type="button" title={texts.markWon} aria-label={texts.markWon} className={`${actionButton} hover:text-emerald-600`}
                onClick={() => void closeWith(() => updateDealStage(deal.id, "afsluttet"), texts.wonDone)}>
                <Trophy className="size-4" aria-hidden="true" />
              </button>
              <button type="button" title={texts.markLost} aria-label={texts.markLost} className={`${actionButton} hover:text-red-600`} onClick={handleLost}>
                <XCircle className="size-4" aria-hidden="true" />
              </button>
            </>
          )}
          {!deal.archivedAt && (
            <button type="button" title={texts.archiveDeal} aria-label={texts.archiveDeal} className={actionButton}
              onClick={() => void closeWith(() => archiveDeal(deal.id), texts.archived)}>
              <Archive className="size-4" aria-hidden="true" />
            </button>
          )}
          <button type="button" title={texts.deleteDeal} aria-label={texts.deleteDeal} className={`${actionButton} hover:text-red-600`}
            onClick={() => setConfirmingDelete(true)}>
            <Trash2 className="size-4" aria-hidden="true" />
          </button>
        </div>
      </header>

      <div>
        <Dialog.Title className="sr-only">{deal.title}</Dialog.Title>
        <div className="flex items-center gap-2">
          <TitleField fields={fields} texts={texts} />
          {deal.priority === "high" && <span className="rounded-full bg-red-500/10 px-2 py-0.5 text-xs font-semibold text-red-700 dark:text-red-300">{texts.high}</span>}
        </div>
      </div>

      {deal.customer && (
        <div className="flex items-center gap-3 rounded-xl border border-line p-3">
          <span className="flex size-9 items-center justify-center rounded-full bg-accent-500/15 font-semibold text-accent-700 dark:text-accent-300" aria-hidden="true">
            {avatarLetter(deal.customer.name, deal.customer.email)}
          </span>
          <div className="min-w-0 flex-1 text-sm">
            <p className="truncate font-medium">{deal.customer.name || texts.unnamed}</p>
            <p className="truncate text-ink-muted">{deal.customer.email}</p>
          </div>
          <button type="button" disabled={!deal.customerId} onClick={() => deal.customerId && navigate(`/customers/${encodeURIComponent(deal.customerId)}`)}
            className="rounded-lg border border-line px-2.5 py-1 text-xs font-medium hover:bg-surface-muted disabled:opacity-50">
            {texts.viewCustomer}
          </button>
        </div>
      )}

      <FigureFields deal={deal} fields={fields} texts={texts} currency={currency} />
      <DealActivitySection dealId={deal.id} onChanged={onBoardReload} />
      <DealEmailsSection dealId={deal.id} customerEmail={deal.customer?.email} />
      <DescriptionField fields={fields} texts={texts} />

      <dl className="flex gap-6 text-sm">
        <div><dt className="text-xs text-ink-muted">{texts.created}</dt><dd>{formatDate(deal.createdAt)}</dd></div>
        {deal.expectedCloseDate && <div><dt className="text-xs text-ink-muted">{texts.expected}</dt><dd>{formatDate(deal.expectedCloseDate)}</dd></div>}
      </dl>

      {confirmingDelete && (
        <div role="alert" className="rounded-xl border border-red-500/30 bg-red-500/5 p-3 text-sm">
          <p className="font-medium">{texts.areYouSure}</p>
          <div className="mt-2 flex justify-end gap-2">
            <button type="button" disabled={deleting} onClick={() => setConfirmingDelete(false)} className="rounded-lg border border-line px-3 py-1.5">{texts.cancel}</button>
            <button type="button" disabled={deleting} autoFocus onClick={() => void handleDelete()} className="rounded-lg bg-red-600 px-3 py-1.5 font-semibold text-white disabled:opacity-60">
              {deleting ? texts.deleting : texts.yesDelete}
            </button>
          </div>
        </div>
      )}

      {organization.data && (
        <section aria-labelledby="deal-sharing-title" className="rounded-xl border border-line p-3 text-sm">
          <h3 id="deal-sharing-title" className="font-semibold">{texts.sharing}</h3>
          <div className="mt-2 flex items-center gap-3">
            <div className="flex-1">
              <p className="font-medium">{texts.shareWithOrganization}</p>
              <p className="text-xs text-ink-muted">{texts.shareExplanation}</p>
            </div>
            {deal.organizationId && <span className="rounded-full bg-accent-500/15 px-2 py-0.5 text-xs font-medium text-accent-700 dark:text-accent-300">{texts.shared}</span>}
            <Switch.Root checked={Boolean(deal.organizationId)} disabled={sharingBusy} onCheckedChange={(on) => void handleSharing(on)} aria-label={texts.shareWithOrganization}
              className="relative h-5 w-9 rounded-full bg-line data-[state=checked]:bg-accent-600 disabled:opacity-50">
              <Switch.Thumb className="block size-4 translate-x-0.5 rounded-full bg-white shadow transition-transform data-[state=checked]:translate-x-[1.1rem]" />
            </Switch.Root>
          </div>
        </section>
      )}

      <DealIntelligenceWidget dealId={deal.id} />
    </div>
  );
}
