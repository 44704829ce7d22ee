import { Building2, Search } from "lucide-react";
import { useEffect, useRef } from "react";
import type { Customer, CustomerOrganization } from "./api";
import { initials } from "./customerRules";
import type { CustomerTexts } from "./texts";

export const CUSTOMER_SEARCH_FIELD_ID = "customer-search";

export function SearchField({ id, value, placeholder, onChange }: { id?: string; value: string; placeholder: string; onChange: (text: string) => void }) {
  return (
    <label className="relative flex items-center">
      <Search className="pointer-events-none absolute left-2.5 size-4 text-ink-muted" aria-hidden="true" />
      <input id={id} type="search" value={value} placeholder={placeholder} aria-label={placeholder} onChange={(event) => onChange(event.target.value)}
        className="w-full rounded-lg border border-line bg-surface py-1.5 pr-2 pl-8 text-sm outline-none focus:border-accent-500" />
    </label>
  );
}

/** Keeps the focused row in view as the arrow keys move it. */
function useFocusedRowInView(focusIndex: number) {
  const list = useRef<HTMLUListElement>(null);
  useEffect(() => {
    const row = list.current?.children[focusIndex] as HTMLElement | undefined;
    row?.scrollIntoView?.({ block: "nearest" });
  }, [focusIndex]);
  return list;
}

const rowClass = (selected: boolean, focused: boolean) =>
  `flex w-full items-center gap-3 rounded-lg px-3 py-2 text-left text-sm ${selected ? "bg-accent-500/15" : "hover:bg-surface-muted"} ${focused ? "ring-2 ring-accent-500" : ""}`;

interface CompanyFilterProps {
  organizations: readonly CustomerOrganization[];
  total: number;
  active: string | null;
  texts: CustomerTexts;
  onChange: (company: string | null) => void;
}

export function CompanyFilter({ organizations, total, active, texts, onChange }: CompanyFilterProps) {
  const entry = (label: string, count: number, value: string | null) => (
    <li key={value ?? "*"}>
      <button type="button" aria-pressed={active === value} onClick={() => onChange(value)}
        className={`flex w-full justify-between rounded-md px-2 py-1 text-sm ${active === value ? "bg-accent-500/15 font-medium text-accent-700 dark:text-accent-300" : "hover:bg-surface-muted"}`}>
        <span className="truncate">{label}</span><span className="text-xs text-ink-muted">{count}</span>
      </button>
    </li>
  );
  return (
    <nav aria-label={texts.organizations}>
      <h2 className="px-2 pb-1 text-xs font-semibold uppercase tracking-wide text-ink-muted">{texts.organizations}</h2>
      <ul className="space-y-0.5">
        {entry(texts.all, total, null)}
        {organizations.slice(0, 5).map((organization) => entry(organization.name, organization.customerCount, organization.name))}
      </ul>
    </nav>
  );
}

interface CustomerListProps {
  customers: readonly Customer[];
  selectedId: string | null;
  focusIndex: number;
  texts: CustomerTexts;
  onOpen: (customer: Customer) => void;
}

export function CustomerList({ customers, selectedId, focusIndex, texts, onOpen }: CustomerListProps) {
  const list = useFocusedRowInView(focusIndex);
  if (customers.length === 0) return <p className="px-3 py-6 text-center text-sm text-ink-muted">{texts.noCustomers}</p>;
  return (
    <ul ref={list} className="space-y-0.5" aria-label={texts.customers}>
      {customers.map((customer, index) => (
        <li key={customer.id} aria-current={index === focusIndex ? "true" : undefined}>
          <button type="button" onClick={() => onOpen(customer)} className={rowClass(customer.id === selectedId, index === focusIndex)}>
            <span className="flex size-8 shrink-0 items-center justify-center rounded-full bg-accent-500/15 text-xs font-semibold text-accent-700 dark:text-accent-300" aria-hidden="true">
              {initials(customer.name, customer.email)}
            </span>
            <span className="min-w-0 flex-1">
              <span className="block truncate font-medium">{customer.name || customer.email}</span>
              <span className="block truncate text-xs text-ink-muted">{customer.company || customer.email}</span>
            </span>
            {customer.emailCount > 0 && <span className="rounded-full bg-surface-muted px-2 text-xs text-ink-muted">{customer.emailCount}</span>}
          </button>
        </li>
      ))}
    </ul>
  );
}

interface CompanyListProps {
  organizations: readonly CustomerOrganization[];
  selectedId: string | null;
  focusIndex: number;
  texts: CustomerTexts;
  onOpen: (organization: CustomerOrganization) => void;
}

export function CompanyList({ organizations, selectedId, focusIndex, texts, onOpen }: CompanyListProps) {
  const list = useFocusedRowInView(focusIndex);
  if (organizations.length === 0) return <p className="px-3 py-6 text-center text-sm text-ink-muted">{texts.noCompanies}</p>;
  return (
    <ul ref={list} className="space-y-0.5" aria-label={texts.companies}>
      {organizations.map((organization, index) => (
        <li key={organization.id} aria-current={index === focusIndex ? "true" : undefined}>
          <button type="button" onClick={() => onOpen(organization)} className={rowClass(organization.id === selectedId, index === focusIndex)}>
            <Building2 className="size-5 shrink-0 text-ink-muted" aria-hidden="true" />
            <span className="min-w-0 flex-1">
              <span className="block truncate font-medium">{organization.name}</span>
              <span className="block truncate text-xs text-ink-muted">{organization.domain || texts.noDomain}</span>
            </span>
            {organization.customerCount > 0 && <span className="rounded-full bg-surface-muted px-2 text-xs text-ink-muted">{organization.customerCount}</span>}
          </button>
        </li>
      ))}
    </ul>
  );
}
