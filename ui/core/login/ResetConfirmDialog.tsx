import * as Dialog from "@radix-ui/react-dialog";
import { KeyRound } from "lucide-react";
import { commonTexts, useTexts } from "@/core/i18n";
import type { LoginTexts } from "./texts";

interface ResetConfirmDialogProps {
  open: boolean;
  email: string;
  texts: LoginTexts;
  onAnswer: (confirmed: boolean) => void;
}

/** The yes/no question before a password-reset mail is asked for. */
export function ResetConfirmDialog({ open, email, texts, onAnswer }: ResetConfirmDialogProps) {
  const common = useTexts(commonTexts);
  return (
    <Dialog.Root open={open} onOpenChange={(isOpen) => !isOpen && onAnswer(false)}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40 backdrop-blur-sm" />
        <Dialog.Content
          role="alertdialog"
          className="fixed top-1/2 left-1/2 z-50 w-[min(24rem,calc(100vw-2rem))] -translate-x-1/2 -translate-y-1/2 rounded-2xl border border-line bg-surface p-6 text-ink shadow-2xl"
        >
          <div className="flex size-10 items-center justify-center rounded-full bg-accent-50 text-accent-600 dark:bg-accent-500/15 dark:text-accent-300">
            <KeyRound className="size-5" aria-hidden="true" />
          </div>
          <Dialog.Title className="mt-4 font-display text-lg font-semibold">{texts.forgotPassword}</Dialog.Title>
          <Dialog.Description className="mt-1.5 text-sm text-ink-muted">
            {texts.resetConfirmation}
            <span className="mt-2 block font-medium break-all text-ink">{email.trim()}</span>
          </Dialog.Description>
          <div className="mt-6 flex justify-end gap-2">
            <button
              type="button"
              onClick={() => onAnswer(false)}
              className="rounded-lg border border-line px-4 py-2 text-sm font-medium hover:bg-surface-muted"
            >
              {common.no}
            </button>
            <button
              type="button"
              autoFocus
              onClick={() => onAnswer(true)}
              className="rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700"
            >
              {common.yes}
            </button>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
