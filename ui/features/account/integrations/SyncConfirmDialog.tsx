import * as Dialog from "@radix-ui/react-dialog";
import { RefreshCw } from "lucide-react";
import { useLanguage } from "@/core/i18n";
import { syncConfirmTexts } from "./texts";

interface SyncConfirmDialogProps {
  open: boolean;
  onAnswer: (confirmed: boolean) => void;
}

/** "Sync now?" before a full sync starts. */
export function SyncConfirmDialog({ open, onAnswer }: SyncConfirmDialogProps) {
  const { language } = useLanguage();
  const texts = language === "da" ? syncConfirmTexts.da : syncConfirmTexts.en;
  return (
    <Dialog.Root open={open} onOpenChange={(isOpen) => !isOpen && onAnswer(false)}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40 backdrop-blur-sm" />
        <Dialog.Content
          role="alertdialog"
          className="fixed top-1/2 left-1/2 z-50 w-[min(26rem,calc(100vw-2rem))] -translate-x-1/2 -translate-y-1/2 rounded-2xl border border-line bg-surface p-6 text-ink shadow-2xl"
        >
          <div className="flex size-10 items-center justify-center rounded-full bg-accent-50 text-accent-600 dark:bg-accent-500/15 dark:text-accent-300">
            <RefreshCw className="size-5" aria-hidden="true" />
          </div>
          <Dialog.Title className="mt-4 font-display text-lg font-semibold">{texts.title}</Dialog.Title>
          <Dialog.Description className="mt-1.5 text-sm text-ink-muted">{texts.text}</Dialog.Description>
          <div className="mt-6 flex justify-end gap-2">
            <button
              type="button"
              onClick={() => onAnswer(false)}
              className="rounded-lg border border-line px-4 py-2 text-sm font-medium hover:bg-surface-muted"
            >
              {texts.cancel}
            </button>
            <button
              type="button"
              autoFocus
              onClick={() => onAnswer(true)}
              className="rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700"
            >
              {texts.confirm}
            </button>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
