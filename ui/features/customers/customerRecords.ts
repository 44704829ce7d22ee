export interface Customer {
  id: string;
  email: string;
  name: string | null;
  company: string | null;
  phone: string | null;
  notes: string | null;
  tags: string[];
  emailCount: number;
  dealCount: number;
  lastContact: string | null;
}

export interface CustomerOrganization {
  id: string;
  name: string;
  domain: string | null;
  website: string | null;
  industry: string | null;
  notes: string | null;
  customerCount: number;
  createdAt: string | null;
  /** Only in the single-company answer. */
  customers?: Customer[];
}

type Fields = Record<string, unknown>;

const fields = (answer: unknown): Fields => (answer && typeof answer === "object" ? (answer as Fields) : {});
const textOrNull = (value: unknown): string | null => (typeof value === "string" && value !== "" ? value : null);
const count = (value: unknown): number => (typeof value === "number" && Number.isFinite(value) ? value : 0);

export function listAnswer(answer: unknown): unknown[] {
  return Array.isArray(answer) ? answer : [];
}

export function readCustomer(answer: unknown): Customer {
  const raw = fields(answer);
  return {
    id: String(raw.id ?? ""),
    email: typeof raw.email === "string" ? raw.email : "",
    name: textOrNull(raw.name),
    company: textOrNull(raw.company),
    phone: textOrNull(raw.phone),
    notes: textOrNull(raw.notes),
    tags: listAnswer(raw.tags).filter((tag): tag is string => typeof tag === "string"),
    emailCount: count(raw.email_count),
    dealCount: count(raw.deal_count),
    lastContact: textOrNull(raw.last_contact),
  };
}

export function readOrganization(answer: unknown): CustomerOrganization {
  const raw = fields(answer);
  const organization: CustomerOrganization = {
    id: String(raw.id ?? ""),
    name: typeof raw.name === "string" ? raw.name : "",
    domain: textOrNull(raw.domain),
    website: textOrNull(raw.website),
    industry: textOrNull(raw.industry),
    notes: textOrNull(raw.notes),
    customerCount: count(raw.customer_count),
    createdAt: textOrNull(raw.created_at),
  };
  if (Array.isArray(raw.customers)) organization.customers = raw.customers.map(readCustomer);
  return organization;
}
