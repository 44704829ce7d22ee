import { useCallback, useEffect, useRef, useState } from "react";
import { statusTexts, useTexts } from "@/core/i18n";
import { storeSession } from "@/core/session";
import { openExternally, useDeepLinkListener } from "@/frame/host";
import { getAppleAuthUrl, getMicrosoftAuthUrl } from "./api";
import { openAuthSession } from "./authSession";
import { callbackParameters, readSignOnCallback, type SignOnOutcome } from "./signOnCallback";
import { loginTexts } from "./texts";

export type SignOnProvider = "microsoft" | "apple";

/** A click this soon after the screen appears is taken for a stray one and ignored. */
export const SIGN_ON_READY_MS = 100;

interface SingleSignOnOptions {
  onSignedIn: () => void;
  showError: (message: string) => void;
  clearError: () => void;
  /** A password sign-in or sign-up is running. */
  submitting: boolean;
}

export interface SingleSignOn {
  /** A flow was started here and has not ended; the buttons stay disabled meanwhile. */
  running: boolean;
  ready: boolean;
  start: (provider: SignOnProvider) => Promise<void>;
}

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : "";
}

/**
 * Single sign-on in the system browser: the service's address is opened outside the program
 * and the answer comes back as a "norva://oauth-callback/…" deep link. Only a flow started
 * here is answered; there is no time limit, the user may abandon the browser at any point.
 */
export function useSingleSignOn({ onSignedIn, showError, clearError, submitting }: SingleSignOnOptions): SingleSignOn {
  const texts = useTexts(loginTexts);
  const status = useTexts(statusTexts);
  const [running, setRunning] = useState(false);
  const [ready, setReady] = useState(false);
  // Set while a callback would be welcome; cleared by the first one, as the host delivers twice.
  const awaitingCallback = useRef(false);
  const runningRef = useRef(false);

  useEffect(() => {
    const timer = setTimeout(() => setReady(true), SIGN_ON_READY_MS);
    return () => clearTimeout(timer);
  }, []);

  const stop = useCallback(() => {
    awaitingCallback.current = false;
    runningRef.current = false;
    setRunning(false);
  }, []);

  const finish = useCallback(
    async (outcome: SignOnOutcome) => {
      awaitingCallback.current = false;
      console.info("[Login] Single sign-on callback:", outcome.kind);
      if (outcome.kind === "failed") {
        showError(outcome.message ?? status.ssoLoginFailed);
        stop();
        return;
      }
      if (outcome.kind === "invalid") {
        showError(status.invalidSsoResponse);
        stop();
        return;
      }
      try {
        await storeSession(outcome.session);
      } catch (error) {
        showError(messageOf(error) || texts.ssoFailed);
        stop();
        return;
      }
      stop();
      onSignedIn();
    },
    [onSignedIn, showError, status, stop, texts],
  );

  useDeepLinkListener({
    onOAuthCallback: (provider, parameters) => {
      if (!awaitingCallback.current) {
        console.info("[Login] Ignored a sign-on callback that no flow here is waiting for:", provider);
        return;
      }
      void finish(readSignOnCallback(parameters));
    },
  });

  const handleCallbackAddress = useCallback(
    async (address: string) => {
      let parameters: URLSearchParams;
      try {
        parameters = callbackParameters(address);
      } catch {
        showError(status.failedToParseSsoCallback);
        stop();
        return;
      }
      await finish(readSignOnCallback(parameters));
    },
    [finish, showError, status, stop],
  );

  const start = useCallback(
    async (provider: SignOnProvider) => {
      if (!ready || runningRef.current || submitting) return;
      clearError();
      runningRef.current = true;
      awaitingCallback.current = true;
      setRunning(true);
      try {
        // This host has no native Apple sign-in, so Apple takes the web flow as well.
        const answer = provider === "microsoft" ? await getMicrosoftAuthUrl("login", "desktop") : await getAppleAuthUrl("desktop");
        const url = answer?.auth_url;
        if (!url) throw new Error(texts.noOAuthUrl);
        const callbackAddress = await openAuthSession(url);
        if (callbackAddress !== null) {
          awaitingCallback.current = false;
          await handleCallbackAddress(callbackAddress);
          return;
        }
        try {
          await openExternally(url);
          console.info("[Login] Opened the sign-on page in the system browser:", provider);
        } catch (error) {
          console.warn("[Login] Could not open the sign-on page:", error);
          showError(status.failedToOpenLoginWindow);
          stop();
        }
      } catch (error) {
        showError(messageOf(error) || texts.ssoFailed);
        stop();
      }
    },
    [clearError, handleCallbackAddress, ready, showError, status, stop, submitting, texts],
  );

  return { running, ready, start };
}
