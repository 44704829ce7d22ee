import * as Tooltip from "@radix-ui/react-tooltip";
import { useId, useState } from "react";
import { useTexts } from "@/core/i18n";
import { LanguagePicker } from "@/core/i18n/LanguagePicker";
import { ThemeCycleButton } from "@/frame/layout/ThemeCycleButton";
import type { LegalDocumentKind } from "./legal/legalDocument";
import { LegalDialog } from "./legal/LegalDialog";
import { MessageBox } from "./MessageBox";
import { PasswordForm } from "./PasswordForm";
import { ResetConfirmDialog } from "./ResetConfirmDialog";
import { ShowcasePanel } from "./ShowcasePanel";
import { SignOnButtons } from "./SignOnButtons";
import { loginTexts } from "./texts";
import { useLoginForm } from "./useLoginForm";
import { useSingleSignOn } from "./useSingleSignOn";

export interface LoginScreenProps {
  /** Called once the new session is stored: the UI becomes signed in and goes to "/dashboard". */
  onSignedIn: () => void;
}

/** Sign-in and sign-up with a password, Microsoft or Apple; the first screen a new user sees. */
export function LoginScreen({ onSignedIn }: LoginScreenProps) {
  const texts = useTexts(loginTexts);
  const form = useLoginForm(onSignedIn);
  const signOn = useSingleSignOn({
    onSignedIn,
    showError: form.showError,
    clearError: form.clearError,
    submitting: form.submitting,
  });
  const [legalOpen, setLegalOpen] = useState<LegalDocumentKind | null>(null);
  const formId = useId();
  const signUp = form.mode === "signUp";

  return (
    <div className="flex h-screen overflow-hidden bg-surface text-ink">
      <ShowcasePanel />
      <main className="relative flex flex-1 flex-col overflow-y-auto bg-surface-muted/60 dark:bg-surface">
        <div className="flex items-center justify-end gap-2 p-5">
          <Tooltip.Provider>
            <ThemeCycleButton />
          </Tooltip.Provider>
          <LanguagePicker />
        </div>

        <div className="flex flex-1 items-center justify-center px-6 pb-12">
          <div className="w-full max-w-[25rem] rounded-2xl border border-line bg-surface p-8 shadow-xl shadow-black/[0.04] dark:bg-surface-muted dark:shadow-black/30">
            <h1 className="font-display text-2xl font-semibold tracking-tight">{signUp ? texts.createAccount : texts.welcomeBack}</h1>
            <p className="mt-1 text-sm text-ink-muted">{signUp ? texts.getStarted : texts.signInToContinue}</p>

            <div className="mt-6 space-y-3 empty:hidden">
              <MessageBox kind="error" message={form.errorMessage} />
              <MessageBox kind="success" message={form.successMessage} />
            </div>
            {signOn.running && <p className="mt-4 text-center text-xs text-ink-muted">{texts.waitingForBrowser}</p>}

            <div className="mt-6">
              <SignOnButtons
                mode={form.mode}
                texts={texts}
                signOnDisabled={signOn.running || form.submitting || !signOn.ready}
                signOnRunning={signOn.running}
                formOpen={form.formOpen}
                onSignOn={(provider) => void signOn.start(provider)}
                onTogglePasswordForm={form.toggleForm}
                formId={formId}
              >
                {form.formOpen && <PasswordForm form={form} texts={texts} onOpenLegal={setLegalOpen} />}
              </SignOnButtons>
            </div>

            <p className="mt-8 text-center text-sm text-ink-muted">
              {signUp ? texts.haveAccount : texts.noAccount}{" "}
              <button
                type="button"
                onClick={form.switchMode}
                className="font-semibold text-accent-600 underline-offset-2 hover:underline dark:text-accent-400"
              >
                {signUp ? texts.signInNow : texts.signUpNow}
              </button>
            </p>
          </div>
        </div>
      </main>

      <LegalDialog kind={legalOpen} onClose={() => setLegalOpen(null)} />
      <ResetConfirmDialog
        open={form.resetConfirmOpen}
        email={form.fields.email}
        texts={texts}
        onAnswer={(confirmed) => void form.answerPasswordReset(confirmed)}
      />
    </div>
  );
}
