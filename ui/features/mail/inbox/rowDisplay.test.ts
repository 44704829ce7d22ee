import { rowBadge, rowPreview, senderName, visibleLabels } from "./rowDisplay";

describe("visibleLabels", () => {
  it.each([
    ["a replied row skips the respond labels before taking two", ["To respond", "Customer", "Invoice"], true, ["Customer", "Invoice"]],
    ["any case of respond", ["MUST RESPOND", "Respond soon", "Lead"], true, ["Lead"]],
    ["an unreplied row keeps them", ["To respond", "Customer", "Invoice"], false, ["To respond", "Customer"]],
    ["no labels", [], true, []],
  ])("%s", (_name, labels, isReplied, expected) => {
    expect(visibleLabels({ labels, is_replied: isReplied })).toEqual(expected);
  });
});

it.each([
  [{ has_draft: true, is_replied: false }, "draft"],
  [{ has_draft: true, is_replied: true }, "sent"],
  [{ has_draft: false, is_replied: true }, "sent"],
  [{ has_draft: false, is_replied: false }, null],
])("badge of %o is %s", (email, expected) => {
  expect(rowBadge(email)).toBe(expected);
});

it("the sender is the name, else the address", () => {
  expect(senderName({ from_name: "Ann", from_email: "ann@x.dk" })).toBe("Ann");
  expect(senderName({ from_name: "", from_email: "ann@x.dk" })).toBe("ann@x.dk");
});

describe("rowPreview", () => {
  it.each([
    ["the summary wins over the body", { summary: "Vil have tilbud", body: "<p>Hej</p>" }, "Vil have tilbud"],
    ["an outgoing conversation is prefixed Du: ", { summary: "Tilbud sendt", last_message_direction: "outgoing" }, "Du: Tilbud sendt"],
    ["the body without tags, cut to 100 characters", { body: `<p>${"x".repeat(120)}</p>` }, `${"x".repeat(100)}...`],
    ["a short body also gets the ellipsis", { body: "<b>Hej</b> Ann" }, "Hej Ann..."],
    ["paragraphs do not run together", { body: "<p>Hej,</p><p>Tak</p>" }, "Hej, Tak..."],
    ["nothing to show", { body: "<br>" }, ""],
  ])("%s", (_name, email, expected) => {
    expect(rowPreview(email)).toBe(expected);
  });
});
