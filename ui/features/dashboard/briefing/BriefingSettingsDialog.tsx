import { useEffect, useState } from "react";
import { useTexts } from "@/core/i18n";
import { DialogShell, primaryButton, secondaryButton } from "../widgets/DialogShell";
import { Toggle } from "../widgets/Toggle";
import { priorityCountChoices, type BriefingSettings } from "./briefingSettings";
import { briefingSettingsTexts } from "./texts";

interface BriefingSettingsDialogProps {
  open: boolean;
  settings: BriefingSettings;
  onOpenChange: (open: boolean) => void;
  onSave: (settings: BriefingSettings) => void;
}

/** Which kinds of card the briefing may show, and how many focus items. */
export function BriefingSettingsDialog({ open, settings, onOpenChange, onSave }: BriefingSettingsDialogProps) {
  const texts = useTexts(briefingSettingsTexts);
  const [draft, setDraft] = useState(settings);
  useEffect(() => {
    if (open) setDraft(settings);
  }, [open, settings]);
  const set = <K extends keyof BriefingSettings>(name: K, value: BriefingSettings[K]) => setDraft((current) => ({ ...current, [name]: value }));
  return (
    <DialogShell open={open} onOpenChange={onOpenChange} title={texts.title} closeLabel={texts.close}
      footer={
        <>
          <button type="button" className={secondaryButton} onClick={() => onOpenChange(false)}>{texts.cancel}</button>
          <button type="button" className={primaryButton} onClick={() => onSave(draft)}>{texts.saveChanges}</button>
        </>
      }>
      <section>
        <h3 className="text-sm font-semibold">{texts.priorityItems}</h3>
        <p className="mt-0.5 text-xs text-ink-muted">{texts.priorityItemsHelp}</p>
        <div role="radiogroup" aria-label={texts.priorityItems} className="mt-2 flex gap-2">
          {priorityCountChoices.map((count) => (
            <button key={count} type="button" role="radio" aria-checked={draft.priorityItemsCount === count}
              onClick={() => set("priorityItemsCount", count)}
              className={`rounded-lg border px-4 py-1.5 text-sm font-medium ${draft.priorityItemsCount === count ? "border-accent-500 bg-accent-50 text-accent-700 dark:bg-accent-500/15 dark:text-accent-200" : "border-line hover:bg-surface-muted"}`}>
              {count}
            </button>
          ))}
        </div>
      </section>
      <section className="mt-5">
        <h3 className="text-sm font-semibold">{texts.sections}</h3>
        <div className="mt-1 divide-y divide-line">
          <Toggle label={texts.showAllEmails} help={texts.showAllEmailsHelp} checked={draft.showAllEmails} onChange={(value) => set("showAllEmails", value)} />
          <Toggle label={texts.dealAlerts} help={texts.dealAlertsHelp} checked={draft.showDealAlerts} onChange={(value) => set("showDealAlerts", value)} />
          <Toggle label={texts.aiInsights} help={texts.aiInsightsHelp} checked={draft.showAIInsights} onChange={(value) => set("showAIInsights", value)} />
          <Toggle label={texts.pipeline} help={texts.pipelineHelp} checked={draft.showPipeline} onChange={(value) => set("showPipeline", value)} />
          <Toggle label={texts.watchedTopics} help={texts.watchedTopicsHelp} checked={draft.showWatcherMatches} onChange={(value) => set("showWatcherMatches", value)} />
        </div>
      </section>
    </DialogShell>
  );
}
