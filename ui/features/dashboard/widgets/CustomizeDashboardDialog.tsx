import { useEffect, useState, type DragEvent } from "react";
import { ArrowDown, ArrowUp, Eye, EyeOff, GripVertical } from "lucide-react";
import { useLanguage, useTexts } from "@/core/i18n";
import { dashboardTexts, widgetLabelTexts } from "../texts";
import { DialogShell, primaryButton, secondaryButton } from "./DialogShell";
import { dropSide, moveWidget, stepWidget, type DashboardWidgetPreference, type DropSide, type WidgetId } from "./widgetPreferences";

interface CustomizeDashboardDialogProps {
  open: boolean;
  widgets: DashboardWidgetPreference[];
  defaults: DashboardWidgetPreference[];
  onOpenChange: (open: boolean) => void;
  onSave: (widgets: DashboardWidgetPreference[]) => void;
}

/** Which widgets show and in which order; rows are dragged, or moved with the arrow buttons. */
export function CustomizeDashboardDialog({ open, widgets, defaults, onOpenChange, onSave }: CustomizeDashboardDialogProps) {
  const texts = useTexts(dashboardTexts);
  const { language } = useLanguage();
  const labels = widgetLabelTexts[language as keyof typeof widgetLabelTexts] ?? widgetLabelTexts.da;
  const [draft, setDraft] = useState(widgets);
  const [changed, setChanged] = useState(false);
  const [dragged, setDragged] = useState<string | undefined>();
  const [dropAt, setDropAt] = useState<{ id: string; side: DropSide } | undefined>();

  useEffect(() => {
    if (!open) return;
    setDraft(widgets);
    setChanged(false);
  }, [open, widgets]);

  const update = (next: DashboardWidgetPreference[]) => {
    setDraft(next);
    setChanged(true);
  };
  const handleDragOver = (event: DragEvent<HTMLLIElement>, id: string) => {
    if (!dragged) return;
    event.preventDefault();
    const rect = event.currentTarget.getBoundingClientRect();
    setDropAt({ id, side: dropSide(event.clientY, rect.top, rect.height) });
  };
  const handleDrop = (event: DragEvent<HTMLLIElement>, id: string) => {
    event.preventDefault();
    const rect = event.currentTarget.getBoundingClientRect();
    if (dragged) update(moveWidget(draft, dragged, id, dropSide(event.clientY, rect.top, rect.height)));
    setDragged(undefined);
    setDropAt(undefined);
  };

  const labelOf = (widget: DashboardWidgetPreference) => labels[widget.id as WidgetId] ?? { title: widget.title || widget.id, description: widget.description };

  return (
    <DialogShell open={open} onOpenChange={onOpenChange} title={texts.customizeTitle} description={texts.customizeDescription} closeLabel={texts.cancel}
      footer={
        <>
          <button type="button" className={`${secondaryButton} me-auto`} onClick={() => update(defaults.map((widget) => ({ ...widget })))}>{texts.reset}</button>
          <button type="button" className={secondaryButton} onClick={() => onOpenChange(false)}>{texts.cancel}</button>
          <button type="button" className={primaryButton} disabled={!changed} onClick={() => onSave(draft)}>{texts.saveChanges}</button>
        </>
      }>
      <p className="mb-2 text-xs text-ink-muted">{texts.dragHint}</p>
      <ul className="flex flex-col gap-2" aria-label={texts.customizeTitle}>
        {draft.map((widget, index) => {
          const label = labelOf(widget);
          const marker = dropAt?.id === widget.id && dragged !== widget.id ? (dropAt.side === "before" ? "dashboard-drop-before" : "dashboard-drop-after") : "";
          return (
            <li key={widget.id} data-widget-id={widget.id} draggable
              onDragStart={(event) => { setDragged(widget.id); event.dataTransfer.effectAllowed = "move"; event.dataTransfer.setData("text/plain", widget.id); }}
              onDragEnd={() => { setDragged(undefined); setDropAt(undefined); }}
              onDragOver={(event) => handleDragOver(event, widget.id)}
              onDrop={(event) => handleDrop(event, widget.id)}
              className={`flex items-center gap-3 rounded-xl border border-line bg-surface px-3 py-2.5 ${dragged === widget.id ? "opacity-60" : ""} ${marker}`}>
              <GripVertical className="size-4 shrink-0 cursor-grab text-ink-muted" aria-hidden="true" />
              <div className="min-w-0 flex-1">
                <p className={`text-sm font-medium ${widget.enabled ? "" : "text-ink-muted"}`}>{label.title}</p>
                <p className="truncate text-xs text-ink-muted">{label.description}</p>
              </div>
              <button type="button" aria-label={`${texts.moveUp}: ${label.title}`} title={texts.moveUp} disabled={index === 0}
                onClick={() => update(stepWidget(draft, widget.id, -1))} className="rounded p-1 text-ink-muted hover:bg-surface-muted disabled:opacity-50">
                <ArrowUp className="size-3.5" aria-hidden="true" />
              </button>
              <button type="button" aria-label={`${texts.moveDown}: ${label.title}`} title={texts.moveDown} disabled={index === draft.length - 1}
                onClick={() => update(stepWidget(draft, widget.id, 1))} className="rounded p-1 text-ink-muted hover:bg-surface-muted disabled:opacity-50">
                <ArrowDown className="size-3.5" aria-hidden="true" />
              </button>
              <button type="button" aria-pressed={widget.enabled} aria-label={`${label.title}: ${widget.enabled ? texts.visible : texts.hidden}`}
                onClick={() => update(draft.map((entry) => (entry.id === widget.id ? { ...entry, enabled: !entry.enabled } : entry)))}
                className={`flex w-24 items-center justify-center gap-1.5 rounded-lg border px-2 py-1 text-xs font-medium ${widget.enabled ? "border-accent-300 bg-accent-50 text-accent-700 dark:bg-accent-500/15 dark:text-accent-200" : "border-line text-ink-muted"}`}>
                {widget.enabled ? <Eye className="size-3.5" aria-hidden="true" /> : <EyeOff className="size-3.5" aria-hidden="true" />}
                {widget.enabled ? texts.visible : texts.hidden}
              </button>
            </li>
          );
        })}
      </ul>
    </DialogShell>
  );
}
