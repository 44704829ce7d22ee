import { KeyRound } from "lucide-react";
import { ConfirmDialog } from "@/core/dialogs/ConfirmDialog";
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
    <ConfirmDialog
      open={open}
      icon={KeyRound}
      title={texts.forgotPassword}
      description={
        <>
          {texts.resetConfirmation}
          <span className="mt-2 block font-medium break-all text-ink">{email.trim()}</span>
        </>
      }
      cancelLabel={common.no}
      confirmLabel={common.yes}
      onAnswer={onAnswer}
    />
  );
}
