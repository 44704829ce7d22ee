import type { Email } from "../../api";
import { detailTexts } from "../../texts";
import { conversationOf, threadSender } from "./threadModel";
import { textsFor } from "@/core/i18n/textTable";

const message = (id: string, receivedAt: string, extra: Partial<Email> = {}): Email => ({
  id,
  subject: "Tilbud",
  from_email: "lene@bageriet.dk",
  received_at: receivedAt,
  is_read: true,
  has_draft: false,
  is_replied: false,
  labels: [],
  ...extra,
});

describe("conversationOf", () => {
  const thread = {
    messages: [
      message("a", "2024-03-01T09:00:00Z", { body_html: "", body_text: "Først" }),
      message("c", "2024-03-03T09:00:00Z", { body_html: "<p>Sidst</p>" }),
      message("b", "2024-03-02T09:00:00Z", { body: "Midt" }),
    ],
    thread_summary: "Tre beskeder om et tilbud.",
  };

  it("sorts newest first, reads each body from the first non-blank field and makes the opened one current", () => {
    const conversation = conversationOf(thread, "b");
    expect(conversation?.messages.map((entry) => [entry.id, entry.body])).toEqual([["c", "<p>Sidst</p>"], ["b", "Midt"], ["a", "Først"]]);
    expect(conversation?.currentIndex).toBe(1);
    expect(conversation?.summary).toBe("Tre beskeder om et tilbud.");
  });

  it("makes the oldest current when the opened e-mail is not in the thread", () => {
    expect(conversationOf(thread, "zzz")?.currentIndex).toBe(2);
  });

  it("is no conversation for one message or none", () => {
    expect(conversationOf({ messages: [message("a", "2024-03-01T09:00:00Z")] }, "a")).toBeNull();
    expect(conversationOf(undefined, "a")).toBeNull();
  });
});

describe("threadSender", () => {
  it.each([
    ["da", "Du"], ["no", "Du"], ["sv", "Du"], ["de", "Ich"], ["en", "You"],
  ])("the user's own message in %s is %s", (language, expected) => {
    expect(threadSender(message("x", "", { direction: "outgoing", from_name: "Anna" }), textsFor(detailTexts, language))).toBe(expected);
  });

  it("falls back from name to address to Unknown", () => {
    const texts = textsFor(detailTexts, "en");
    expect(threadSender(message("x", "", { from_name: "Lene Holm" }), texts)).toBe("Lene Holm");
    expect(threadSender(message("x", ""), texts)).toBe("lene@bageriet.dk");
    expect(threadSender(message("x", "", { from_email: "" }), texts)).toBe("Unknown");
  });
});
