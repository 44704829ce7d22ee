import { CalendarPlus, Handshake, Mail, X } from "lucide-react";
import { useNavigate } from "react-router-dom";
import { useApiQuery } from "@/core/data";
import { openExternallyOrInNewWindow } from "@/frame/host";
import { useToast } from "@/frame/toast";
import { createDeal, getDeals } from "@/features/deals";
import { updateCustomer, type Customer, type CustomerChanges } from "./api";
import { initials, isPhoneNumber } from "./customerRules";
import { InlineField } from "./InlineField";
import { customerKeys } from "./queryKeys";
import type { CustomerTexts } from "./texts";

interface CustomerDetailProps {
  customer: Customer;
  texts: CustomerTexts;
  onChanged: (customer: Customer) => void;
  onClose: () => void;
}

const formatDay = (value: string | null) => {
  if (!value) return "-";
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? "-" : date.toLocaleDateString("da-DK", { day: "numeric", month: "short", year: "numeric" });
};

export function CustomerDetail({ customer, texts, onChanged, onClose }: CustomerDetailProps) {
  const toast = useToast();
  const navigate = useNavigate();
  const deals = useApiQuery({
    queryKey: [...customerKeys.all, "deals", customer.id],
    queryFn: (signal) => getDeals({ customerId: customer.id }, signal),
  });

  const save = (field: keyof CustomerChanges) => async (text: string) => {
    // An emptied field is left out, so the service keeps what it had.
    const changes: CustomerChanges = { [field]: text || undefined };
    try {
      await updateCustomer(customer.id, changes);
      onChanged({ ...customer, ...(text ? { [field]: text } : {}) });
      toast.success(texts.saved);
    } catch (error) {
      toast.error(texts.saveFailed);
      throw error;
    }
  };

  const handleCreateDeal = async () => {
    try {
      await createDeal({ title: `Deal - ${customer.name || customer.email}`, stage: "kontakt", customer_id: customer.id });
      navigate("/deals");
    } catch {
      window.alert(texts.createDealFailed);
    }
  };

  const invalid = (message: string) => toast.error(message);
  const action = "flex items-center gap-1.5 rounded-lg border border-line px-3 py-1.5 text-sm font-medium hover:bg-surface-muted";
  return (
    <article className="flex flex-col gap-6 p-6" aria-label={customer.name || customer.email}>
      <header className="flex items-start gap-4">
        <span className="flex size-12 items-center justify-center rounded-full bg-accent-500/15 text-lg font-semibold text-accent-700 dark:text-accent-300" aria-hidden="true">
          {initials(customer.name, customer.email)}
        </span>
        <div className="min-w-0 flex-1">
          <InlineField label={texts.nameLabel} value={customer.name} emptyText={texts.unnamedContact} onSave={save("name")} onInvalid={invalid}
            className="font-display text-xl font-semibold" />
          <p className="px-2 text-sm text-ink-muted">{customer.email}</p>
        </div>
        <button type="button" aria-label={texts.closeDetail} title={texts.closeDetail} onClick={onClose} className="rounded p-1.5 text-ink-muted hover:bg-surface-muted">
          <X className="size-4" aria-hidden="true" />
        </button>
      </header>

      <div className="flex flex-wrap gap-2">
        <button type="button" className={action} onClick={() => void openExternallyOrInNewWindow(`mailto:${customer.email}`)}>
          <Mail className="size-4" aria-hidden="true" />{texts.sendEmail}
        </button>
        <button type="button" className={action} onClick={() => void handleCreateDeal()}>
          <Handshake className="size-4" aria-hidden="true" />{texts.createDeal}
        </button>
        <button type="button" className={action} onClick={() => navigate(`/bookings?customer=${encodeURIComponent(customer.id)}`)}>
          <CalendarPlus className="size-4" aria-hidden="true" />{texts.bookMeeting}
        </button>
      </div>

      <section className="space-y-1 text-sm">
        <h3 className="text-xs font-semibold uppercase tracking-wide text-ink-muted">{texts.contactInformation}</h3>
        <dl className="grid grid-cols-[7rem_1fr] items-center gap-y-1">
          <dt className="text-ink-muted">{texts.email}</dt><dd className="px-2">{customer.email}</dd>
          <dt className="text-ink-muted">{texts.phone}</dt>
          <dd><InlineField label={texts.phone} value={customer.phone} emptyText={texts.addPhone} placeholder={texts.phonePlaceholder}
            validate={(text) => (text && !isPhoneNumber(text) ? texts.invalidPhone : null)} onSave={save("phone")} onInvalid={invalid} /></dd>
          <dt className="text-ink-muted">{texts.company}</dt>
          <dd><InlineField label={texts.company} value={customer.company} emptyText={texts.addCompany} onSave={save("company")} onInvalid={invalid} /></dd>
        </dl>
      </section>

      <section className="space-y-2 text-sm">
        <h3 className="text-xs font-semibold uppercase tracking-wide text-ink-muted">{texts.activity}</h3>
        <div className="grid grid-cols-3 gap-3">
          {[[texts.emails, String(customer.emailCount)], [texts.deals, String(customer.dealCount)], [texts.lastContact, formatDay(customer.lastContact)]].map(([label, shown]) => (
            <div key={label} className="rounded-xl border border-line p-3">
              <p className="text-xs text-ink-muted">{label}</p>
              <p className="text-lg font-semibold">{shown}</p>
            </div>
          ))}
        </div>
        {customer.emailCount > 0 && (
          <button type="button" className="text-sm font-medium text-accent-700 hover:underline dark:text-accent-300"
            onClick={() => navigate(`/inbox?search=${encodeURIComponent(customer.email)}`)}>
            {texts.showEmails}
          </button>
        )}
      </section>

      <section className="space-y-1 text-sm">
        <h3 className="text-xs font-semibold uppercase tracking-wide text-ink-muted">{texts.customerDeals}</h3>
        {(deals.data ?? []).length === 0 ? (
          <p className="text-ink-muted">{deals.loading ? texts.loading : texts.noDeals}</p>
        ) : (
          <ul className="space-y-1">
            {(deals.data ?? []).map((deal) => (
              <li key={deal.id}>
                <button type="button" onClick={() => navigate(`/deals?id=${encodeURIComponent(deal.id)}`)}
                  className="flex w-full justify-between rounded-lg border border-line px-3 py-2 text-left hover:bg-surface-muted">
                  <span className="font-medium">{deal.title}</span>
                  <span className="text-ink-muted">{deal.value ? `${Math.round(deal.value).toLocaleString("da-DK")} kr.` : ""}</span>
                </button>
              </li>
            ))}
          </ul>
        )}
      </section>

      {customer.tags.length > 0 && (
        <section className="space-y-1 text-sm">
          <h3 className="text-xs font-semibold uppercase tracking-wide text-ink-muted">{texts.tags}</h3>
          <div className="flex flex-wrap gap-1">
            {customer.tags.map((tag) => <span key={tag} className="rounded-full bg-surface-muted px-2 py-0.5 text-xs">{tag}</span>)}
          </div>
        </section>
      )}

      <section className="space-y-1 text-sm">
        <h3 className="text-xs font-semibold uppercase tracking-wide text-ink-muted">{texts.notes}</h3>
        <InlineField label={texts.notes} value={customer.notes} emptyText={texts.clickToAddNotes} placeholder={texts.customerNotesPlaceholder}
          multiline onSave={save("notes")} onInvalid={invalid} className="whitespace-pre-wrap"
          cancelText={texts.cancel} saveText={texts.save} savingText={texts.saving} />
      </section>
    </article>
  );
}
