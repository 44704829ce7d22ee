import { RefreshCw } from "lucide-react";
import { ConfirmDialog } from "@/core/dialogs/ConfirmDialog";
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
    <ConfirmDialog
      open={open}
      icon={RefreshCw}
      title={texts.title}
      description={texts.text}
      cancelLabel={texts.cancel}
      confirmLabel={texts.confirm}
      onAnswer={onAnswer}
    />
  );
}
