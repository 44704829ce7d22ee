import { useEffect, useLayoutEffect, useRef, useState } from "react";
import type { KeyboardEvent } from "react";
import { Archive, Clock, Forward, MailOpen, Reply, Trash2, type LucideIcon } from "lucide-react";
import type { InboxTextSet } from "../texts";

export type ContextMenuChoice = "reply" | "forward" | "archive" | "snooze" | "markUnread" | "delete";

interface RowContextMenuProps {
  x: number;
  y: number;
  texts: InboxTextSet;
  onChoose: (choice: ContextMenuChoice) => void;
  onClose: () => void;
}

type MenuItem = { choice: ContextMenuChoice; label: string; icon: LucideIcon; danger?: boolean } | "divider";

/** The menu of a right-clicked row, at the pointer; any click elsewhere closes it. */
export function RowContextMenu({ x, y, texts, onChoose, onClose }: RowContextMenuProps) {
  const menuRef = useRef<HTMLDivElement>(null);
  const [position, setPosition] = useState({ left: x, top: y });
  const items: MenuItem[] = [
    { choice: "reply", label: texts.reply, icon: Reply },
    { choice: "forward", label: texts.forward, icon: Forward },
    "divider",
    { choice: "archive", label: texts.archive, icon: Archive },
    { choice: "snooze", label: texts.snooze, icon: Clock },
    { choice: "markUnread", label: texts.markAsUnread, icon: MailOpen },
    "divider",
    { choice: "delete", label: texts.delete, icon: Trash2, danger: true },
  ];

  // Keep the menu inside the window when the pointer is near an edge.
  useLayoutEffect(() => {
    const menu = menuRef.current;
    if (!menu) return;
    const { width, height } = menu.getBoundingClientRect();
    setPosition({
      left: Math.max(4, Math.min(x, window.innerWidth - width - 4)),
      top: Math.max(4, Math.min(y, window.innerHeight - height - 4)),
    });
    menu.querySelector<HTMLButtonElement>("[role=menuitem]")?.focus();
  }, [x, y]);

  useEffect(() => {
    const handlePointerDown = (event: PointerEvent) => {
      if (!menuRef.current?.contains(event.target as Node)) onClose();
    };
    document.addEventListener("pointerdown", handlePointerDown, true);
    return () => document.removeEventListener("pointerdown", handlePointerDown, true);
  }, [onClose]);

  const handleKeyDown = (event: KeyboardEvent) => {
    const buttons = Array.from(menuRef.current?.querySelectorAll<HTMLButtonElement>("[role=menuitem]") ?? []);
    const current = buttons.indexOf(document.activeElement as HTMLButtonElement);
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      event.stopPropagation();
      const step = event.key === "ArrowDown" ? 1 : -1;
      buttons[(current + step + buttons.length) % buttons.length]?.focus();
    } else if (event.key === "Escape" || event.key === "Tab") {
      event.preventDefault();
      event.stopPropagation();
      onClose();
    } else {
      // Letters and Enter belong to the menu while it is open, not to the list's shortcuts.
      event.stopPropagation();
    }
  };

  return (
    <div
      ref={menuRef}
      role="menu"
      onKeyDown={handleKeyDown}
      style={{ left: position.left, top: position.top }}
      className="fixed z-50 min-w-44 rounded-xl border border-line bg-surface p-1 text-sm text-ink shadow-xl"
    >
      {items.map((item, index) =>
        item === "divider" ? (
          <div key={`divider-${index}`} role="separator" className="my-1 h-px bg-line" />
        ) : (
          <button
            key={item.choice}
            type="button"
            role="menuitem"
            onClick={() => onChoose(item.choice)}
            className={`flex w-full items-center gap-2 rounded-lg px-2.5 py-1.5 text-left focus:outline-none ${
              item.danger
                ? "text-red-600 hover:bg-red-50 focus:bg-red-50 dark:text-red-400 dark:hover:bg-red-500/15 dark:focus:bg-red-500/15"
                : "hover:bg-surface-muted focus:bg-surface-muted"
            }`}
          >
            <item.icon size={15} aria-hidden />
            {item.label}
          </button>
        ),
      )}
    </div>
  );
}
