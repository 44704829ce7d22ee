import { fetchWithAuth, uploadFile, withQuery } from "@/core/api";
import { listAnswer, readCustomer, readOrganization, type Customer, type CustomerOrganization } from "./customerRecords";

export type * from "./customerRecords";

const json = (body: unknown) => JSON.stringify(body);
const segment = encodeURIComponent;

/** Leaves out the fields that are empty, so the service keeps what it has. */
function given<T extends Record<string, string | undefined>>(record: T): Partial<T> {
  return Object.fromEntries(Object.entries(record).filter(([, value]) => value !== undefined && value !== "")) as Partial<T>;
}

export interface NewCustomerFields {
  email: string;
  name?: string;
  company?: string;
  phone?: string;
}

export type CustomerChanges = Partial<Pick<Customer, "name" | "company" | "phone" | "notes">>;
export type OrganizationChanges = Partial<Pick<CustomerOrganization, "name" | "domain" | "website" | "industry" | "notes">>;

export async function getCustomers(search?: string, company?: string, signal?: AbortSignal): Promise<Customer[]> {
  return listAnswer(await fetchWithAuth(withQuery("/customers", { search, company }), { signal })).map(readCustomer);
}

export async function createCustomer(fields: NewCustomerFields): Promise<Customer> {
  return readCustomer(await fetchWithAuth("/customers", { method: "POST", body: json(given({ ...fields })) }));
}

export async function updateCustomer(id: string, changes: CustomerChanges): Promise<void> {
  await fetchWithAuth(`/customers/${segment(id)}`, { method: "PUT", body: json(changes) });
}

export async function getCustomerOrganizations(search?: string, signal?: AbortSignal): Promise<CustomerOrganization[]> {
  return listAnswer(await fetchWithAuth(withQuery("/customer-organizations", { search }), { signal })).map(readOrganization);
}

export async function getCustomerOrganization(id: string): Promise<CustomerOrganization> {
  return readOrganization(await fetchWithAuth(`/customer-organizations/${segment(id)}`));
}

export async function createCustomerOrganization(fields: { name: string; domain?: string }): Promise<CustomerOrganization> {
  return readOrganization(await fetchWithAuth("/customer-organizations", { method: "POST", body: json(given(fields)) }));
}

export async function updateCustomerOrganization(id: string, changes: OrganizationChanges): Promise<void> {
  await fetchWithAuth(`/customer-organizations/${segment(id)}`, { method: "PUT", body: json(changes) });
}

export interface UploadedImport {
  job_id?: string;
  detected_mapping?: Record<string, string>;
}

/** The contact import's three steps; the service then runs the import on its own. */
export function uploadContactsFile(file: File): Promise<UploadedImport | undefined> {
  return uploadFile<UploadedImport>("/import/upload?import_type=contacts", file, file.name);
}

export async function previewContactsImport(jobId: string, fieldMapping: Record<string, string>): Promise<void> {
  await fetchWithAuth("/import/preview", {
    method: "POST",
    body: json({ job_id: jobId, field_mapping: fieldMapping, duplicate_strategy: "skip" }),
  });
}

export async function executeContactsImport(jobId: string): Promise<void> {
  await fetchWithAuth("/import/execute", { method: "POST", body: json({ job_id: jobId }) });
}
