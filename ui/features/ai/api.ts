import { fetchWithAuth } from "@/core/api";
import {
  readGenerationStatus,
  readToneProfile,
  readToneProfileList,
  type GenerateProfileRequest,
  type GenerationJob,
  type GenerationStatus,
  type ToneProfile,
  type ToneProfileList,
} from "./toneProfileRecords";

export type * from "./toneProfileRecords";

const segment = encodeURIComponent;
const json = (body: unknown) => JSON.stringify(body);

export async function getToneProfiles(signal?: AbortSignal): Promise<ToneProfileList> {
  return readToneProfileList(await fetchWithAuth("/tone-profiles", { signal }));
}

export async function getToneProfile(id: string, signal?: AbortSignal): Promise<ToneProfile> {
  return readToneProfile(await fetchWithAuth(`/tone-profiles/${segment(id)}`, { signal }));
}

export async function deleteToneProfile(id: string): Promise<void> {
  await fetchWithAuth(`/tone-profiles/${segment(id)}`, { method: "DELETE" });
}

export async function setActiveToneProfile(id: string): Promise<void> {
  await fetchWithAuth(`/tone-profiles/${segment(id)}/set-active`, { method: "POST" });
}

export async function updateToneProfileSharing(id: string, shared: boolean): Promise<void> {
  await fetchWithAuth(`/tone-profiles/${segment(id)}/sharing?shared_with_organization=${shared}`, { method: "PUT" });
}

export async function generateToneProfileAsync(request: GenerateProfileRequest): Promise<GenerationJob> {
  const body: Record<string, unknown> = { profile_name: request.profile_name, num_emails: request.num_emails };
  if (request.provider) body.provider = request.provider;
  if (request.is_default !== undefined) body.is_default = request.is_default;
  const answer = await fetchWithAuth<Partial<GenerationJob>>("/tone-profiles/generate-async", { method: "POST", body: json(body) });
  return { job_id: String(answer?.job_id ?? ""), message: answer?.message };
}

export async function getToneProfileGenerationStatus(jobId: string, signal?: AbortSignal): Promise<GenerationStatus> {
  return readGenerationStatus(await fetchWithAuth(`/tone-profiles/generation-status/${segment(jobId)}`, { signal }));
}
