import { act, renderHook, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeNetwork, jsonResponse } from "@/core/testing/fakeNetwork";
import { createQueryWrapper } from "@/core/testing/queryClient";
import { setUpTestClient } from "@/core/testing/apiClient";
import { PREFERENCE_WRITE_DELAY, useBookingAssistant } from "./useBookingAssistant";

const agents = [{ id: "a1", agent_type: "dadaveveri", config: { calendar_booking: { enabled: true } } }];

function serve(preferences: () => Record<string, unknown>) {
  return installFakeNetwork((request) => {
    const path = new URL(request.url).pathname;
    if (path === "/api/agents") return jsonResponse(agents);
    if (path === "/api/user/activity-preferences" && request.method === "GET") return jsonResponse(preferences());
    if (path === "/api/user/activity-preferences" && request.method === "PUT") return jsonResponse({ success: true });
    return jsonResponse({ detail: "unexpected" }, 500);
  });
}

const writes = (requests: { method: string; url: string; body: unknown }[]) =>
  requests.filter((request) => request.method === "PUT").map((request) => JSON.parse(String(request.body)));

beforeEach(async () => {
  await setUpTestClient({ token: "tok", tenant_id: "ten", user_id: "usr" });
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("booking assistant switches", () => {
  it("does not write on load, and two flips within 300 ms write once with the rest as the service has it now", async () => {
    let stored: Record<string, unknown> = { daily_summary_enabled: false, daily_summary_time: "08:00", booking_auto_suggest_times: false };
    const { requests } = serve(() => stored);
    const { wrapper } = createQueryWrapper();
    const { result } = renderHook(() => useBookingAssistant(), { wrapper });
    await waitFor(() => expect(result.current.shown).toBe(true));
    // Absent on the service reads as on; present values are taken as they are.
    expect(result.current.switches).toEqual({ autoSuggest: false, reminders: true });
    expect(writes(requests)).toEqual([]);

    // Meanwhile another screen changed the daily summary: the write must keep that.
    stored = { daily_summary_enabled: true, daily_summary_time: "07:30" };
    vi.useFakeTimers({ shouldAdvanceTime: true });
    act(() => result.current.change({ reminders: false }));
    act(() => vi.advanceTimersByTime(PREFERENCE_WRITE_DELAY - 100));
    act(() => result.current.change({ autoSuggest: true }));
    act(() => vi.advanceTimersByTime(PREFERENCE_WRITE_DELAY - 1));
    expect(writes(requests)).toEqual([]);
    act(() => vi.advanceTimersByTime(1));
    await waitFor(() => expect(writes(requests)).toHaveLength(1));
    expect(writes(requests)[0]).toEqual({
      daily_summary_enabled: true,
      daily_summary_time: "07:30",
      booking_assistant_enabled: true,
      booking_auto_suggest_times: true,
      booking_send_reminders: false,
    });
    await waitFor(() => expect(result.current.saving).toBe(false));
  });

  it("writes the client defaults for the rest when the read before the write fails", async () => {
    let fail = false;
    const { requests } = installFakeNetwork((request) => {
      const path = new URL(request.url).pathname;
      if (path === "/api/agents") return jsonResponse(agents);
      if (request.method === "GET") return fail ? jsonResponse({ detail: "down" }, 500) : jsonResponse({});
      return jsonResponse({ success: true });
    });
    vi.spyOn(console, "warn").mockImplementation(() => {});
    const { wrapper } = createQueryWrapper();
    const { result } = renderHook(() => useBookingAssistant(), { wrapper });
    await waitFor(() => expect(result.current.shown).toBe(true));
    fail = true;
    act(() => result.current.change({ autoSuggest: false }));
    await waitFor(() => expect(writes(requests)).toHaveLength(1), { timeout: 2000 });
    expect(writes(requests)[0]).toMatchObject({ daily_summary_enabled: false, daily_summary_time: "08:00", booking_auto_suggest_times: false, booking_send_reminders: true });
  });
});
