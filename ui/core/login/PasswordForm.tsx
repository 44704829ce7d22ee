import { LoaderCircle } from "lucide-react";
import { useEffect, useId, useRef, type FormEvent } from "react";
import { LabelledField, PasswordInput, inputClass } from "./formControls";
import type { LegalDocumentKind } from "./legal/legalDocument";
import type { LoginTexts } from "./texts";
import type { LoginForm } from "./useLoginForm";

// Samples in the empty fields, Danish in every language.
const placeholders = { fullName: "Mette Jensen", company: "Firma ApS", email: "mette@firma.dk" };

interface PasswordFormProps {
  form: LoginForm;
  texts: LoginTexts;
  onOpenLegal: (kind: LegalDocumentKind) => void;
}

const linkClass =
  "font-medium text-accent-600 underline-offset-2 hover:underline focus-visible:underline dark:text-accent-400";

/** E-mail and password (and in sign-up mode name, company, confirmation and terms). */
export function PasswordForm({ form, texts, onOpenLegal }: PasswordFormProps) {
  const { mode, fields, setField, submitting } = form;
  const signUp = mode === "signUp";
  const id = useId();
  const firstField = useRef<HTMLInputElement>(null);

  // Opening the form puts the cursor where typing starts.
  useEffect(() => {
    firstField.current?.focus();
  }, []);

  const handleSubmit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    void form.submit();
  };

  return (
    <form id={`${id}-form`} onSubmit={handleSubmit} className="space-y-4 pt-1">
      {signUp && (
        <>
          <LabelledField id={`${id}-name`} label={texts.fullName}>
            <input
              ref={firstField}
              id={`${id}-name`}
              name="name"
              autoComplete="name"
              required
              value={fields.fullName}
              onChange={(event) => setField("fullName", event.target.value)}
              placeholder={placeholders.fullName}
              className={inputClass}
            />
          </LabelledField>
          <LabelledField
            id={`${id}-company`}
            label={
              <>
                {texts.company} <span className="font-normal text-ink-muted">({texts.optional})</span>
              </>
            }
          >
            <input
              id={`${id}-company`}
              name="company"
              autoComplete="organization"
              value={fields.company}
              onChange={(event) => setField("company", event.target.value)}
              placeholder={placeholders.company}
              className={inputClass}
            />
          </LabelledField>
        </>
      )}
      <LabelledField id={`${id}-email`} label={texts.email}>
        <input
          ref={signUp ? undefined : firstField}
          id={`${id}-email`}
          name="email"
          type="email"
          autoComplete="email"
          required
          value={fields.email}
          onChange={(event) => setField("email", event.target.value)}
          placeholder={placeholders.email}
          className={inputClass}
        />
      </LabelledField>
      <LabelledField id={`${id}-password`} label={texts.password}>
        <PasswordInput
          id={`${id}-password`}
          name="password"
          autoComplete={signUp ? "new-password" : "current-password"}
          required
          value={fields.password}
          onChange={(event) => setField("password", event.target.value)}
          showLabel={texts.showPassword}
          hideLabel={texts.hidePassword}
        />
      </LabelledField>
      {signUp && (
        <LabelledField id={`${id}-confirm`} label={texts.confirmPassword}>
          <PasswordInput
            id={`${id}-confirm`}
            name="confirmPassword"
            autoComplete="new-password"
            required
            value={fields.confirmPassword}
            onChange={(event) => setField("confirmPassword", event.target.value)}
            showLabel={texts.showPassword}
            hideLabel={texts.hidePassword}
          />
        </LabelledField>
      )}

      {signUp ? (
        <div className="flex items-start gap-2.5 text-sm text-ink-muted">
          <input
            id={`${id}-terms`}
            type="checkbox"
            // Checked by the submit rules, so the user reads our message rather than the browser's.
            aria-required="true"
            checked={fields.acceptTerms}
            onChange={(event) => setField("acceptTerms", event.target.checked)}
            className="mt-0.5 size-4 shrink-0 accent-accent-600"
          />
          <span>
            <label htmlFor={`${id}-terms`}>{texts.acceptTerms}</label>{" "}
            <button type="button" className={linkClass} onClick={() => onOpenLegal("terms")}>
              {texts.termsOfService}
            </button>{" "}
            {texts.and}{" "}
            <button type="button" className={linkClass} onClick={() => onOpenLegal("privacy")}>
              {texts.privacyPolicy}
            </button>
          </span>
        </div>
      ) : (
        <div className="flex items-center justify-between text-sm">
          <label className="flex items-center gap-2 text-ink-muted">
            <input
              type="checkbox"
              checked={fields.rememberMe}
              onChange={(event) => setField("rememberMe", event.target.checked)}
              className="size-4 accent-accent-600"
            />
            {texts.rememberMe}
          </label>
          <button type="button" className={linkClass} onClick={form.askPasswordReset}>
            {texts.forgotPassword}
          </button>
        </div>
      )}

      <button
        type="submit"
        disabled={submitting}
        className="flex w-full items-center justify-center gap-2 rounded-lg bg-accent-600 px-4 py-2.5 text-sm font-semibold text-white shadow-sm shadow-accent-600/30 transition-colors duration-150 hover:bg-accent-700 disabled:cursor-not-allowed disabled:opacity-70"
      >
        {submitting && <LoaderCircle className="size-4 animate-spin" aria-hidden="true" />}
        {submitting ? (signUp ? texts.creatingAccount : texts.loggingIn) : signUp ? texts.signup : texts.login}
      </button>
    </form>
  );
}
