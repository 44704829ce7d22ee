import * as Tooltip from "@radix-ui/react-tooltip";
import type { ReactElement, ReactNode } from "react";
import { keyHintText, type KeyHint } from "../commands/keyHints";

interface SidebarTooltipProps {
  /** Only the collapsed sidebar needs tooltips; expanded, the labels are on screen. */
  enabled: boolean;
  content: ReactNode;
  children: ReactElement;
  side?: "right" | "top";
}

/** A label to the right of a sidebar element, shown on hover and on keyboard focus. */
export function SidebarTooltip({ enabled, content, children, side = "right" }: SidebarTooltipProps) {
  if (!enabled) return children;
  return (
    <Tooltip.Root delayDuration={150}>
      <Tooltip.Trigger asChild>{children}</Tooltip.Trigger>
      <Tooltip.Portal>
        <Tooltip.Content
          side={side}
          sideOffset={10}
          className="z-50 flex items-center gap-2 rounded-md bg-ink px-2.5 py-1.5 text-xs font-medium text-surface shadow-lg"
        >
          {content}
          <Tooltip.Arrow className="fill-ink" />
        </Tooltip.Content>
      </Tooltip.Portal>
    </Tooltip.Root>
  );
}

/** The "Ctrl+1" (or "⌘1") key cap beside labels and inside tooltips. */
export function ShortcutHint({ hint, className = "" }: { hint: KeyHint; className?: string }) {
  return (
    <kbd
      className={`rounded border border-current/20 px-1 font-sans text-[10px] leading-4 font-medium opacity-70 ${className}`}
    >
      {keyHintText(hint)}
    </kbd>
  );
}
