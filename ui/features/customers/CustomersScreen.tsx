import { Loader2, Plus, Upload } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import { Navigate } from "react-router-dom";
import { useApiQuery, useQueryClient } from "@/core/data";
import { useTexts } from "@/core/i18n";
import { SyncStatusBanner, useSyncingStatus } from "@/features/account";
import { useAppMode } from "@/frame/appMode";
import { getCustomerOrganization, getCustomerOrganizations, getCustomers, type Customer, type CustomerOrganization } from "./api";
import { CompanyDetail } from "./CompanyDetail";
import { CompanyFilter, CompanyList, CUSTOMER_SEARCH_FIELD_ID, CustomerList, SearchField } from "./CustomerLists";
import { CustomerDetail } from "./CustomerDetail";
import { clampedFocus, filterCustomers, filterOrganizations } from "./customerRules";
import { ImportContactsDialog } from "./ImportContactsDialog";
import { NewCompanyDialog } from "./NewCompanyDialog";
import { NewCustomerDialog } from "./NewCustomerDialog";
import { customerKeys } from "./queryKeys";
import { customerTexts } from "./texts";
import { useListKeyboard } from "./useListKeyboard";

type Tab = "customers" | "companies";
type OpenDialog = "customer" | "company" | "import" | null;

/** Contacts and companies at "/customers": a searchable list on the left, the editable detail on the right. */
export function CustomersScreen() {
  const { mode, showCRM } = useAppMode();
  if (mode === "email") return <Navigate to="/" replace />;
  if (!showCRM) return null;
  return <CustomersScreenBody />;
}

function useDebounced<T>(value: T, delay: number): T {
  const [debounced, setDebounced] = useState(value);
  useEffect(() => {
    const timer = setTimeout(() => setDebounced(value), delay);
    return () => clearTimeout(timer);
  }, [value, delay]);
  return debounced;
}

