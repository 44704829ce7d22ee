import { invoke } from "@/frame/host";

interface AuthSessionAnswer {
  success?: boolean;
  url?: string;
  error?: string;
}

/**
 * Asks the host for an in-app authentication session ending at a "norva://" address. This
 * desktop host does not offer one, so the usual answer is null: the caller then opens the
 * address in the system browser and waits for the deep link.
 */
export async function openAuthSession(url: string): Promise<string | null> {
  try {
    const answer = (await invoke("open_auth_session", {
      request: { url, callback_url_scheme: "norva" },
    })) as AuthSessionAnswer | null;
    return answer?.success && typeof answer.url === "string" && answer.url ? answer.url : null;
  } catch {
    return null;
  }
}
