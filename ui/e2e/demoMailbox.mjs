// Connects a fresh account's demo Outlook mailbox through the local consent page and syncs it,
// as a user would; shared by the inbox browser test and the inbox benchmark.
import assert from "node:assert/strict";

/** A JSON client for the service with the session's headers. */
export function serviceClient(apiBase, session) {
  return async function api(path, { method = "GET", body } = {}) {
    const response = await fetch(apiBase + path, {
      method,
      headers: {
        Authorization: `Bearer ${session.token}`,
        "X-Tenant-ID": session.tenantId,
        "X-User-ID": session.userId,
        ...(body ? { "Content-Type": "application/json" } : {}),
      },
      body: body ? JSON.stringify(body) : undefined,
    });
    if (!response.ok) throw new Error(`${method} ${path}: ${response.status} ${await response.text()}`);
    const text = await response.text();
    return text ? JSON.parse(text) : undefined;
  };
}

export async function until(check, { limitMs, stepMs = 500, what }) {
  const end = Date.now() + limitMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) assert.fail(`${what}: not reached within ${limitMs} ms`);
    await new Promise((resolve) => setTimeout(resolve, stepMs));
  }
}

const connectedEntries = (answer) => (Array.isArray(answer) ? answer.filter((entry) => entry.connected) : (answer?.connected ?? []));
const outlookEntry = (answer) => connectedEntries(answer).find((entry) => (entry.integration_type ?? entry.type) === "outlook");

/** Opens the consent page in a browser tab and approves it; resolves once the mailbox is connected. */
export async function connectDemoMailbox(harness, session) {
  const api = serviceClient(harness.apiBase, session);
  const query = new URLSearchParams({ tenant_id: session.tenantId, user_id: session.userId, platform: "desktop" });
  const { auth_url: authUrl } = await api(`/oauth/outlook/authorize?${query}`);
  const consent = await harness.newPage({ signedIn: session });
  try {
    await consent.goto(authUrl);
    await consent.getByRole("button", { name: /tillad|allow|godkend|approve|forbind|connect/i }).first().click();
    await until(async () => outlookEntry(await api("/integrations")), { limitMs: 15_000, what: "the mailbox is connected" });
  } finally {
    await consent.context().close();
  }
}

export function startFullSync(harness, session) {
  return serviceClient(harness.apiBase, session)("/integrations/outlook/full-sync", { method: "POST" });
}

export async function waitForSyncEnd(harness, session, limitMs = 120_000) {
  const api = serviceClient(harness.apiBase, session);
  const progress = await until(
    async () => {
      const answer = await api("/integrations/outlook/sync-progress");
      return ["completed", "failed"].includes(answer?.phase) ? answer : null;
    },
    { limitMs, what: "the mailbox sync has ended" },
  );
  assert.equal(progress.phase, "completed", `the sync failed: ${progress.error ?? ""}`);
}


/** Connects the demo mailbox and runs its first full sync to the end. */
export async function syncDemoMailbox(harness, session) {
  await connectDemoMailbox(harness, session);
  await startFullSync(harness, session);
  await waitForSyncEnd(harness, session);
}
