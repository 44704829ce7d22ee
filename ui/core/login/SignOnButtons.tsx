import { KeyRound, LoaderCircle } from "lucide-react";
import type { ReactNode } from "react";
import { AppleLogo, MicrosoftLogo } from "./ProviderLogos";
import type { LoginMode } from "./submitRules";
import type { LoginTexts } from "./texts";
import type { SignOnProvider } from "./useSingleSignOn";

interface SignOnButtonsProps {
  mode: LoginMode;
  texts: LoginTexts;
  /** Single sign-on is not available (running, submitting, or the screen has just appeared). */
  signOnDisabled: boolean;
  signOnRunning: boolean;
  formOpen: boolean;
  onSignOn: (provider: SignOnProvider) => void;
  onTogglePasswordForm: () => void;
  /** The collapsible password form, placed under the button row. */
  children: ReactNode;
  formId: string;
}

const outlineButton =
  "flex items-center justify-center gap-2.5 text-center rounded-lg border border-line bg-surface px-3 py-2.5 text-sm font-medium text-ink shadow-sm transition-colors duration-150 hover:bg-surface-muted disabled:cursor-not-allowed disabled:opacity-60";

/** Microsoft first, then the divider, then password and Apple side by side. */
export function SignOnButtons(props: SignOnButtonsProps) {
  const { mode, texts, signOnDisabled, signOnRunning, formOpen, onSignOn, onTogglePasswordForm, children, formId } = props;
  const signUp = mode === "signUp";
  return (
    <div className="space-y-4">
      <button
        type="button"
        disabled={signOnDisabled}
        onClick={() => onSignOn("microsoft")}
        className={`${outlineButton} w-full py-3`}
      >
        {signOnRunning ? <LoaderCircle className="size-4 animate-spin" aria-hidden="true" /> : <MicrosoftLogo className="size-4" />}
        {signUp ? texts.signUpWithMicrosoft : texts.signInWithMicrosoft}
      </button>

      <div className="flex items-center gap-3 text-xs text-ink-muted">
        <span className="h-px flex-1 bg-line" />
        {signUp ? texts.orSignUpWith : texts.orContinueWith}
        <span className="h-px flex-1 bg-line" />
      </div>

      <div className="grid grid-cols-2 gap-3">
        <button
          type="button"
          aria-expanded={formOpen}
          aria-controls={formId}
          onClick={onTogglePasswordForm}
          className={`${outlineButton} ${
            formOpen
              ? "border-accent-500 bg-accent-50 text-accent-700 hover:bg-accent-50 dark:bg-accent-500/15 dark:text-accent-200 dark:hover:bg-accent-500/15"
              : ""
          }`}
        >
          <KeyRound className="size-4 shrink-0" aria-hidden="true" />
          <span className="leading-tight">{signUp ? texts.signUpWithPassword : texts.signInWithPassword}</span>
        </button>
        <button type="button" disabled={signOnDisabled} onClick={() => onSignOn("apple")} className={outlineButton}>
          <AppleLogo className="size-4 shrink-0" />
          <span className="leading-tight">{signUp ? texts.signUpWithApple : texts.signInWithApple}</span>
        </button>
      </div>

      <div id={formId}>{children}</div>
    </div>
  );
}
