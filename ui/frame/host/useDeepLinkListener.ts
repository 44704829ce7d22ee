import { dispatchDeepLink } from "./deepLink";
import type { DeepLinkCallbacks } from "./deepLink";
import { useHostEvent } from "./useHostEvent";

export const DEEP_LINK_EVENT = "deep-link";

/**
 * For screens that wait for a sign-on or connection callback: every "deep-link" event is
 * checked and a valid one reaches the callbacks. The host may deliver the same address twice,
 * so callbacks must tolerate repeats.
 */
export function useDeepLinkListener(callbacks: DeepLinkCallbacks): void {
  useHostEvent(DEEP_LINK_EVENT, (payload) => dispatchDeepLink(payload, callbacks));
}
