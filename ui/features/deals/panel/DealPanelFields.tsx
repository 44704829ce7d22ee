import { useEffect, useState } from "react";
import type { Deal } from "../dealRecords";
import type { DealChanges } from "../api";
import { digitsOnly, probabilityFromText, valueToSave } from "./dealPanelRules";
import type { PanelTexts } from "./panelTexts";

interface Buffer {
  title: string;
  description: string;
  value: string;
  probability: string;
}

function bufferOf(deal: Deal): Buffer {
  return {
    title: deal.title,
    description: deal.description ?? "",
    value: deal.value ? String(Math.round(deal.value)) : "",
    probability: deal.probability === null ? "" : String(deal.probability),
  };
}

const fieldClass = "w-full rounded-md border border-transparent bg-transparent px-2 py-1 outline-none hover:border-line focus:border-accent-500 focus:bg-surface";

/**
 * The deal's editable fields. Each is saved when it loses focus and only when it differs from the
 * deal; the buffer starts again from the deal whenever another deal opens.
 */
export function useDealBuffer(deal: Deal, save: (changes: DealChanges) => void) {
  const [buffer, setBuffer] = useState<Buffer>(() => bufferOf(deal));
  useEffect(() => setBuffer(bufferOf(deal)), [deal.id]); // eslint-disable-line react-hooks/exhaustive-deps

  const saveTitle = () => {
    const title = buffer.title.trim();
    if (title && title !== deal.title) save({ title });
  };
  const saveValue = () => {
    const value = valueToSave(buffer.value, deal.value);
    if (!digitsOnly(buffer.value)) setBuffer((current) => ({ ...current, value: deal.value ? String(Math.round(deal.value)) : "" }));
    if (value !== undefined) save({ value });
  };
  const saveProbability = () => {
    const probability = probabilityFromText(buffer.probability);
    setBuffer((current) => ({ ...current, probability: String(probability) }));
    if (probability !== deal.probability) save({ probability });
  };
  const saveDescription = () => {
    if (buffer.description !== (deal.description ?? "")) save({ description: buffer.description });
  };
  return { buffer, setBuffer, saveTitle, saveValue, saveProbability, saveDescription };
}

export type DealBuffer = ReturnType<typeof useDealBuffer>;

export function TitleField({ fields, texts }: { fields: DealBuffer; texts: PanelTexts }) {
  return (
    <input value={fields.buffer.title} placeholder={texts.titlePlaceholder} aria-label={texts.titlePlaceholder}
      onChange={(event) => fields.setBuffer((current) => ({ ...current, title: event.target.value }))}
      onBlur={fields.saveTitle} onKeyDown={(event) => event.key === "Enter" && event.currentTarget.blur()}
      className={`${fieldClass} font-display text-xl font-semibold`} />
  );
}

export function FigureFields({ deal, fields, texts, currency }: { deal: Deal; fields: DealBuffer; texts: PanelTexts; currency: string }) {
  const health = deal.healthScore === undefined ? undefined : Math.round(deal.healthScore);
  const healthColour = !health ? "bg-ink-muted" : health >= 70 ? "bg-emerald-500" : health >= 40 ? "bg-amber-500" : "bg-red-500";
  return (
    <div className="grid grid-cols-2 gap-3 text-sm">
      <label className="block">
        <span className="text-xs text-ink-muted">{texts.value}</span>
        <span className="flex items-center">
          <input inputMode="numeric" value={fields.buffer.value} placeholder="0"
            onChange={(event) => fields.setBuffer((current) => ({ ...current, value: digitsOnly(event.target.value) }))}
            onBlur={fields.saveValue} className={`${fieldClass} font-semibold`} />
          <span className="text-ink-muted">{currency}</span>
        </span>
      </label>
      <label className="block">
        <span className="text-xs text-ink-muted">{texts.probability}</span>
        <span className="flex items-center">
          <input type="number" min={0} max={100} value={fields.buffer.probability}
            onChange={(event) => fields.setBuffer((current) => ({ ...current, probability: event.target.value }))}
            onBlur={fields.saveProbability} className={`${fieldClass} font-semibold`} />
          <span className="text-ink-muted">%</span>
        </span>
      </label>
      {health !== undefined && (
        <div className="col-span-2">
          <span className="text-xs text-ink-muted">{texts.health}</span>
          <div className="flex items-center gap-2">
            <div className="h-2 flex-1 rounded-full bg-surface-muted" aria-hidden="true">
              <div className={`h-2 rounded-full ${healthColour}`} style={{ width: `${Math.min(100, Math.max(0, health))}%` }} />
            </div>
            <span className="text-sm font-semibold">{Math.round(health)}%</span>
          </div>
        </div>
      )}
    </div>
  );
}

export function DescriptionField({ fields, texts }: { fields: DealBuffer; texts: PanelTexts }) {
  return (
    <label className="block text-sm">
      <span className="text-xs text-ink-muted">{texts.description}</span>
      <textarea rows={4} value={fields.buffer.description} placeholder={texts.descriptionPlaceholder}
        onChange={(event) => fields.setBuffer((current) => ({ ...current, description: event.target.value }))}
        onBlur={fields.saveDescription} className={`${fieldClass} resize-y border-line`} />
    </label>
  );
}
