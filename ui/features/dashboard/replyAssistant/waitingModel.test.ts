import { describe, expect, it } from "vitest";
import { groupWaitingEmails, initialsOf, previewOf, readMorningReady, toggleChoice, waitingLabel } from "./waitingModel";

describe("waiting conversations", () => {
  it("groups by thread, newest first within and across groups, and a group is ready by its latest e-mail", () => {
    const { emails } = readMorningReady({
      emails: [
        { id: "a1", thread_id: "t1", received_at: "2026-12-10T08:00:00Z", draft_status: "ready" },
        { id: "b1", received_at: "2026-12-12T08:00:00Z" },
        { id: "a2", thread_id: "t1", received_at: "2026-12-13T08:00:00Z" },
        { id: "c1", thread_id: "t2", received_at: "2026-12-11T08:00:00Z", draft_status: "ready" },
      ],
    });
    const groups = groupWaitingEmails(emails);
    expect(groups.map((group) => [group.latest.id, group.emails.map((email) => email.id), group.ready])).toEqual([
      ["a2", ["a2", "a1"], false],
      ["b1", ["b1"], false],
      ["c1", ["c1"], true],
    ]);
  });

  it.each([
    [5.4, "5h"],
    [23.6, "24h"],
    [24, "1d"],
    [30, "1d"],
    [71, "2d"],
  ])("%f hours waiting shows %s", (hours, label) => {
    expect(waitingLabel(hours)).toBe(label);
  });

  it.each([
    ["mette.hansen@firma.dk", "MH"],
    ["jens_ole-k@firma.dk", "JO"],
    ["info@firma.dk", "IN"],
    ["", "?"],
  ])("%s has the initials %s", (address, initials) => {
    expect(initialsOf(address)).toBe(initials);
  });

  it("previews the summary, else the body without tags cut at 120 characters", () => {
    const [withSummary, withBody] = readMorningReady({
      emails: [
        { id: "1", summary: "Kort resumé", body_text: "ignored" },
        { id: "2", body_text: `<p>Hej</p> ${"x".repeat(200)}` },
      ],
    }).emails;
    expect(previewOf(withSummary)).toBe("Kort resumé");
    expect(previewOf(withBody)).toHaveLength(120);
    expect(previewOf(withBody).startsWith("Hej x")).toBe(true);
  });

  it("choosing the same action twice removes the choice; a new action moves the e-mail to the end", () => {
    let choices = toggleChoice(new Map(), "e1", "reply");
    choices = toggleChoice(choices, "e2", "quote");
    choices = toggleChoice(choices, "e1", "schedule");
    expect([...choices]).toEqual([["e2", "quote"], ["e1", "schedule"]]);
    expect([...toggleChoice(choices, "e2", "quote")]).toEqual([["e1", "schedule"]]);
  });
});
