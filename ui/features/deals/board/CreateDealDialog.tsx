import * as Dialog from "@radix-ui/react-dialog";
import { X } from "lucide-react";
import { useState, type FormEvent } from "react";
import { useLanguage, useTexts } from "@/core/i18n";
import { createDeal, createDealFromContact, searchDealsCandidates, type DealPriority, type NewDealFields } from "../api";
import { boardStageLabels, dealStages, type DealStage } from "../dealStages";
import { boardTexts } from "../texts";
import { parseDealValue } from "./boardModel";

interface CreateDealDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** After the service made the deal; `title` names it in the success message. */
  onCreated: (title: string) => void;
  onFailed: (message: string) => void;
}

const emptyForm = { title: "", email: "", name: "", value: "", probability: 20, stage: "kontakt" as DealStage, priority: "medium" as DealPriority, description: "" };

const fieldClass = "mt-1 w-full rounded-lg border border-line bg-surface px-3 py-2 text-sm outline-none focus:border-accent-500";

/** "New deal": an address of a known customer ties the deal to that customer. */
export function CreateDealDialog({ open, onOpenChange, onCreated, onFailed }: CreateDealDialogProps) {
  const texts = useTexts(boardTexts);
  const { language } = useLanguage();
  const [form, setForm] = useState(emptyForm);
  const [creating, setCreating] = useState(false);
  const set = <K extends keyof typeof emptyForm>(key: K, value: (typeof emptyForm)[K]) => setForm((current) => ({ ...current, [key]: value }));

  const handleSubmit = async (event: FormEvent) => {
    event.preventDefault();
    if (!form.title.trim() || !form.email.trim() || creating) return;
    setCreating(true);
    const email = form.email.trim();
    let customerId: string | undefined;
    try {
      const found = await searchDealsCandidates(email);
      customerId = found.customers.find((customer) => customer.email.toLowerCase() === email.toLowerCase())?.id;
    } catch {
      customerId = undefined;
    }
    const fields: NewDealFields = {
      title: form.title.trim(),
      description: form.description.trim() || undefined,
      value: parseDealValue(form.value),
      stage: form.stage,
      priority: form.priority,
      probability: form.probability,
    };
    try {
      if (customerId) await createDealFromContact(customerId, fields);
      else await createDeal({ ...fields, customer_email: email, customer_name: form.name.trim() || undefined });
      setForm(emptyForm);
      onOpenChange(false);
      onCreated(fields.title);
    } catch (error) {
      const message = error instanceof Error ? error.message : "";
      onFailed(message.includes("not initialized") ? texts.notInitialized : message || texts.createFailed);
    } finally {
      setCreating(false);
    }
  };

  const labels = boardStageLabels[language] ?? boardStageLabels.da;
  return (
    <Dialog.Root open={open} onOpenChange={onOpenChange}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40 backdrop-blur-sm" />
        <Dialog.Content className="fixed top-1/2 left-1/2 z-50 max-h-[90vh] w-[min(32rem,calc(100vw-2rem))] -translate-x-1/2 -translate-y-1/2 overflow-y-auto rounded-2xl border border-line bg-surface p-6 text-ink shadow-2xl">
          <div className="flex items-center justify-between">
            <Dialog.Title className="font-display text-lg font-semibold">{texts.newDeal}</Dialog.Title>
            <Dialog.Close className="rounded p-1 text-ink-muted hover:bg-surface-muted" aria-label={texts.close}>
              <X className="size-4" aria-hidden="true" />
            </Dialog.Close>
          </div>
          <Dialog.Description className="sr-only">{texts.newDeal}</Dialog.Description>
          <form className="mt-4 grid grid-cols-2 gap-3" onSubmit={(event) => void handleSubmit(event)}>
            <label className="col-span-2 text-sm font-medium">
              {texts.titleLabel}
              <input className={fieldClass} value={form.title} placeholder={texts.titlePlaceholder} onChange={(event) => set("title", event.target.value)} autoFocus />
            </label>
            <label className="text-sm font-medium">
              {texts.emailLabel}
              <input type="email" className={fieldClass} value={form.email} placeholder={texts.emailPlaceholder} onChange={(event) => set("email", event.target.value)} />
            </label>
            <label className="text-sm font-medium">
              {texts.nameLabel}
              <input className={fieldClass} value={form.name} placeholder={texts.namePlaceholder} onChange={(event) => set("name", event.target.value)} />
            </label>
            <label className="text-sm font-medium">
              {texts.valueLabel}
              <input className={fieldClass} value={form.value} placeholder={texts.valuePlaceholder} onChange={(event) => set("value", event.target.value)} />
            </label>
            <label className="text-sm font-medium">
              {texts.probabilityLabel}
              <input type="number" min={0} max={100} className={fieldClass} value={form.probability}
                onChange={(event) => set("probability", Math.min(100, Math.max(0, Number.parseInt(event.target.value, 10) || 0)))} />
            </label>
            <label className="text-sm font-medium">
              {texts.stageLabel}
              <select className={fieldClass} value={form.stage} onChange={(event) => set("stage", event.target.value as DealStage)}>
                {dealStages.map((stage) => <option key={stage} value={stage}>{labels[stage]}</option>)}
              </select>
            </label>
            <label className="text-sm font-medium">
              {texts.priorityLabel}
              <select className={fieldClass} value={form.priority} onChange={(event) => set("priority", event.target.value as DealPriority)}>
                <option value="low">{texts.low}</option>
                <option value="medium">{texts.medium}</option>
                <option value="high">{texts.high}</option>
              </select>
            </label>
            <label className="col-span-2 text-sm font-medium">
              {texts.descriptionLabel}
              <textarea rows={3} className={fieldClass} value={form.description} placeholder={texts.descriptionPlaceholder} onChange={(event) => set("description", event.target.value)} />
            </label>
            <div className="col-span-2 mt-2 flex justify-end gap-2">
              <Dialog.Close className="rounded-lg border border-line px-4 py-2 text-sm font-medium hover:bg-surface-muted">{texts.cancel}</Dialog.Close>
              <button type="submit" disabled={creating || !form.title.trim() || !form.email.trim()}
                className="rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700 disabled:opacity-50">
                {creating ? texts.creating : texts.createDeal}
              </button>
            </div>
          </form>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
