export { productionApiBase, resolveApiBase, withQuery } from "./apiBase";
export { ApiError } from "./apiError";
export { initializeApiClient, type ApiClientConfig } from "./config";
export { userMessageForCode, userMessageForError, type ErrorCode } from "./errorCodes";
export { fetchWithAuth, type RawRequestOptions, type RequestOptions } from "./fetchWithAuth";
export { readEventStream, streamWithAuth } from "./eventStream";
export { refreshAccessToken } from "./refresh";
export { downloadFile, uploadFile, type DownloadedFile } from "./files";
export {
  fetchSingleSignOn, fetchWithTokenAndTenant, postFormWithTokenAndTenant, postSignInRequest,
  type FormUploadAnswer, type FormUploadOptions, type SingleSignOnOptions,
} from "./bypass";
