import { useCallback, useState } from "react";
import { useTexts } from "@/core/i18n";
import { login, requestPasswordReset, signup, storeSession } from "@/core/session";
import { brokenSignUpRule, type LoginMode } from "./submitRules";
import { loginTexts } from "./texts";

export interface LoginFields {
  fullName: string;
  company: string;
  email: string;
  password: string;
  confirmPassword: string;
  acceptTerms: boolean;
  /** Shown in sign-in mode; the session lasts until sign-out either way. */
  rememberMe: boolean;
}

const emptyFields: LoginFields = {
  fullName: "",
  company: "",
  email: "",
  password: "",
  confirmPassword: "",
  acceptTerms: false,
  rememberMe: false,
};

export interface LoginForm {
  mode: LoginMode;
  fields: LoginFields;
  setField: <K extends keyof LoginFields>(name: K, value: LoginFields[K]) => void;
  formOpen: boolean;
  toggleForm: () => void;
  submitting: boolean;
  errorMessage: string | null;
  successMessage: string | null;
  showError: (message: string) => void;
  clearError: () => void;
  submit: () => Promise<void>;
  /** The yes/no question before a reset mail is asked for. */
  resetConfirmOpen: boolean;
  askPasswordReset: () => void;
  answerPasswordReset: (confirmed: boolean) => Promise<void>;
  switchMode: () => void;
}

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : "";
}

/** The password half of the sign-in screen: fields, submit rules, the reset mail and the mode switch. */
export function useLoginForm(onSignedIn: () => void): LoginForm {
  const texts = useTexts(loginTexts);
  const [mode, setMode] = useState<LoginMode>("signIn");
  const [fields, setFields] = useState<LoginFields>(emptyFields);
  const [formOpen, setFormOpen] = useState(false);
  const [submitting, setSubmitting] = useState(false);
  const [errorMessage, setErrorMessage] = useState<string | null>(null);
  const [successMessage, setSuccessMessage] = useState<string | null>(null);
  const [resetConfirmOpen, setResetConfirmOpen] = useState(false);

  const setField = useCallback(<K extends keyof LoginFields>(name: K, value: LoginFields[K]) => {
    setFields((current) => ({ ...current, [name]: value }));
  }, []);
  const showError = useCallback((message: string) => setErrorMessage(message), []);
  const clearError = useCallback(() => setErrorMessage(null), []);
  const toggleForm = useCallback(() => setFormOpen((open) => !open), []);

  const submit = useCallback(async () => {
    setErrorMessage(null);
    setSubmitting(true);
    try {
      let response;
      if (mode === "signUp") {
        const broken = brokenSignUpRule(fields);
        if (broken) {
          setErrorMessage(texts[broken]);
          return;
        }
        response = await signup({ email: fields.email, password: fields.password, name: fields.fullName, company: fields.company });
      } else {
        response = await login(fields.email, fields.password);
      }
      await storeSession(response);
      onSignedIn();
    } catch (error) {
      setErrorMessage(messageOf(error) || texts.loginFailed);
    } finally {
      setSubmitting(false);
    }
  }, [fields, mode, onSignedIn, texts]);

  const askPasswordReset = useCallback(() => {
    setErrorMessage(null);
    setSuccessMessage(null);
    if (fields.email.trim() === "") {
      setErrorMessage(texts.enterEmailFirst);
      return;
    }
    setResetConfirmOpen(true);
  }, [fields.email, texts]);

  const answerPasswordReset = useCallback(
    async (confirmed: boolean) => {
      setResetConfirmOpen(false);
      if (!confirmed) return;
      try {
        await requestPasswordReset(fields.email.trim());
      } catch (error) {
        // The answer must not tell whether the address has an account.
        console.warn("[Login] Password reset request failed:", messageOf(error));
      }
      setSuccessMessage(texts.resetSuccess);
    },
    [fields.email, texts],
  );

  const switchMode = useCallback(() => {
    setMode((current) => (current === "signIn" ? "signUp" : "signIn"));
    setErrorMessage(null);
    setSuccessMessage(null);
    setFields((current) => ({ ...current, password: "", confirmPassword: "" }));
    setFormOpen(false);
  }, []);

  return {
    mode,
    fields,
    setField,
    formOpen,
    toggleForm,
    submitting,
    errorMessage,
    successMessage,
    showError,
    clearError,
    submit,
    resetConfirmOpen,
    askPasswordReset,
    answerPasswordReset,
    switchMode,
  };
}
