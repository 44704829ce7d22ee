import { readIntegrations } from "./integrationRecords";

describe("reading GET /integrations", () => {
  it("an object answer lists the connected entries first, then the available ones, each read field by field", () => {
    const list = readIntegrations({
      available: [{ type: "gmail", integration_info: { name: "Ignored", description: "Ignored" } }],
      connected: [
        {
          id: 7,
          integration_type: "outlook",
          type: "ignored",
          integration_info: { name: "Microsoft 365", description: "Outlook og kalender" },
          external_account_name: "Anna Holm",
          created_at: "not a date",
          connected_at: "2026-01-05T10:00:00+01:00",
          metadata: { sync_status: "completed", sync_completed_at: "2026-01-06T08:30:00Z" },
        },
      ],
    });
    expect(list).toEqual([
      {
        id: 7,
        integration_type: "outlook",
        type: "outlook",
        integration_info: { name: "Microsoft 365", description: "Outlook og kalender" },
        external_account_name: "Anna Holm",
        created_at: "not a date",
        connected_at: "2026-01-05T09:00:00.000Z",
        connected: true,
        name: "Microsoft 365",
        description: "Outlook og kalender",
        email: "Anna Holm",
        last_sync: "2026-01-06T08:30:00.000Z",
        metadata: { sync_status: "completed", sync_completed_at: "2026-01-06T08:30:00Z" },
      },
      {
        type: "gmail",
        integration_info: { name: "Ignored", description: "Ignored" },
        connected: false,
        name: "gmail",
        description: "",
        email: "",
        connected_at: null,
        last_sync: null,
        metadata: {},
      },
    ]);
  });

  it.each([
    ["email first", { email: "a@firma.dk", external_account_id: "id-1" }, "a@firma.dk"],
    ["then the account id", { external_account_id: "id-1", external_account_name: "Anna" }, "id-1"],
    ["then the account name", { external_account_name: "Anna" }, "Anna"],
    ["else empty", {}, ""],
  ])("a connection's e-mail: %s", (_, fields, email) => {
    expect(readIntegrations({ connected: [{ type: "outlook", ...fields }] })[0].email).toBe(email);
  });

  it.each([
    ["the first date that parses", { created_at: "2026-02-01T00:00:00Z", connected_at: "garbage" }, "2026-02-01T00:00:00.000Z"],
    ["connected_at before created_at", { connected_at: "2026-03-01T00:00:00Z", created_at: "2026-02-01T00:00:00Z" }, "2026-03-01T00:00:00.000Z"],
    ["none when nothing parses", { connected_at: "", created_at: null }, null],
  ])("connected_at takes %s", (_, fields, expected) => {
    expect(readIntegrations({ connected: [{ type: "outlook", ...fields }] })[0].connected_at).toBe(expected);
  });

  it("last_sync prefers last_sync_at over the metadata's completion time", () => {
    const [entry] = readIntegrations({
      connected: [{ type: "outlook", last_sync_at: "2026-01-07T12:00:00Z", metadata: { sync_completed_at: "2026-01-01T00:00:00Z" } }],
    });
    expect(entry.last_sync).toBe("2026-01-07T12:00:00.000Z");
  });

  it.each([
    ["a list, used unchanged", [{ integration_type: "outlook", weird: true }], "same"],
    ["an object with neither list", { status: "ok" }, []],
    ["null", null, []],
    ["a text", "nope", []],
    ["a number", 3, []],
  ])("%s", (_, answer, expected) => {
    const list = readIntegrations(answer);
    if (expected === "same") expect(list).toBe(answer);
    else expect(list).toEqual(expected);
  });
});
