import { useState } from "react";
import { ApiError } from "@/core/api";
import { createCustomer, type Customer } from "./api";
import { isEmailAddress } from "./customerRules";
import { CustomerDialog, inputClass, primaryButton, secondaryButton } from "./dialogs";
import type { CustomerTexts } from "./texts";

const empty = { email: "", name: "", company: "", phone: "" };

export function NewCustomerDialog({ open, texts, onOpenChange, onCreated }: { open: boolean; texts: CustomerTexts; onOpenChange: (open: boolean) => void; onCreated: (customer: Customer) => void }) {
  const [fields, setFields] = useState(empty);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);

  const handleSubmit = async () => {
    const email = fields.email.trim();
    if (!email) return setError(texts.emailRequired);
    if (!isEmailAddress(email)) return setError(texts.invalidEmail);
    setSaving(true);
    setError(null);
    try {
      const created = await createCustomer({ email, name: fields.name.trim(), company: fields.company.trim(), phone: fields.phone.trim() });
      setFields(empty);
      onCreated(created);
    } catch (failure) {
      setError(failure instanceof ApiError && failure.message ? failure.message : texts.createCustomerFailed);
    } finally {
      setSaving(false);
    }
  };

  const field = (key: keyof typeof empty, label: string, placeholder: string, required = false) => (
    <label className="block space-y-1 text-sm">
      <span className="font-medium">{label}{required && <span className="text-red-600"> {texts.required}</span>}</span>
      <input value={fields[key]} placeholder={placeholder} autoFocus={required} type={key === "email" ? "email" : "text"}
        onChange={(event) => setFields({ ...fields, [key]: event.target.value })} className={inputClass} />
    </label>
  );

  return (
    <CustomerDialog open={open} title={texts.newCustomerTitle} onOpenChange={(next) => { if (!next) setError(null); onOpenChange(next); }}>
      <form noValidate className="space-y-3" onSubmit={(event) => { event.preventDefault(); void handleSubmit(); }}>
        {field("email", texts.emailLabel, texts.emailPlaceholder, true)}
        {field("name", texts.nameLabel, texts.namePlaceholder)}
        {field("company", texts.companyLabel, texts.companyPlaceholder)}
        {field("phone", texts.phoneLabel, texts.phonePlaceholder)}
        {error && <p role="alert" className="text-sm text-red-600 dark:text-red-400">{error}</p>}
        <div className="flex justify-end gap-2 pt-2">
          <button type="button" className={secondaryButton} onClick={() => onOpenChange(false)}>{texts.cancel}</button>
          <button type="submit" className={primaryButton} disabled={saving}>{saving ? texts.creating : texts.createCustomer}</button>
        </div>
      </form>
    </CustomerDialog>
  );
}
