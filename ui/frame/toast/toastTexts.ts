import { commonTexts, statusTexts, textsFor } from "@/core/i18n";
import type { ApiErrorTexts } from "./describeApiError";

const status = textsFor(statusTexts, "da");

/** The toast service speaks Danish whatever the UI language: its texts are fixed at start. */
export const toastTexts: ApiErrorTexts & { close: string } = {
  networkError: status.networkError,
  networkErrorDesc: status.networkErrorDesc,
  retry: status.retry,
  authError: status.authError,
  authErrorDesc: status.authErrorDesc,
  serverError: status.serverError,
  serverErrorDesc: status.serverErrorDesc,
  unknownError: status.unknownError,
  unknownErrorDesc: status.unknownErrorDesc,
  close: textsFor(commonTexts, "da").close,
};
