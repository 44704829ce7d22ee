import type { KeyboardEvent, PointerEvent } from "react";

export const LIST_WIDTH_MIN = 280;
export const LIST_WIDTH_MAX = 600;
export const LIST_WIDTH_START = 380;
const KEY_STEP = 20;

export function clampListWidth(width: number): number {
  return Math.min(LIST_WIDTH_MAX, Math.max(LIST_WIDTH_MIN, Math.round(width)));
}

interface ListPaneResizerProps {
  width: number;
  onWidthChange: (width: number) => void;
  label: string;
}

/** The handle between list and detail pane: drag it, or use the arrow keys when it has focus. */
export function ListPaneResizer({ width, onWidthChange, label }: ListPaneResizerProps) {
  const handlePointerDown = (event: PointerEvent<HTMLDivElement>) => {
    event.preventDefault();
    const startX = event.clientX;
    const startWidth = width;
    const handle = event.currentTarget;
    handle.setPointerCapture(event.pointerId);
    const handleMove = (move: globalThis.PointerEvent) => onWidthChange(clampListWidth(startWidth + move.clientX - startX));
    const handleUp = () => {
      handle.removeEventListener("pointermove", handleMove);
      handle.removeEventListener("pointerup", handleUp);
      handle.removeEventListener("pointercancel", handleUp);
    };
    handle.addEventListener("pointermove", handleMove);
    handle.addEventListener("pointerup", handleUp);
    handle.addEventListener("pointercancel", handleUp);
  };

  const handleKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== "ArrowLeft" && event.key !== "ArrowRight") return;
    event.preventDefault();
    event.stopPropagation();
    onWidthChange(clampListWidth(width + (event.key === "ArrowRight" ? KEY_STEP : -KEY_STEP)));
  };

  return (
    <div
      role="separator"
      aria-orientation="vertical"
      aria-label={label}
      aria-valuenow={width}
      aria-valuemin={LIST_WIDTH_MIN}
      aria-valuemax={LIST_WIDTH_MAX}
      tabIndex={0}
      onPointerDown={handlePointerDown}
      onKeyDown={handleKeyDown}
      className="group relative w-1 shrink-0 cursor-col-resize bg-line hover:bg-accent-300 focus-visible:bg-accent-400 focus-visible:outline-none"
    >
      <span className="absolute inset-y-0 -right-1.5 -left-1.5" />
    </div>
  );
}
