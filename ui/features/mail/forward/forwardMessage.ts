import type { SendEmailRequest } from "../mailRecords";
import type { ForwardTextSet } from "./texts";

/** What the panel forwards; `received` is already written out in full in the UI locale. */
export interface ForwardSource {
  subject: string;
  sender: string;
  received: string;
  html: string;
}

/** The text content of an HTML body, with line ends and blank runs tidied. */
export function plainTextOf(html: string): string {
  const text = new DOMParser().parseFromString(html, "text/html").body.textContent ?? "";
  return text
    .replace(/\r\n/g, "\n")
    .replace(/\n{3,}/g, "\n\n")
    .replace(/[ \t]+/g, " ")
    .trim();
}

/** A subject that already says it is forwarded keeps its own prefix. */
export function forwardSubject(subject: string, texts: Pick<ForwardTextSet, "subjectPrefix">): string {
  return /^(vs|fwd|fw):/i.test(subject) ? subject : `${texts.subjectPrefix}${subject}`;
}

export function forwardBody(source: ForwardSource, message: string, texts: ForwardTextSet): string {
  const original = [
    "",
    `---------- ${texts.originalMessage} ----------`,
    `${texts.from}: ${source.sender}`,
    `${texts.date}: ${source.received}`,
    `${texts.subject}: ${source.subject}`,
    "",
    plainTextOf(source.html),
  ].join("\n");
  return message.trim() ? `${message}\n\n${original}` : original;
}

const SINGLE_ADDRESS = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export function isValidAddress(address: string): boolean {
  return SINGLE_ADDRESS.test(address);
}

/** The send request, or the error to show when an address is not one valid address. */
export function forwardRequest(
  input: { to: string; cc: string; message: string },
  source: ForwardSource,
  texts: ForwardTextSet,
): { request: SendEmailRequest } | { error: string } {
  const to = input.to.trim();
  const cc = input.cc.trim();
  if (!isValidAddress(to) || (cc && !isValidAddress(cc))) return { error: texts.invalidEmail };
  const request: SendEmailRequest = {
    to,
    subject: forwardSubject(source.subject, texts),
    body: forwardBody(source, input.message, texts),
  };
  if (cc) request.cc = cc;
  return { request };
}
