/** The nine common texts the shared API-error toast uses (always the Danish record). */
export interface ApiErrorTexts {
  networkError: string;
  networkErrorDesc: string;
  retry: string;
  authError: string;
  authErrorDesc: string;
  serverError: string;
  serverErrorDesc: string;
  unknownError: string;
  unknownErrorDesc: string;
}

export interface ApiErrorDescription {
  title: string;
  message: string;
  /** The request never got an answer: offer a retry that sends the global refresh signal. */
  offersRetry: boolean;
}

/** A server's own sentence is shown only when it is short enough to read in a toast. */
const MAX_OWN_MESSAGE_LENGTH = 200;

function messageOf(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === "string") return error;
  if (typeof error === "object" && error !== null && "message" in error) {
    const { message } = error as { message: unknown };
    if (typeof message === "string") return message;
  }
  return "";
}

export function describeApiError(
  error: unknown,
  fallbackMessage: string | undefined,
  texts: ApiErrorTexts,
): ApiErrorDescription {
  if (error instanceof TypeError && error.message.includes("fetch")) {
    return { title: texts.networkError, message: texts.networkErrorDesc, offersRetry: true };
  }
  const own = messageOf(error);
  const lower = own.toLowerCase();
  const containsAny = (...needles: string[]) => needles.some((needle) => lower.includes(needle));
  if (own && containsAny("unauthorized", "401", "token")) {
    return { title: texts.authError, message: texts.authErrorDesc, offersRetry: false };
  }
  if (own && containsAny("500", "server")) {
    return { title: texts.serverError, message: texts.serverErrorDesc, offersRetry: false };
  }
  if (own && containsAny("network", "connection", "fetch")) {
    return { title: texts.networkError, message: texts.networkErrorDesc, offersRetry: false };
  }
  const message =
    own && own.length < MAX_OWN_MESSAGE_LENGTH ? own : fallbackMessage || texts.unknownErrorDesc;
  return { title: texts.unknownError, message, offersRetry: false };
}
