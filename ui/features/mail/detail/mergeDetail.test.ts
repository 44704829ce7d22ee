import type { Email } from "../api";
import { mergeDetail } from "./mergeDetail";

const row: Email = {
  id: "1",
  subject: "Tilbud",
  from_email: "ann@x.dk",
  received_at: "2024-05-01T10:00:00Z",
  is_read: false,
  has_draft: false,
  is_replied: false,
  labels: ["Lead"],
  body: "Kort uddrag",
  summary: "Række-resumé",
};

it("takes body and summary from the detail and everything else from the row where present", () => {
  const detail: Email = {
    ...row,
    subject: "Tilbud (fuld)",
    from_name: "Ann Jensen",
    body_html: " ",
    body_text: "Hele teksten",
    body: undefined,
    summary: undefined,
    labels: [],
  };
  expect(mergeDetail(row, detail)).toMatchObject({
    subject: "Tilbud",
    from_name: "Ann Jensen",
    body: "Hele teksten",
    summary: "Række-resumé",
    labels: ["Lead"],
  });
});

it("keeps the row's body when the detail has none", () => {
  expect(mergeDetail(row, { ...row, body: "", summary: "Nyt resumé" })).toMatchObject({ body: "Kort uddrag", summary: "Nyt resumé" });
});
