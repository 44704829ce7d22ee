// What screens use of the host: commands and events, opening addresses outside the web view,
// the program's version and the deep-link callbacks of sign-on and mailbox connections.
export { HostUnavailableError, invoke, isInsideHost, listen } from "./bridge";
export { getAppVersion, openExternally, openExternallyOrInNewWindow } from "./shell";
export { checkDeepLink, dispatchDeepLink, type DeepLinkCallbacks, type DeepLinkCheck } from "./deepLink";
export { DEEP_LINK_EVENT, useDeepLinkListener } from "./useDeepLinkListener";
export { useHostEvent } from "./useHostEvent";
