export type LoginMode = "signIn" | "signUp";

export interface SignUpChecks {
  acceptTerms: boolean;
  password: string;
  confirmPassword: string;
}

/** The first sign-up rule the form breaks, in the order the user is told: terms, then the passwords. */
export function brokenSignUpRule(checks: SignUpChecks): "mustAcceptTerms" | "passwordsDontMatch" | null {
  if (!checks.acceptTerms) return "mustAcceptTerms";
  if (checks.password !== checks.confirmPassword) return "passwordsDontMatch";
  return null;
}
