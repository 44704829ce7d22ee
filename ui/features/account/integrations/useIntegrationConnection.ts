import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import { useTexts } from "@/core/i18n";
import { openAuthSession } from "@/core/login";
import { getTenantId, getUserId } from "@/core/session";
import { openExternally, useDeepLinkListener } from "@/frame/host";
import { useToast } from "@/frame/toast";
import { getGmailAuthUrl, getOutlookAuthUrl, getOutlookStatus } from "../api";
import { integrationMessages } from "./texts";

export const RELOAD_AFTER_CALLBACK_MS = 1000;
export const STATUS_CHECK_AFTER_SESSION_MS = 2000;

const alreadyConnected = /allerede tilsluttet|already connected/i;

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : "";
}

/** Opens the consent page outside the web view: system browser, else a pop-up, else this page. */
function openInBrowserWindow(url: string) {
  const popup = window.open(url, "_blank", "width=600,height=700,scrollbars=yes");
  if (popup) popup.opener = null;
  else window.location.href = url;
}

export interface IntegrationConnection {
  /** The provider whose consent address is being fetched. */
  connecting: string | null;
  connect: (type: "gmail" | "outlook") => Promise<void>;
}

/**
 * Connecting a mailbox: the service's consent page opens in the system browser and its answer
 * returns as a "norva://oauth-callback/<provider>" deep link while this screen is shown.
 */
export function useIntegrationConnection(reload: () => void): IntegrationConnection {
  const messages = useTexts(integrationMessages);
  const toast = useToast();
  const [connecting, setConnecting] = useState<string | null>(null);
  const reloadRef = useRef(reload);
  useLayoutEffect(() => {
    reloadRef.current = reload;
  });

  // One pending reload: the host delivers every callback twice.
  const reloadTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const statusTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(
    () => () => {
      clearTimeout(reloadTimer.current);
      clearTimeout(statusTimer.current);
    },
    [],
  );
  const reloadSoon = useCallback(() => {
    clearTimeout(reloadTimer.current);
    reloadTimer.current = setTimeout(() => reloadRef.current(), RELOAD_AFTER_CALLBACK_MS);
  }, []);

  const handleCallback = useCallback(
    (parameters: URLSearchParams) => {
      const error = parameters.get("error");
      const status = parameters.get("status");
      if (error !== null || status === "error") {
        toast.replaceToast({ type: "error", title: messages.oauthError, message: error || messages.unknownError });
      } else if (status === "success") {
        toast.replaceToast({ type: "success", title: messages.connectionSuccessful, message: messages.integrationNowActive });
        reloadSoon();
      } else {
        toast.replaceToast({ type: "error", title: messages.oauthError, message: messages.unexpectedCallback });
      }
    },
    [messages, reloadSoon, toast],
  );

  useDeepLinkListener({ onOAuthCallback: (_provider, parameters) => handleCallback(parameters) });

  // The in-app session (not offered by this host) answers with the callback address itself.
  const handleSessionAnswer = useCallback(
    (address: string) => {
      let parameters: URLSearchParams;
      try {
        parameters = new URL(address.replace(/^norva:\/\//i, "http://")).searchParams;
      } catch {
        toast.error(messages.oauthError, messages.unexpectedCallback);
        return;
      }
      const text = `${parameters.get("error") ?? ""} ${parameters.get("message") ?? ""}`;
      if (alreadyConnected.test(text)) {
        toast.success(messages.alreadyConnected, messages.integrationActive);
        reloadSoon();
      } else {
        handleCallback(parameters);
      }
      clearTimeout(statusTimer.current);
      statusTimer.current = setTimeout(async () => {
        try {
          const [tenantId, userId] = await Promise.all([getTenantId(), getUserId()]);
          if ((await getOutlookStatus(tenantId, userId)).connected) reloadRef.current();
        } catch (error) {
          console.warn("[Integrations] Connection status check failed:", error);
        }
      }, STATUS_CHECK_AFTER_SESSION_MS);
    },
    [handleCallback, messages, reloadSoon, toast],
  );

  const openAuthUrl = useCallback(
    async (url: string) => {
      const answer = await openAuthSession(url);
      if (answer !== null) {
        handleSessionAnswer(answer);
        return;
      }
      try {
        await openExternally(url);
      } catch (error) {
        console.warn("[Integrations] The system browser could not open the consent page:", error);
        openInBrowserWindow(url);
      }
    },
    [handleSessionAnswer],
  );

  const connect = useCallback(
    async (type: "gmail" | "outlook") => {
      setConnecting(type);
      try {
        const [tenantId, userId] = await Promise.all([getTenantId(), getUserId()]);
        const answer =
          type === "gmail" ? await getGmailAuthUrl(tenantId, userId, "desktop") : await getOutlookAuthUrl(tenantId, userId, "desktop");
        if (answer?.auth_url) {
          toast.info(messages.openingLogin, messages.followInstructions);
          await openAuthUrl(answer.auth_url);
        } else {
          toast.error(messages.failedToStart, messages.tryLater);
        }
      } catch (error) {
        toast.error(messages.failedToConnect, messageOf(error) || messages.unknownError);
      } finally {
        setConnecting(null);
      }
    },
    [messages, openAuthUrl, toast],
  );

  return { connecting, connect };
}
