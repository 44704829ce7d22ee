/** One message found inside a body that quotes the earlier messages of its conversation. */
export interface QuotedPart {
  sender?: string;
  date?: string;
  content: string;
}

const DANISH_HEADER = String.raw`Den\s+\d{1,2}\.\s*[\p{L}]+\.?\s+\d{4}\s+kl\.\s*\d{1,2}[.:]\d{2}[^\n]*?skrev`;
const SPLIT_DANISH = new RegExp(`(?=${DANISH_HEADER})`, "iu");
const SPLIT_ENGLISH = /(?=\bOn\s[^\n]*?wrote:)/i;
const SPLIT_OUTLOOK = /(?=^Fra:[^\n]*\n\s*Sendt:)/im;
const FULL_DANISH_HEADER = /Den\s+(\d{1,2}\.\s*[\p{L}]+\.?\s+\d{4})\s+kl\.\s*(\d{1,2}[.:]\d{2})[^\n]*?skrev\s+([^<\n]+?)\s*<[^>\n]+>\s*:/iu;
// The name follows "wrote" here, so the usual "On …, Name <address> wrote:" keeps its header line.
const FULL_ENGLISH_HEADER = /\bOn\s+(.+?)\s+wrote\s+([^<\n]+?)\s*<[^>\n]+>\s*:/i;
const IPHONE_FOOTER = /Sendt fra min iPhone\s*/gi;

const ENTITIES: Record<string, string> = { nbsp: " ", amp: "&", lt: "<", gt: ">", quot: '"', "#39": "'", apos: "'" };

/** A mail body as text with its line structure: the input of the splitter. */
export function bodyText(html: string): string {
  return html
    .replace(/<br\s*\/?>/gi, "\n")
    .replace(/<\/p\s*>/gi, "\n\n")
    // Only real tags: a plain-text body's "<lene@bageriet.dk>" stays.
    .replace(/<!--[\s\S]*?-->|<\/?[a-z][a-z0-9-]*(?:\s[^>]*)?\/?>/gi, " ")
    .replace(/&(#\d+|#x[0-9a-f]+|[a-z]+);/gi, (entity, name: string) => {
      const lower = name.toLowerCase();
      if (lower in ENTITIES) return ENTITIES[lower];
      if (lower.startsWith("#x")) return String.fromCodePoint(parseInt(lower.slice(2), 16));
      if (lower.startsWith("#")) return String.fromCodePoint(parseInt(lower.slice(1), 10));
      return entity;
    })
    .replace(/[^\S\n]+/g, " ")
    .trim();
}

function splitOnce(text: string): string[] {
  for (const separator of [SPLIT_DANISH, SPLIT_ENGLISH, SPLIT_OUTLOOK]) {
    const parts = text.split(separator);
    if (parts.length > 1) return parts;
  }
  return [text];
}

function readPart(raw: string): QuotedPart {
  let content = raw;
  let sender: string | undefined;
  let date: string | undefined;
  const danish = FULL_DANISH_HEADER.exec(content);
  if (danish) {
    date = `${danish[1]} ${danish[2]}`;
    sender = danish[3].trim();
    content = content.replace(danish[0], "");
  } else {
    const english = FULL_ENGLISH_HEADER.exec(content);
    if (english) {
      date = english[1].trim();
      sender = english[2].trim();
      content = content.replace(english[0], "");
    }
  }
  return { sender, date, content: content.replace(IPHONE_FOOTER, "").trim() };
}

/** The messages of a body that quotes its conversation, newest first; one part when it quotes nothing. */
export function splitQuotedReplies(html: string): QuotedPart[] {
  return splitOnce(bodyText(html))
    .filter((part) => part.trim() !== "")
    .map(readPart)
    .filter((part) => part.content !== "");
}
