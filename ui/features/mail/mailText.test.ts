import type { ContextEmail } from "./mailRecords";
import { contextEmailsAsText, formatAttachmentSize, formatMatchScore, plainTextForMatching, readableTextFromHtml } from "./mailText";

describe("plainTextForMatching", () => {
  it.each([
    ["tags become spaces and white space collapses", "<div>Hej<b>Ann</b></div>\n\n  tak", "Hej Ann tak"],
    ["line breaks and paragraph ends collapse too", "Linje 1<br/>Linje 2</p><p>Ny", "Linje 1 Linje 2 Ny"],
    ["the six entities are decoded", "a&nbsp;b &amp; &lt;c&gt; &quot;d&quot; &#39;e&#39;", "a b & <c> \"d\" 'e'"],
    ["an escaped entity is decoded once only", "&amp;lt;tag&amp;gt;", "&lt;tag&gt;"],
    ["blank input", "  <br>  ", ""],
  ])("%s", (_name, html, expected) => {
    expect(plainTextForMatching(html)).toBe(expected);
  });
});

describe("contextEmailsAsText", () => {
  const base: ContextEmail = {
    id: "1",
    subject: "Tilbud",
    from_email: "ann@firma.dk",
    from_name: "Ann Jensen",
    received_at: "2024-03-05T14:07:00",
    body_preview: "Kort tekst",
  };

  it("writes one two-line block per e-mail, separated by a rule", () => {
    const text = contextEmailsAsText([base, { ...base, from_name: "", subject: "Svar", received_at: "" }]);
    const [first, second] = text.split("\n\n---\n\n");
    expect(first).toMatch(/^Fra: Ann Jensen \| Emne: Tilbud \| 05\.03\.2024,? 14[.:]07\nKort tekst$/);
    expect(second).toBe("Fra: ann@firma.dk | Emne: Svar | \nKort tekst");
  });

  it("cuts a 600-character preview to its first 500 characters followed by ...", () => {
    const text = contextEmailsAsText([{ ...base, body_preview: "a".repeat(500) + "b".repeat(100) }]);
    expect(text.split("\n")[1]).toBe("a".repeat(500) + "...");
  });

  it("keeps an exactly 500-character preview whole", () => {
    const text = contextEmailsAsText([{ ...base, body_preview: "a".repeat(500) }]);
    expect(text.split("\n")[1]).toBe("a".repeat(500));
  });

  it("passes an unparsable date through unchanged", () => {
    expect(contextEmailsAsText([{ ...base, received_at: "i går" }])).toContain("| i går\n");
  });
});

describe("formatAttachmentSize", () => {
  it.each([
    [0, "0 B"],
    [1023, "1023 B"],
    [1024, "1.0 KB"],
    [1536, "1.5 KB"],
    [1048575, "1024.0 KB"],
    [1048576, "1.0 MB"],
    [5 * 1048576 + 104858, "5.1 MB"],
  ])("%i bytes → %s", (size, expected) => {
    expect(formatAttachmentSize(size)).toBe(expected);
  });
});

describe("formatMatchScore", () => {
  it.each([
    [0.8567, "85.7%"],
    [0.5, "50%"],
    [1, "100%"],
    [0.00049, "0%"],
  ])("%f → %s", (score, expected) => {
    expect(formatMatchScore(score)).toBe(expected);
  });
});

describe("readableTextFromHtml", () => {
  it.each([
    ["keeps line breaks and paragraphs", "<p>Hej Ann,</p><p>Tak for sidst.<br>Mvh Bo</p>", "Hej Ann,\n\nTak for sidst.\nMvh Bo"],
    ["decodes every entity, not only the common ones", "Pris: 100&nbsp;&euro; &amp; moms &#8211; ok", "Pris: 100 € & moms – ok"],
    ["drops scripts and styles with their content", "<style>p{color:red}</style>Hej<script>alert(1)</script>", "Hej"],
    ["plain text passes through", "Hej\n\n\n\nMvh", "Hej\n\nMvh"],
  ])("%s", (_name, html, expected) => {
    expect(readableTextFromHtml(html)).toBe(expected);
  });
});
