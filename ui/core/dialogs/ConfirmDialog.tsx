import * as Dialog from "@radix-ui/react-dialog";
import type { LucideIcon } from "lucide-react";
import type { ReactNode } from "react";

interface ConfirmDialogProps {
  open: boolean;
  icon: LucideIcon;
  title: string;
  description: ReactNode;
  cancelLabel: string;
  confirmLabel: string;
  /** Escape, a click outside and the cancel button all answer false. */
  onAnswer: (confirmed: boolean) => void;
  /** The confirmed work is running: the dialog stays, its buttons wait, the confirm button says this. */
  busyLabel?: string;
}

/** A yes/no question in front of the screen; the confirming button has the focus. */
export function ConfirmDialog({ open, icon: Icon, title, description, cancelLabel, confirmLabel, onAnswer, busyLabel }: ConfirmDialogProps) {
  const busy = busyLabel !== undefined;
  return (
    <Dialog.Root open={open} onOpenChange={(isOpen) => !isOpen && !busy && onAnswer(false)}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40 backdrop-blur-sm" />
        <Dialog.Content
          role="alertdialog"
          className="fixed top-1/2 left-1/2 z-50 w-[min(26rem,calc(100vw-2rem))] -translate-x-1/2 -translate-y-1/2 rounded-2xl border border-line bg-surface p-6 text-ink shadow-2xl"
        >
          <div className="flex size-10 items-center justify-center rounded-full bg-accent-50 text-accent-600 dark:bg-accent-500/15 dark:text-accent-300">
            <Icon className="size-5" aria-hidden="true" />
          </div>
          <Dialog.Title className="mt-4 font-display text-lg font-semibold">{title}</Dialog.Title>
          <Dialog.Description className="mt-1.5 text-sm text-ink-muted">{description}</Dialog.Description>
          <div className="mt-6 flex justify-end gap-2">
            <button
              type="button"
              onClick={() => onAnswer(false)}
              disabled={busy}
              className="rounded-lg border border-line px-4 py-2 text-sm font-medium hover:bg-surface-muted disabled:opacity-50"
            >
              {cancelLabel}
            </button>
            <button
              type="button"
              autoFocus
              onClick={() => onAnswer(true)}
              disabled={busy}
              className="rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700 disabled:opacity-70"
            >
              {busyLabel ?? confirmLabel}
            </button>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
