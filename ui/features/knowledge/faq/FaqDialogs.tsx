import { Trash2 } from "lucide-react";
import { useState, type FormEvent } from "react";
import { ConfirmDialog } from "@/core/dialogs/ConfirmDialog";
import type { FaqTemplate, FaqTemplateFields } from "../api";
import { splitKeywords } from "../knowledgeRules";
import { faqDanish } from "../texts";
import { inputClass, KnowledgeDialog, primaryButton, secondaryButton } from "../ui";

export interface FaqForm {
  question: string;
  answer: string;
  category: string;
  keywords: string;
}

export const emptyFaqForm: FaqForm = { question: "", answer: "", category: "", keywords: "" };

export function formOf(template: FaqTemplate): FaqForm {
  return { question: template.question, answer: template.answerTemplate, category: template.category ?? "", keywords: template.keywords.join(", ") };
}

/** What the form sends: an emptied category is none, keywords split at commas. */
export function fieldsOf(form: FaqForm): FaqTemplateFields {
  return { question: form.question, answer_template: form.answer, category: form.category.trim() === "" ? null : form.category, keywords: splitKeywords(form.keywords) };
}

interface FaqFormDialogProps {
  /** The template edited, or null to create one. */
  editing: FaqTemplate | null;
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** Resolves when saved; a rejection keeps the dialog open. */
  onSubmit: (fields: FaqTemplateFields) => Promise<void>;
}

export function FaqFormDialog({ editing, open, onOpenChange, onSubmit }: FaqFormDialogProps) {
  const [form, setForm] = useState<FaqForm>(editing ? formOf(editing) : emptyFaqForm);
  const [saving, setSaving] = useState(false);
  const set = (key: keyof FaqForm, value: string) => setForm((current) => ({ ...current, [key]: value }));
  const ready = form.question.trim() !== "" && form.answer.trim() !== "";

  const handleSubmit = async (event: FormEvent) => {
    event.preventDefault();
    if (saving || (!editing && !ready)) return;
    setSaving(true);
    try {
      await onSubmit(fieldsOf(form));
      setForm(emptyFaqForm);
      onOpenChange(false);
    } catch (error) {
      console.warn("[Knowledge] Saving the FAQ failed:", error);
    } finally {
      setSaving(false);
    }
  };

  const field = (key: keyof FaqForm, label: string, placeholder?: string, multiline = false) => (
    <label className="flex flex-col gap-1 text-sm font-medium">
      {label}
      {multiline
        ? <textarea rows={5} className={inputClass} value={form[key]} placeholder={placeholder} onChange={(event) => set(key, event.target.value)} />
        : <input className={inputClass} value={form[key]} placeholder={placeholder} onChange={(event) => set(key, event.target.value)} autoFocus={key === "question"} />}
    </label>
  );

  return (
    <KnowledgeDialog open={open} title={editing ? faqDanish.editTitle : faqDanish.createTitle} onOpenChange={onOpenChange} closeLabel={faqDanish.cancel} wide>
      <form className="flex flex-col gap-3" onSubmit={(event) => void handleSubmit(event)}>
        {field("question", faqDanish.question, editing ? undefined : faqDanish.questionPlaceholder)}
        {field("answer", faqDanish.answer, editing ? undefined : faqDanish.answerPlaceholder, true)}
        {field("category", editing ? faqDanish.category : faqDanish.categoryOptional, editing ? undefined : faqDanish.categoryPlaceholder)}
        {field("keywords", editing ? faqDanish.keywords : faqDanish.keywordsHint, editing ? undefined : faqDanish.keywordsPlaceholder)}
        <div className="mt-2 flex justify-end gap-2">
          <button type="button" className={secondaryButton} onClick={() => onOpenChange(false)}>{faqDanish.cancel}</button>
          <button type="submit" className={primaryButton} disabled={saving || (!editing && !ready)}>
            {saving ? faqDanish.saving : editing ? faqDanish.saveChanges : faqDanish.create}
          </button>
        </div>
      </form>
    </KnowledgeDialog>
  );
}

export function FaqDeleteDialog({ template, onAnswer }: { template: FaqTemplate | null; onAnswer: (confirmed: boolean) => void }) {
  return (
    <ConfirmDialog open={template !== null} icon={Trash2} title={faqDanish.deleteTitle}
      description={<>{faqDanish.deleteQuestion} <strong className="text-ink">{template?.question}</strong><br />{faqDanish.cannotUndo}</>}
      cancelLabel={faqDanish.cancel} confirmLabel={faqDanish.delete} onAnswer={onAnswer} />
  );
}
