import { bodyText, splitQuotedReplies } from "./quotedReplies";

describe("splitQuotedReplies", () => {
  it.each([
    [
      "Danish reply header",
      "Det passer fint.<br><br>Den 12. marts 2024 kl. 14.05 skrev Lene Holm &lt;lene@bageriet.dk&gt;:<br>Kan vi mødes torsdag?",
      [
        { sender: undefined, date: undefined, content: "Det passer fint." },
        { sender: "Lene Holm", date: "12. marts 2024 14.05", content: "Kan vi mødes torsdag?" },
      ],
    ],
    [
      "Danish header with abbreviated month and colon time",
      "Ja tak\nDen 3. feb. 2025 kl. 9:30 skrev Per <per@vvs.dk>:\nTilbud?",
      [
        { sender: undefined, date: undefined, content: "Ja tak" },
        { sender: "Per", date: "3. feb. 2025 9:30", content: "Tilbud?" },
      ],
    ],
    [
      "usual English header keeps its line and takes no sender",
      "Sounds good.\n\nOn Tue, 5 Mar 2024 at 10:00, Tom Reed <tom@reed.co.uk> wrote:\nShall we meet?",
      [
        { sender: undefined, date: undefined, content: "Sounds good." },
        { sender: undefined, date: undefined, content: "On Tue, 5 Mar 2024 at 10:00, Tom Reed <tom@reed.co.uk> wrote:\nShall we meet?" },
      ],
    ],
    [
      "Outlook Fra:/Sendt: block",
      "Tak!\nFra: Lene Holm\nSendt: 4. marts 2024 10:12\nEmne: Levering\nHvornår kommer varerne?",
      [
        { sender: undefined, date: undefined, content: "Tak!" },
        { sender: undefined, date: undefined, content: "Fra: Lene Holm\nSendt: 4. marts 2024 10:12\nEmne: Levering\nHvornår kommer varerne?" },
      ],
    ],
    [
      "iPhone footer removed from every part",
      "Fint\n\nSendt fra min iPhone\n\nDen 1. maj 2024 kl. 08.00 skrev Ann <ann@x.dk>:\nOK?\nSENDT FRA MIN IPHONE",
      [
        { sender: undefined, date: undefined, content: "Fint" },
        { sender: "Ann", date: "1. maj 2024 08.00", content: "OK?" },
      ],
    ],
  ])("%s", (_name, body, expected) => {
    expect(splitQuotedReplies(body)).toEqual(expected);
  });

  it("gives one part for a body that quotes nothing, and drops a body that is only a footer", () => {
    expect(splitQuotedReplies("<p>Hej Anna,</p><p>Tak for mødet.</p>")).toEqual([
      { sender: undefined, date: undefined, content: "Hej Anna,\n\n Tak for mødet." },
    ]);
    expect(splitQuotedReplies("Sendt fra min iPhone")).toEqual([]);
  });

  it("prefers the Danish header over an English one in the same body", () => {
    const parts = splitQuotedReplies("A\nDen 2. juni 2024 kl. 10.00 skrev B <b@x.dk>:\nOn Monday C wrote:\nD");
    expect(parts).toHaveLength(2);
    expect(parts[1].sender).toBe("B");
  });
});

describe("bodyText", () => {
  it("keeps lines and paragraphs, decodes entities, collapses spaces", () => {
    expect(bodyText("<p>Hej&nbsp;&nbsp;Anna</p><p>A &amp; B<br/>&lt;C&gt; &#248;&#x E5;</p>")).toBe("Hej Anna\n\n A & B\n<C> ø&#x E5;");
  });
});
