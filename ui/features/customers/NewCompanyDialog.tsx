import { useState } from "react";
import { ApiError } from "@/core/api";
import { useToast } from "@/frame/toast";
import { createCustomerOrganization, type CustomerOrganization } from "./api";
import { CustomerDialog, inputClass, primaryButton, secondaryButton } from "./dialogs";
import type { CustomerTexts } from "./texts";

export function NewCompanyDialog({ open, texts, onOpenChange, onCreated }: { open: boolean; texts: CustomerTexts; onOpenChange: (open: boolean) => void; onCreated: (organization: CustomerOrganization) => void }) {
  const toast = useToast();
  const [name, setName] = useState("");
  const [domain, setDomain] = useState("");
  const [saving, setSaving] = useState(false);

  const handleSubmit = async () => {
    if (!name.trim()) {
      toast.error(texts.companyNameRequired);
      return;
    }
    setSaving(true);
    try {
      const created = await createCustomerOrganization({ name: name.trim(), domain: domain.trim() || undefined });
      setName("");
      setDomain("");
      toast.success(texts.companyCreated);
      onCreated(created);
    } catch (failure) {
      toast.error(texts.createCompanyFailed, failure instanceof ApiError && failure.message ? failure.message : undefined);
    } finally {
      setSaving(false);
    }
  };

  return (
    <CustomerDialog open={open} title={texts.createCompany} onOpenChange={onOpenChange}>
      <form className="space-y-3" onSubmit={(event) => { event.preventDefault(); void handleSubmit(); }}>
        <label className="block space-y-1 text-sm">
          <span className="font-medium">{texts.companyNameLabel}<span className="text-red-600"> {texts.required}</span></span>
          <input autoFocus value={name} placeholder={texts.companyNameExample} onChange={(event) => setName(event.target.value)} className={inputClass} />
        </label>
        <label className="block space-y-1 text-sm">
          <span className="font-medium">{texts.companyDomainLabel}</span>
          <input value={domain} placeholder={texts.domainPlaceholder} onChange={(event) => setDomain(event.target.value)} className={inputClass} />
        </label>
        <div className="flex justify-end gap-2 pt-2">
          <button type="button" className={secondaryButton} onClick={() => onOpenChange(false)}>{texts.cancel}</button>
          <button type="submit" className={primaryButton} disabled={!name.trim() || saving}>{saving ? texts.creating : texts.createCompany}</button>
        </div>
      </form>
    </CustomerDialog>
  );
}
