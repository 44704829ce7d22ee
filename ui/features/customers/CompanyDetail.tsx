import { Building2, X } from "lucide-react";
import { openExternallyOrInNewWindow } from "@/frame/host";
import { useToast } from "@/frame/toast";
import { getCustomerOrganization, updateCustomerOrganization, type Customer, type CustomerOrganization, type OrganizationChanges } from "./api";
import { initials, websiteAddress } from "./customerRules";
import { InlineField } from "./InlineField";
import type { CustomerTexts } from "./texts";

interface CompanyDetailProps {
  organization: CustomerOrganization;
  texts: CustomerTexts;
  onChanged: (organization: CustomerOrganization) => void;
  onOpenCustomer: (customer: Customer) => void;
  onClose: () => void;
}

export function CompanyDetail({ organization, texts, onChanged, onOpenCustomer, onClose }: CompanyDetailProps) {
  const toast = useToast();
  const invalid = (message: string) => toast.error(message);

  const save = (field: keyof OrganizationChanges) => async (text: string) => {
    try {
      await updateCustomerOrganization(organization.id, { [field]: text || undefined });
      onChanged(await getCustomerOrganization(organization.id));
      toast.success(texts.saved);
    } catch (error) {
      toast.error(texts.saveFailed);
      throw error;
    }
  };

  const members = organization.customers ?? [];
  return (
    <article className="flex flex-col gap-6 p-6" aria-label={organization.name}>
      <header className="flex items-start gap-4">
        <span className="flex size-12 items-center justify-center rounded-xl bg-accent-500/15 text-accent-700 dark:text-accent-300" aria-hidden="true">
          <Building2 className="size-6" />
        </span>
        <div className="min-w-0 flex-1">
          <InlineField label={texts.companyNamePlaceholder} value={organization.name} emptyText={texts.companyNamePlaceholder}
            placeholder={texts.companyNamePlaceholder} validate={(text) => (text ? null : texts.nameRequired)}
            onSave={save("name")} onInvalid={invalid} className="font-display text-xl font-semibold" />
          <p className="px-2 text-sm text-ink-muted">{organization.domain || texts.noDomain}</p>
        </div>
        <button type="button" aria-label={texts.closeDetail} title={texts.closeDetail} onClick={onClose} className="rounded p-1.5 text-ink-muted hover:bg-surface-muted">
          <X className="size-4" aria-hidden="true" />
        </button>
      </header>

      <section className="space-y-1 text-sm">
        <h3 className="text-xs font-semibold uppercase tracking-wide text-ink-muted">{texts.companyInformation}</h3>
        <dl className="grid grid-cols-[7rem_1fr] items-center gap-y-1">
          <dt className="text-ink-muted">{texts.domain}</dt>
          <dd><InlineField label={texts.domain} value={organization.domain} emptyText={texts.addDomain} placeholder={texts.domainPlaceholder} onSave={save("domain")} onInvalid={invalid} /></dd>
          <dt className="text-ink-muted">{texts.website}</dt>
          <dd className="flex items-center gap-1">
            <InlineField label={texts.website} value={organization.website} emptyText={texts.addWebsite} placeholder={texts.websitePlaceholder} onSave={save("website")} onInvalid={invalid} />
            {organization.website && (
              <button type="button" className="shrink-0 text-xs font-medium text-accent-700 hover:underline dark:text-accent-300"
                onClick={() => void openExternallyOrInNewWindow(websiteAddress(organization.website!))}>↗</button>
            )}
          </dd>
          <dt className="text-ink-muted">{texts.industry}</dt>
          <dd><InlineField label={texts.industry} value={organization.industry} emptyText={texts.addIndustry} placeholder={texts.industryPlaceholder} onSave={save("industry")} onInvalid={invalid} /></dd>
        </dl>
      </section>

      <section className="space-y-2 text-sm">
        <h3 className="text-xs font-semibold uppercase tracking-wide text-ink-muted">{texts.statistics}</h3>
        <div className="grid grid-cols-2 gap-3">
          <div className="rounded-xl border border-line p-3"><p className="text-xs text-ink-muted">{texts.customers}</p><p className="text-lg font-semibold">{organization.customerCount}</p></div>
          {organization.createdAt && (
            <div className="rounded-xl border border-line p-3"><p className="text-xs text-ink-muted">{texts.created}</p>
              <p className="text-lg font-semibold">{new Date(organization.createdAt).toLocaleDateString("da-DK", { day: "numeric", month: "short", year: "numeric" })}</p></div>
          )}
        </div>
      </section>

      <section className="space-y-1 text-sm">
        <h3 className="text-xs font-semibold uppercase tracking-wide text-ink-muted">{texts.notes}</h3>
        <InlineField label={texts.notes} value={organization.notes} emptyText={texts.clickToAddNotes} placeholder={texts.companyNotesPlaceholder}
          multiline onSave={save("notes")} onInvalid={invalid} className="whitespace-pre-wrap"
          cancelText={texts.cancel} saveText={texts.save} savingText={texts.saving} />
      </section>

      {members.length > 0 && (
        <section className="space-y-1 text-sm">
          <h3 className="text-xs font-semibold uppercase tracking-wide text-ink-muted">{texts.companyCustomers} ({members.length})</h3>
          <ul className="space-y-1">
            {members.map((customer) => (
              <li key={customer.id}>
                <button type="button" onClick={() => onOpenCustomer(customer)} className="flex w-full items-center gap-3 rounded-lg px-2 py-1.5 text-left hover:bg-surface-muted">
                  <span className="flex size-7 items-center justify-center rounded-full bg-surface-muted text-xs font-semibold" aria-hidden="true">{initials(customer.name, customer.email)}</span>
                  <span className="min-w-0 flex-1 truncate">{customer.name || customer.email}</span>
                  <span className="truncate text-xs text-ink-muted">{customer.email}</span>
                </button>
              </li>
            ))}
          </ul>
        </section>
      )}
    </article>
  );
}
