import { useEffect, useState } from "react";
import { useTexts } from "@/core/i18n";
import {
  getDraftSyncPreference,
  getMorningReadySettings,
  updateMorningReadySettings,
  updateToolPreference,
  type DraftPriorityChoice,
  type ReplyAssistantSettings,
} from "../api";
import { DialogShell, primaryButton, secondaryButton } from "../widgets/DialogShell";
import { Toggle } from "../widgets/Toggle";
import { replyAssistantTexts, replySettingsTexts } from "./texts";

interface ReplyAssistantSettingsDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onSaved: () => void;
}

export const thresholdChoices = Array.from({ length: 14 }, (_, index) => (index + 1) * 12);

/** Below a day the hours, else whole days. */
export function thresholdLabel(hours: number, texts: { hours: string; day: string; days: string }): string {
  if (hours < 24) return `${hours} ${texts.hours}`;
  const days = Math.floor(hours / 24);
  return `${days} ${days === 1 ? texts.day : texts.days}`;
}

const priorityOptions: { value: DraftPriorityChoice; text: "all" | "highMedium" | "highOnly" | "none" }[] = [
  { value: "all", text: "all" },
  { value: "high_medium", text: "highMedium" },
  { value: "high_only", text: "highOnly" },
  { value: "none", text: "none" },
];

const selectClass = "mt-1 w-full rounded-lg border border-line bg-surface px-3 py-2 text-sm outline-none focus:border-accent-500";

/** When the assistant lists mail and when drafts are written for it. */
export function ReplyAssistantSettingsDialog({ open, onOpenChange, onSaved }: ReplyAssistantSettingsDialogProps) {
  const texts = useTexts(replySettingsTexts);
  const failedText = useTexts(replyAssistantTexts).loadFailed;
  const [settings, setSettings] = useState<ReplyAssistantSettings | undefined>();
  const [draftSync, setDraftSync] = useState(false);
  const [followUp, setFollowUp] = useState(false);
  const [saving, setSaving] = useState(false);
  const [loadFailed, setLoadFailed] = useState(false);

  useEffect(() => {
    if (!open) return;
    let active = true;
    setSettings(undefined);
    setLoadFailed(false);
    void Promise.all([
      getMorningReadySettings(),
      getDraftSyncPreference().catch(() => false),
    ]).then(
      ([loaded, sync]) => {
        if (!active) return;
        setSettings(loaded);
        setDraftSync(sync);
      },
      (error: unknown) => {
        console.warn("[ReplyAssistant] settings:", error);
        // Defaults here would overwrite the real settings on save; show the failure instead.
        if (active) setLoadFailed(true);
      },
    );
    return () => {
      active = false;
    };
  }, [open]);

  const set = <K extends keyof ReplyAssistantSettings>(name: K, value: ReplyAssistantSettings[K]) =>
    setSettings((current) => current && { ...current, [name]: value });

  const handleSave = async () => {
    if (!settings) return;
    setSaving(true);
    try {
      await Promise.all([
        updateMorningReadySettings({ ...settings, pipeline_auto_draft: settings.pipeline_auto_draft || "none" }),
        updateToolPreference("draft_sync_to_provider", draftSync),
      ]);
      onOpenChange(false);
      onSaved();
    } catch (error) {
      console.warn("[ReplyAssistant] settings not saved:", error);
    } finally {
      setSaving(false);
    }
  };

  const priorityField = (label: string, help: string, value: DraftPriorityChoice, onChange: (value: DraftPriorityChoice) => void) => (
    <label className="block py-2 text-sm">
      <span className="font-medium">{label}</span>
      <span className="mt-0.5 block text-xs text-ink-muted">{help}</span>
      <select className={selectClass} value={value} onChange={(event) => onChange(event.target.value as DraftPriorityChoice)}>
        {priorityOptions.map((option) => <option key={option.value} value={option.value}>{texts[option.text]}</option>)}
      </select>
    </label>
  );

  return (
    <DialogShell open={open} onOpenChange={onOpenChange} title={texts.title} description={texts.description} closeLabel={texts.close}
      footer={
        <>
          <button type="button" className={secondaryButton} onClick={() => onOpenChange(false)}>{texts.cancel}</button>
          <button type="button" className={primaryButton} disabled={!settings || saving} onClick={() => void handleSave()}>
            {saving ? texts.saving : texts.save}
          </button>
        </>
      }>
      {loadFailed ? (
        <p role="alert" className="py-6 text-center text-sm text-red-600 dark:text-red-400">{failedText}</p>
      ) : !settings ? (
        <p role="status" className="py-6 text-center text-sm text-ink-muted">{texts.loading}</p>
      ) : (
        <div className="divide-y divide-line">
          <Toggle label={texts.enabled} help={texts.enabledHelp} checked={settings.enabled} onChange={(value) => set("enabled", value)} />
          <label className="block py-2 text-sm">
            <span className="font-medium">{texts.interval}</span>
            <span className="mt-0.5 block text-xs text-ink-muted">{texts.intervalHelp}</span>
            <select className={selectClass} value={settings.hours_threshold} onChange={(event) => set("hours_threshold", Number(event.target.value))}>
              {thresholdChoices.map((hours) => <option key={hours} value={hours}>{thresholdLabel(hours, texts)}</option>)}
            </select>
          </label>
          {priorityField(texts.immediate, texts.immediateHelp, settings.pipeline_auto_draft, (value) => set("pipeline_auto_draft", value))}
          {settings.pipeline_auto_draft === "none" ? (
            priorityField(texts.morning, texts.morningHelp, settings.auto_generate_priority, (value) => set("auto_generate_priority", value))
          ) : (
            <p className="py-2 text-xs text-ink-muted">{texts.morningHidden}</p>
          )}
          <Toggle label={texts.syncDrafts} help={texts.syncDraftsHelp} checked={draftSync} onChange={setDraftSync} />
          <Toggle label={texts.followUp} help={texts.followUpHelp} checked={followUp} onChange={setFollowUp} />
        </div>
      )}
    </DialogShell>
  );
}
