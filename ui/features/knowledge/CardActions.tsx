import { Pencil, Power, Share2, Trash2 } from "lucide-react";
import type { Texts } from "@/core/i18n";
import type { knowledgeTexts } from "./texts";
import { iconButton } from "./ui";

interface CardActionsProps {
  texts: Texts<(typeof knowledgeTexts)["da"]>;
  /** The share switch, only when the user may share this item. */
  share?: { shared: boolean; busy: boolean; onToggle: () => void };
  enabled: boolean;
  onToggleEnabled: () => void;
  onEdit?: () => void;
  onDelete: () => void;
}

/** The buttons of a document or FAQ card; pressing one never opens the card itself. */
export function CardActions({ texts, share, enabled, onToggleEnabled, onEdit, onDelete }: CardActionsProps) {
  const stop = (action: () => void) => (event: { stopPropagation: () => void }) => {
    event.stopPropagation();
    action();
  };
  const shareLabel = share?.shared ? texts.removeSharing : texts.shareWithOrg;
  const enabledLabel = enabled ? texts.disable : texts.enable;
  return (
    <div className="ml-auto flex gap-0.5">
      {share && (
        <button type="button" className={iconButton} disabled={share.busy} onClick={stop(share.onToggle)} aria-label={shareLabel} title={shareLabel}>
          <Share2 className={`size-4 ${share.shared ? "text-emerald-600" : ""}`} aria-hidden="true" />
        </button>
      )}
      <button type="button" className={iconButton} onClick={stop(onToggleEnabled)} aria-label={enabledLabel} title={enabledLabel}>
        <Power className={`size-4 ${enabled ? "text-accent-600" : ""}`} aria-hidden="true" />
      </button>
      {onEdit && (
        <button type="button" className={iconButton} onClick={stop(onEdit)} aria-label={texts.edit} title={texts.edit}>
          <Pencil className="size-4" aria-hidden="true" />
        </button>
      )}
      <button type="button" className={iconButton} onClick={stop(onDelete)} aria-label={texts.delete} title={texts.delete}>
        <Trash2 className="size-4" aria-hidden="true" />
      </button>
    </div>
  );
}
