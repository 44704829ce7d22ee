import { initializeApiClient } from "@/core/api/config";
import { createMemoryStore } from "@/core/session/keyValueStore";
import { installFakeNetwork, jsonResponse, textResponse } from "@/core/testing/fakeNetwork";
import { answerFor, loadMatches } from "./matches";

beforeEach(() => {
  initializeApiClient({ baseUrl: "http://service.test/api", storage: createMemoryStore() });
  vi.spyOn(console, "warn").mockImplementation(() => {});
});

it("asks the three stores at once with plain text and keeps the lists that answered", async () => {
  const { requests } = installFakeNetwork((request) => {
    if (request.url.endsWith("/knowledge/match")) return textResponse("boom", 500);
    if (request.url.endsWith("/faq-templates/match")) return jsonResponse([{ id: "f1", question: "Levering?", answer_template: "49 kr.", match_score: 0.8 }]);
    return jsonResponse([{ id: "w1", page_url: "https://x.dk", page_title: "Levering", chunk_text: "…", category: "", match_score: 0.5 }]);
  });
  const matches = await loadMatches({ id: "e1", subject: "Levering", body: "<p>Hvad koster&nbsp;levering?</p>" });
  expect(requests.map((request) => new URL(request.url).pathname).sort()).toEqual(["/api/faq-templates/match", "/api/knowledge/match", "/api/website/match"]);
  expect(JSON.parse(requests[0].body as string)).toEqual({ subject: "Levering", body: "Hvad koster levering?", email_id: "e1", limit: 5 });
  expect(matches.emailId).toBe("e1");
  expect(matches.faqs.map((match) => match.id)).toEqual(["f1"]);
  expect(matches.knowledge).toEqual([]);
  expect(matches.website.map((match) => match.id)).toEqual(["w1"]);
});

it("drops an answer that arrives for an e-mail no longer selected", () => {
  const answer = { emailId: "e1", faqs: [], knowledge: [], website: [] };
  expect(answerFor("e1", answer)).toBe(answer);
  expect(answerFor("e2", answer)).toBeUndefined();
  expect(answerFor(undefined, answer)).toBeUndefined();
});
