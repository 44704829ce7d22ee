import * as Dialog from "@radix-ui/react-dialog";
import { Trash2 } from "lucide-react";
import { useState } from "react";
import { deleteBookingLink } from "../api";
import type { BookingLink } from "../calendarRecords";
import { bookingTexts as texts } from "../texts";

interface DeleteBookingLinkDialogProps {
  link: BookingLink | null;
  onClose: () => void;
  onDeleted: () => void;
}

export function DeleteBookingLinkDialog({ link, onClose, onDeleted }: DeleteBookingLinkDialogProps) {
  const [deleting, setDeleting] = useState(false);
  const handleDelete = async () => {
    if (!link) return;
    setDeleting(true);
    try {
      await deleteBookingLink(link.id);
      onClose();
      onDeleted();
    } catch (error) {
      console.warn("[Bookings] delete link:", error);
    } finally {
      setDeleting(false);
    }
  };
  return (
    <Dialog.Root open={link !== null} onOpenChange={(isOpen) => !isOpen && !deleting && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40 backdrop-blur-sm" />
        <Dialog.Content
          role="alertdialog"
          onPointerDownOutside={(outside) => outside.preventDefault()}
          onEscapeKeyDown={(escape) => deleting && escape.preventDefault()}
          className="fixed top-1/2 left-1/2 z-50 w-[min(26rem,calc(100vw-2rem))] -translate-x-1/2 -translate-y-1/2 rounded-2xl border border-line bg-surface p-6 text-ink shadow-2xl"
        >
          <div className="flex size-10 items-center justify-center rounded-full bg-red-50 text-red-600 dark:bg-red-500/15 dark:text-red-300">
            <Trash2 className="size-5" aria-hidden />
          </div>
          <Dialog.Title className="mt-4 font-display text-lg font-semibold">{texts.deleteLink}</Dialog.Title>
          <Dialog.Description asChild>
            <div className="mt-1.5 space-y-2 text-sm text-ink-muted">
              <p>
                {texts.deleteQuestion}
                <strong className="text-ink">{link?.name}</strong>?
              </p>
              <p>{texts.deleteWarning}</p>
            </div>
          </Dialog.Description>
          <div className="mt-6 flex justify-end gap-2">
            <button type="button" disabled={deleting} onClick={onClose} className="rounded-lg border border-line px-4 py-2 text-sm font-medium hover:bg-surface-muted disabled:opacity-50">
              {texts.cancel}
            </button>
            <button type="button" disabled={deleting} onClick={() => void handleDelete()} className="rounded-lg bg-red-600 px-4 py-2 text-sm font-semibold text-white hover:bg-red-700 disabled:opacity-50">
              {deleting ? texts.deleting : texts.deleteLink}
            </button>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
