import { ApiError } from "@/core/api";
import { notesDraftText, saveErrorMessage, sendableAttachmentIds, temporaryAttachmentId, variationFor } from "./composerRules";
import { rankQuickActions } from "./quickActionRanking";

const fallback = "Failed to save draft. Please try again.";

describe("the save error", () => {
  it.each([
    ["the service's own sentence", new ApiError("Mailbox is read-only"), "Mailbox is read-only"],
    ["a message about a server error", new ApiError("Internal Server Error while saving"), fallback],
    ["a Danish server message", new ApiError("Der opstod en fejl på serveren"), fallback],
    ["an empty message", new Error(""), fallback],
    ["something that is no error", "boom", fallback],
  ])("%s", (_name, error, shown) => {
    expect(saveErrorMessage(error, fallback)).toBe(shown);
  });
});

describe("variations", () => {
  const three = [
    { style: "s1", reply_text: "første" },
    { style: "s2", reply_text: "anden" },
    { style: "s3", reply_text: "tredje" },
  ];
  it.each([
    ["three variations show the second", three, "anden"],
    ["one variation shows that one", three.slice(0, 1), "første"],
    ["none shows the draft text", [], "draft"],
  ])("%s", (_name, variations, shown) => {
    expect(notesDraftText("draft", variations)).toBe(shown);
  });

  it("a style with a variation is found by its id", () => {
    expect(variationFor(three, "s3")?.reply_text).toBe("tredje");
    expect(variationFor(three, "other")).toBeUndefined();
  });
});

describe("attachments", () => {
  it("only files the service has taken are sent", () => {
    const attachments = [
      { id: "a1", filename: "tilbud.pdf", size: 10, uploading: false },
      { id: temporaryAttachmentId(1, 0.5), filename: "stor.zip", size: 10, uploading: true },
      { id: "temp-1-2", filename: "left.txt", size: 1, uploading: false },
    ];
    expect(sendableAttachmentIds(attachments)).toEqual(["a1"]);
    expect(temporaryAttachmentId(1700000000000, 0.25)).toBe("temp-1700000000000-250000");
  });
});

describe("quick-action ranking", () => {
  const action = (id: string) => ({ action: id, label: id, icon: "sparkles" });
  const faq = (score: number) => ({ id: "f", question: "q", answer_template: "a", match_score: score });
  const knowledge = (score: number) => ({ id: "k", document_id: "d", title: "t", snippet: "s", match_score: score });
  const ids = (actions: { action: string }[]) => actions.map((entry) => entry.action);

  it("puts tools first in their fixed order, suggestions in service order, notes last", () => {
    const actions = ["notes_reply", "acknowledge", "website", "schedule", "deal_info", "faq_response", "knowledge"].map(action);
    expect(ids(rankQuickActions(actions, [faq(0.9)], [knowledge(0.8)]))).toEqual([
      "faq_response", "schedule", "knowledge", "website", "acknowledge", "deal_info", "notes_reply",
    ]);
  });

  it.each([
    ["a known empty FAQ list scores 0 and drops its tool", [], undefined, ["acknowledge"]],
    ["a best FAQ score under 0.3 drops the tool", [faq(0.29), faq(0.1)], undefined, ["acknowledge"]],
    ["a score of exactly 0.3 keeps it", [faq(0.3)], undefined, ["faq", "acknowledge"]],
    ["an unknown FAQ list keeps it", undefined, undefined, ["faq", "acknowledge"]],
  ])("%s", (_name, faqs, knowledgeMatches, expected) => {
    expect(ids(rankQuickActions([action("acknowledge"), action("faq")], faqs, knowledgeMatches))).toEqual(expected);
  });

  it("knowledge tools share the best knowledge score, and an empty result falls back to Reply", () => {
    expect(ids(rankQuickActions([action("document_search")], [], [knowledge(0.1)]))).toEqual(["reply"]);
    expect(rankQuickActions([], [], [], "Svar")).toEqual([{ action: "reply", label: "Svar", icon: "email" }]);
  });
});
