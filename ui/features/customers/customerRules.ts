import type { Customer, CustomerOrganization } from "./customerRecords";

const contains = (value: string | null | undefined, text: string) => (value ?? "").toLowerCase().includes(text);

/** The customer tab's list: the search over e-mail, name and company, and the exact company filter. */
export function filterCustomers(customers: readonly Customer[], search: string, company: string | null): Customer[] {
  const text = search.trim().toLowerCase();
  return customers.filter(
    (customer) =>
      (!text || contains(customer.email, text) || contains(customer.name, text) || contains(customer.company, text)) &&
      (company === null || customer.company === company),
  );
}

export function filterOrganizations(organizations: readonly CustomerOrganization[], search: string): CustomerOrganization[] {
  const text = search.trim().toLowerCase();
  if (!text) return [...organizations];
  return organizations.filter((organization) => contains(organization.name, text) || contains(organization.domain, text) || contains(organization.industry, text));
}

/** Two letters: the first of the first two words of the name, else the address's first two characters. */
export function initials(name: string | null, email: string): string {
  const words = (name ?? "").split(/\s+/).filter(Boolean);
  if (words.length) return words.slice(0, 2).map((word) => word[0]).join("").toUpperCase();
  return email.slice(0, 2).toUpperCase();
}

/** Text without blanks or "@", an "@", such text, a point, such text. */
export function isEmailAddress(text: string): boolean {
  return /^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(text);
}

/** An optional "+", then digits with blanks, dashes, points, slashes or parentheses; 6 to 15 digits. */
export function isPhoneNumber(text: string): boolean {
  if (!/^\+?[\d\s\-./()]+$/.test(text)) return false;
  const digits = text.replace(/\D/g, "").length;
  return digits >= 6 && digits <= 15;
}

/** The focus index after a key: one step, kept within the list; -1 for an empty list. */
export function movedFocus(index: number, step: 1 | -1, length: number): number {
  if (length === 0) return -1;
  return Math.min(length - 1, Math.max(0, index + step));
}

/** A list that shrank pulls the focus back to its last entry. */
export function clampedFocus(index: number, length: number): number {
  return index >= length ? length - 1 : index;
}

/** A website shown as a link: "https://" in front unless it names its scheme. */
export function websiteAddress(website: string): string {
  return /^https?:\/\//i.test(website) ? website : `https://${website}`;
}

/** Whether a key press belongs to a text field rather than to the list. */
export function isTypingTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target.isContentEditable || ["INPUT", "TEXTAREA", "SELECT"].includes(target.tagName);
}
