import * as Dialog from "@radix-ui/react-dialog";
import { X } from "lucide-react";
import { useState } from "react";
import { createBookingLink, type NewBookingLink } from "../api";
import type { CalendarIntegration } from "../calendarRecords";
import { bookingTexts as texts } from "../texts";
import { normalizeSlug } from "./bookingRules";

interface CreateBookingLinkDialogProps {
  open: boolean;
  ownerName: string;
  integrations: readonly CalendarIntegration[];
  onClose: () => void;
  onCreated: () => void;
}

const durations: [number, string][] = [
  [15, "15 min"],
  [30, "30 min"],
  [45, "45 min"],
  [60, "60 min"],
  [90, "90 min"],
  [120, "2 timer"],
];

const emptyForm = { name: "", slug: "", description: "", duration: 30, location: "", calendar: "" };
const field = "mt-1 w-full rounded-lg border border-line bg-surface px-3 py-2 text-sm text-ink outline-none focus:border-accent-500";
const label = "block text-sm font-medium";

/** What the form sends: the slug made safe for an address, empty optional fields left out. */
export function bookingLinkRequest(form: typeof emptyForm): NewBookingLink {
  const request: NewBookingLink = { name: form.name.trim(), slug: normalizeSlug(form.slug.trim()), duration_minutes: form.duration };
  if (form.description.trim()) request.description = form.description.trim();
  if (form.location.trim()) request.location = form.location.trim();
  if (form.calendar) request.calendar_integration_id = form.calendar;
  return request;
}

export function CreateBookingLinkDialog({ open, ownerName, integrations, onClose, onCreated }: CreateBookingLinkDialogProps) {
  const [form, setForm] = useState(emptyForm);
  const [saving, setSaving] = useState(false);
  const [failed, setFailed] = useState(false);
  const set = (changes: Partial<typeof emptyForm>) => setForm((current) => ({ ...current, ...changes }));
  const ready = form.name.trim() !== "" && form.slug.trim() !== "";

  const handleSubmit = async () => {
    if (!ready || saving) return;
    setSaving(true);
    setFailed(false);
    try {
      await createBookingLink(bookingLinkRequest(form));
      setForm(emptyForm);
      onClose();
      onCreated();
    } catch (error) {
      console.warn("[Bookings] create link:", error);
      setFailed(true);
    } finally {
      setSaving(false);
    }
  };

  return (
    <Dialog.Root open={open} onOpenChange={(isOpen) => !isOpen && !saving && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40 backdrop-blur-sm" />
        <Dialog.Content className="fixed top-1/2 left-1/2 z-50 max-h-[90vh] w-[min(32rem,calc(100vw-2rem))] -translate-x-1/2 -translate-y-1/2 overflow-y-auto rounded-2xl border border-line bg-surface p-6 text-ink shadow-2xl">
          <div className="flex items-center justify-between">
            <Dialog.Title className="font-display text-lg font-semibold">{texts.newLink}</Dialog.Title>
            <Dialog.Close aria-label={texts.cancel} className="rounded-md p-1 text-ink-muted hover:bg-surface-muted">
              <X className="size-4" aria-hidden />
            </Dialog.Close>
          </div>
          <Dialog.Description className="sr-only">{texts.subtitle}</Dialog.Description>
          <form
            className="mt-4 space-y-4"
            onSubmit={(submit) => {
              submit.preventDefault();
              void handleSubmit();
            }}
          >
            <label className={label}>
              {texts.name}
              <input value={form.name} onChange={(change) => set({ name: change.target.value })} placeholder={texts.namePlaceholder} className={field} autoFocus />
            </label>
            <label className={label}>
              {texts.slug}
              <span className="mt-1 flex items-center overflow-hidden rounded-lg border border-line focus-within:border-accent-500">
                <span className="shrink-0 bg-surface-muted px-2 py-2 text-xs text-ink-muted">/book/{ownerName}/</span>
                <input value={form.slug} onChange={(change) => set({ slug: change.target.value })} placeholder={texts.slugPlaceholder} className="min-w-0 flex-1 bg-surface px-2 py-2 text-sm outline-none" />
              </span>
            </label>
            <label className={label}>
              {texts.description}
              <textarea rows={3} value={form.description} onChange={(change) => set({ description: change.target.value })} placeholder={texts.descriptionPlaceholder} className={field} />
            </label>
            <label className={label}>
              {texts.duration}
              <select value={form.duration} onChange={(change) => set({ duration: Number(change.target.value) })} className={field}>
                {durations.map(([minutes, text]) => (
                  <option key={minutes} value={minutes}>
                    {text}
                  </option>
                ))}
              </select>
            </label>
            <label className={label}>
              {texts.location}
              <input value={form.location} onChange={(change) => set({ location: change.target.value })} placeholder={texts.locationPlaceholder} className={field} />
            </label>
            {integrations.length > 0 && (
              <label className={label}>
                {texts.calendar}
                <select value={form.calendar} onChange={(change) => set({ calendar: change.target.value })} className={field}>
                  <option value="">{texts.automatic}</option>
                  {integrations.map((integration) => (
                    <option key={integration.id} value={integration.id}>
                      {integration.label}
                    </option>
                  ))}
                </select>
                <span className="mt-1 block text-xs font-normal text-ink-muted">{texts.calendarHint}</span>
              </label>
            )}
            {failed && (
              <p role="alert" className="rounded-lg bg-red-50 px-3 py-2 text-sm text-red-700 dark:bg-red-500/10 dark:text-red-300">
                {texts.createFailed}
              </p>
            )}
            <div className="flex justify-end gap-2 pt-2">
              <button type="button" onClick={onClose} disabled={saving} className="rounded-lg border border-line px-4 py-2 text-sm font-medium hover:bg-surface-muted">
                {texts.cancel}
              </button>
              <button type="submit" disabled={!ready || saving} className="rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700 disabled:opacity-50">
                {saving ? texts.creating : texts.create}
              </button>
            </div>
          </form>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