function CustomersScreenBody() {
  const texts = useTexts(customerTexts);
  const queryClient = useQueryClient();
  const syncing = useSyncingStatus();
  const [tab, setTab] = useState<Tab>("customers");
  const [customerSearch, setCustomerSearch] = useState("");
  const [companySearch, setCompanySearch] = useState("");
  const [companyFilter, setCompanyFilter] = useState<string | null>(null);
  const [selectedCustomer, setSelectedCustomer] = useState<Customer | null>(null);
  const [selectedCompany, setSelectedCompany] = useState<CustomerOrganization | null>(null);
  const [focus, setFocus] = useState({ customers: -1, companies: -1 });
  const [dialog, setDialog] = useState<OpenDialog>(null);
  const organizationSearch = useDebounced(tab === "companies" ? companySearch.trim() : "", 300);

  const customers = useApiQuery({ queryKey: customerKeys.customers, queryFn: (signal) => getCustomers(undefined, undefined, signal) });
  const organizations = useApiQuery({
    queryKey: customerKeys.organizations(organizationSearch),
    queryFn: (signal) => getCustomerOrganizations(organizationSearch || undefined, signal),
  });
  const allCustomers = useMemo(() => customers.data ?? [], [customers.data]);
  const allOrganizations = useMemo(() => organizations.data ?? [], [organizations.data]);
  const shownCustomers = useMemo(() => filterCustomers(allCustomers, customerSearch, companyFilter), [allCustomers, customerSearch, companyFilter]);
  const shownOrganizations = useMemo(() => filterOrganizations(allOrganizations, companySearch), [allOrganizations, companySearch]);
  const activeLength = tab === "customers" ? shownCustomers.length : shownOrganizations.length;

  // A list that shrank pulls its focus back to the last entry.
  useEffect(() => {
    setFocus((current) => {
      const next = { customers: clampedFocus(current.customers, shownCustomers.length), companies: clampedFocus(current.companies, shownOrganizations.length) };
      return next.customers === current.customers && next.companies === current.companies ? current : next;
    });
  }, [shownCustomers.length, shownOrganizations.length]);

  const openCustomer = (customer: Customer) => setSelectedCustomer(customer);
  const openCompany = async (organization: CustomerOrganization) => {
    setSelectedCompany(organization);
    try {
      const full = await getCustomerOrganization(organization.id);
      setSelectedCompany((current) => (current?.id === organization.id ? full : current));
    } catch (error) {
      console.error("[Customers] Loading the company failed:", error);
    }
  };

  useListKeyboard({
    length: activeLength,
    focusIndex: focus[tab],
    setFocusIndex: (index) => setFocus((current) => ({ ...current, [tab]: index })),
    onOpen: (index) => (tab === "customers" ? openCustomer(shownCustomers[index]!) : setSelectedCompany(shownOrganizations[index]!)),
    onClose: () => (tab === "customers" ? setSelectedCustomer(null) : setSelectedCompany(null)),
  });

  const switchTab = (next: Tab) => {
    if (next === tab) return;
    if (next === "customers") setSelectedCompany(null);
    else setSelectedCustomer(null);
    setTab(next);
  };
  const reloadAll = () => void queryClient.invalidateQueries({ queryKey: customerKeys.all });
  const updateCustomerInList = (changed: Customer) => {
    customers.setData((current) => current?.map((entry) => (entry.id === changed.id ? changed : entry)));
    setSelectedCustomer(changed);
  };

  const failure = customers.error ?? organizations.error;
  if (failure && !customers.data) {
    return (
      <div role="alert" className="flex h-full flex-col items-center justify-center gap-3 text-ink">
        <p>{failure instanceof Error && failure.message ? failure.message : texts.couldNotLoad}</p>
        <button type="button" onClick={() => { void customers.reload(); void organizations.reload(); }}
          className="rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700">{texts.retry}</button>
      </div>
    );
  }
  if (customers.loading && !customers.data) {
    return (
      <div className="flex h-full items-center justify-center gap-2 text-ink-muted" role="status">
        <Loader2 className="size-5 animate-spin text-accent-600" aria-hidden="true" />{texts.loading}
      </div>
    );
  }

  const detail = tab === "customers" ? selectedCustomer : selectedCompany;
  const tabButton = (value: Tab, label: string) => (
    <button type="button" role="tab" aria-selected={tab === value} onClick={() => switchTab(value)}
      className={`rounded-md px-3 py-1 text-sm font-medium ${tab === value ? "bg-accent-600 text-white" : "text-ink-muted hover:bg-surface-muted"}`}>{label}</button>
  );
  const headerButton = "flex items-center gap-1.5 rounded-lg px-3 py-1.5 text-sm font-semibold";
  return (
    <div className="flex h-full min-h-0 flex-col text-ink">
      {syncing && <SyncStatusBanner syncing={syncing} />}
      <header className="flex flex-wrap items-center gap-3 border-b border-line px-6 py-4">
        <h1 className="font-display text-2xl font-semibold">{tab === "customers" ? texts.customers : texts.companies}</h1>
        <div role="tablist" className="flex rounded-lg border border-line p-0.5">{tabButton("customers", texts.customers)}{tabButton("companies", texts.companies)}</div>
        <p className="text-sm text-ink-muted">
          {tab === "customers" ? (
            <>{texts.contacts} <span className="font-semibold text-ink">{allCustomers.length}</span>
              {allOrganizations.length > 0 && <> · {texts.organizations} <span className="font-semibold text-ink">{allOrganizations.length}</span></>}</>
          ) : (
            <>{texts.companies} <span className="font-semibold text-ink">{allOrganizations.length}</span></>
          )}
        </p>
        <div className="ml-auto flex gap-2">
          {tab === "customers" ? (
            <>
              <button type="button" onClick={() => setDialog("import")} className={`${headerButton} border border-line font-medium hover:bg-surface-muted`}>
                <Upload className="size-4" aria-hidden="true" />{texts.import}
              </button>
              <button type="button" onClick={() => setDialog("customer")} className={`${headerButton} bg-accent-600 text-white hover:bg-accent-700`}>
                <Plus className="size-4" aria-hidden="true" />{texts.addCustomer}
              </button>
            </>
          ) : (
            <button type="button" onClick={() => setDialog("company")} className={`${headerButton} bg-accent-600 text-white hover:bg-accent-700`}>
              <Plus className="size-4" aria-hidden="true" />{texts.createCompany}
            </button>
          )}
        </div>
      </header>
      <div className="flex min-h-0 flex-1">
        <aside className="flex w-80 shrink-0 flex-col gap-3 overflow-y-auto border-r border-line p-3">
          {tab === "customers" ? (
            <>
              <SearchField id={CUSTOMER_SEARCH_FIELD_ID} value={customerSearch} placeholder={texts.searchContacts} onChange={setCustomerSearch} />
              {allOrganizations.length > 0 && (
                <CompanyFilter organizations={allOrganizations} total={allCustomers.length} active={companyFilter} texts={texts} onChange={setCompanyFilter} />
              )}
              <CustomerList customers={shownCustomers} selectedId={selectedCustomer?.id ?? null} focusIndex={focus.customers} texts={texts} onOpen={openCustomer} />
            </>
          ) : (
            <>
              <SearchField value={companySearch} placeholder={texts.searchCompanies} onChange={setCompanySearch} />
              <CompanyList organizations={shownOrganizations} selectedId={selectedCompany?.id ?? null} focusIndex={focus.companies} texts={texts}
                onOpen={(organization) => void openCompany(organization)} />
            </>
          )}
        </aside>
        <main className="min-w-0 flex-1 overflow-y-auto">
          {selectedCustomer && tab === "customers" && (
            <CustomerDetail key={selectedCustomer.id} customer={selectedCustomer} texts={texts} onChanged={updateCustomerInList} onClose={() => setSelectedCustomer(null)} />
          )}
          {selectedCompany && tab === "companies" && (
            <CompanyDetail key={selectedCompany.id} organization={selectedCompany} texts={texts} onChanged={(changed) => { setSelectedCompany(changed); reloadAll(); }}
              onOpenCustomer={(customer) => { setSelectedCompany(null); setTab("customers"); setSelectedCustomer(customer); }}
              onClose={() => setSelectedCompany(null)} />
          )}
          {!detail && <div className="flex h-full items-center justify-center text-sm text-ink-muted">{tab === "customers" ? texts.contacts : texts.companies}</div>}
        </main>
      </div>
      <NewCustomerDialog open={dialog === "customer"} texts={texts} onOpenChange={(open) => setDialog(open ? "customer" : null)}
        onCreated={(created) => { customers.setData((current) => [created, ...(current ?? [])]); setSelectedCustomer(created); setDialog(null); }} />
      <NewCompanyDialog open={dialog === "company"} texts={texts} onOpenChange={(open) => setDialog(open ? "company" : null)}
        onCreated={(created) => { organizations.setData((current) => [created, ...(current ?? [])]); setSelectedCompany(created); setDialog(null); }} />
      <ImportContactsDialog open={dialog === "import"} texts={texts} onOpenChange={(open) => setDialog(open ? "import" : null)}
        onImported={() => { setDialog(null); reloadAll(); }} />
    </div>
  );
}
