import * as Dialog from "@radix-ui/react-dialog";
import type { ReactNode } from "react";

/** The frame of the screen's three dialogs. */
export function CustomerDialog({ open, title, onOpenChange, children }: { open: boolean; title: string; onOpenChange: (open: boolean) => void; children: ReactNode }) {
  return (
    <Dialog.Root open={open} onOpenChange={onOpenChange}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/30" />
        <Dialog.Content aria-describedby={undefined}
          className="fixed top-1/2 left-1/2 z-50 w-[min(28rem,calc(100vw-2rem))] -translate-x-1/2 -translate-y-1/2 rounded-2xl border border-line bg-surface p-6 text-ink shadow-2xl">
          <Dialog.Title className="mb-4 font-display text-lg font-semibold">{title}</Dialog.Title>
          {children}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}

export const inputClass = "w-full rounded-lg border border-line bg-surface px-3 py-2 text-sm outline-none focus:border-accent-500";
export const primaryButton = "rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700 disabled:opacity-50";
export const secondaryButton = "rounded-lg border border-line px-4 py-2 text-sm font-medium hover:bg-surface-muted";
