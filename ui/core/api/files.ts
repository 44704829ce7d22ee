import { ApiError } from "./apiError";
import { fetchWithAuth } from "./fetchWithAuth";

/** Sends one file as the multipart part "file"; the HTTP layer sets the form boundary. */
export function uploadFile<T>(path: string, file: Blob, fileName: string, signal?: AbortSignal): Promise<T | undefined> {
  const form = new FormData();
  form.append("file", file, fileName);
  return fetchWithAuth<T>(path, { method: "POST", body: form, signal });
}

export interface DownloadedFile {
  bytes: ArrayBuffer;
  contentType: string;
}

/** Fetches a binary answer with the session headers and returns its bytes and content type. */
export async function downloadFile(path: string, signal?: AbortSignal): Promise<DownloadedFile> {
  const response: unknown = await fetchWithAuth(path, { signal, rawResponse: true });
  if (!(response instanceof Response)) throw new ApiError("Unexpected response type");
  return {
    bytes: await response.arrayBuffer(),
    contentType: response.headers.get("Content-Type") ?? "application/octet-stream",
  };
}
