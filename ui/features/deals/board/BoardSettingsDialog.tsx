import * as Dialog from "@radix-ui/react-dialog";
import { X } from "lucide-react";
import { useLanguage, useTexts } from "@/core/i18n";
import { boardStageLabels, dealStages, stageColors, type DealStage } from "../dealStages";
import { boardTexts } from "../texts";
import { boardCurrencies, readProbabilityInput, shownProbability, type BoardSettings, type Currency } from "./boardSettings";

interface BoardSettingsDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  settings: BoardSettings;
  /** Called on every edit; the board stores it at once, so there is no save button. */
  onChange: (settings: BoardSettings) => void;
}

const currencyNames: Record<Currency, string> = {
  DKK: "DKK (Dansk Krone)",
  EUR: "EUR (Euro)",
  NOK: "NOK (Norske Kroner)",
  SEK: "SEK (Svenske Kroner)",
  USD: "USD (US Dollar)",
};

const sectionTitle = "text-sm font-semibold";
const helpText = "mt-0.5 text-xs text-ink-muted";

/** "Settings" of the deal board: stage probabilities, AI automation and the display currency. */
export function BoardSettingsDialog({ open, onOpenChange, settings, onChange }: BoardSettingsDialogProps) {
  const texts = useTexts(boardTexts);
  const { language } = useLanguage();
  const labels = boardStageLabels[language] ?? boardStageLabels.da;

  const handleProbability = (stage: DealStage, typed: string) =>
    onChange({ ...settings, stageProbabilities: { ...settings.stageProbabilities, [stage]: readProbabilityInput(typed) } });

  return (
    <Dialog.Root open={open} onOpenChange={onOpenChange}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40 backdrop-blur-sm" />
        <Dialog.Content className="fixed top-1/2 left-1/2 z-50 max-h-[90vh] w-[min(32rem,calc(100vw-2rem))] -translate-x-1/2 -translate-y-1/2 overflow-y-auto rounded-2xl border border-line bg-surface p-6 text-ink shadow-2xl">
          <div className="flex items-center justify-between">
            <Dialog.Title className="font-display text-lg font-semibold">{texts.settings}</Dialog.Title>
            <Dialog.Close className="rounded p-1 text-ink-muted hover:bg-surface-muted" aria-label={texts.close}>
              <X className="size-4" aria-hidden="true" />
            </Dialog.Close>
          </div>
          <Dialog.Description className="sr-only">{texts.settings}</Dialog.Description>
          <section className="mt-5">
            <h3 className={sectionTitle}>{texts.probabilityPerStage}</h3>
            <p className={helpText}>{texts.probabilityHelp}</p>
            <div className="mt-3 grid grid-cols-2 gap-2">
              {dealStages.map((stage) => (
                <label key={stage} className="flex items-center gap-2 text-sm">
                  <span className="size-2.5 shrink-0 rounded-full" style={{ backgroundColor: stageColors[stage] }} aria-hidden="true" />
                  <span className="flex-1">{labels[stage]}</span>
                  <input type="number" min={0} max={100} value={shownProbability(settings, stage)}
                    onChange={(event) => handleProbability(stage, event.target.value)}
                    className="w-20 rounded-lg border border-line bg-surface px-2 py-1 text-right text-sm outline-none focus:border-accent-500" />
                </label>
              ))}
            </div>
          </section>
          <section className="mt-5">
            <h3 className={sectionTitle}>{texts.aiAutomation}</h3>
            <label className="mt-2 flex items-start gap-2 text-sm">
              <input type="checkbox" className="mt-0.5 accent-accent-600" checked={settings.aiAutomation}
                onChange={(event) => onChange({ ...settings, aiAutomation: event.target.checked })} />
              <span>
                {texts.enableAiAutomation}
                <span className={`block ${helpText}`}>{texts.aiAutomationHelp}</span>
              </span>
            </label>
            {settings.aiAutomation && (
              <label className="mt-2 ml-6 flex items-start gap-2 text-sm">
                <input type="checkbox" className="mt-0.5 accent-accent-600" checked={settings.aiAutoUpdate}
                  onChange={(event) => onChange({ ...settings, aiAutoUpdate: event.target.checked })} />
                <span>
                  {texts.automaticUpdate}
                  <span className={`block ${helpText}`}>{settings.aiAutoUpdate ? texts.autoUpdateOnHelp : texts.autoUpdateOffHelp}</span>
                </span>
              </label>
            )}
          </section>
          <section className="mt-5">
            <label className="block">
              <span className={sectionTitle}>{texts.currency}</span>
              <span className={`block ${helpText}`}>{texts.currencyHelp}</span>
              <select value={settings.currency} onChange={(event) => onChange({ ...settings, currency: event.target.value as Currency })}
                className="mt-2 w-full rounded-lg border border-line bg-surface px-3 py-2 text-sm outline-none focus:border-accent-500">
                {boardCurrencies.map((currency) => <option key={currency} value={currency}>{currencyNames[currency]}</option>)}
              </select>
            </label>
          </section>
          <div className="mt-6 flex justify-end">
            <Dialog.Close className="rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700">{texts.close}</Dialog.Close>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
