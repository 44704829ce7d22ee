import * as Dialog from "@radix-ui/react-dialog";
import { X } from "lucide-react";
import { useEffect, useState, type FormEvent, type KeyboardEvent } from "react";
import { useApiQuery } from "@/core/data";
import { fillPlaceholders } from "@/core/i18n";
import { getDeals } from "@/features/deals";
import { useAppMode } from "@/frame/appMode";
import { taskKeys } from "./queryKeys";
import { priorityColors } from "./taskLabels";
import { emptyTaskForm, validateTaskForm, type TaskFormValues } from "./taskForm";
import { taskPriorities } from "./taskRecords";
import type { TaskTextSet } from "./texts";

interface TaskFormDialogProps {
  open: boolean;
  /** The values to start from: empty for a new task, the task's own for an edit. */
  initial: TaskFormValues;
  editing: boolean;
  texts: TaskTextSet;
  onClose: () => void;
  /** Resolves true when the service took it; the dialog then clears and closes. */
  onSubmit: (values: TaskFormValues) => Promise<boolean>;
}

const fieldClass =
  "mt-1 w-full rounded-lg border border-line bg-surface px-3 py-2 text-sm outline-none focus:border-accent-500 aria-[invalid=true]:border-red-500";
const reminderChoices = [0, 15, 60, 1440];

/** "New task" and "Edit task": text, deadline with optional time, priority, category, deal and reminder. */
export function TaskFormDialog({ open, initial, editing, texts, onClose, onSubmit }: TaskFormDialogProps) {
  const [values, setValues] = useState<TaskFormValues>(initial);
  const [submitting, setSubmitting] = useState(false);
  const [showErrors, setShowErrors] = useState(false);
  const { showCRM } = useAppMode();
  const deals = useApiQuery({ queryKey: taskKeys.dealPicker, queryFn: (signal) => getDeals({}, signal), enabled: open && showCRM });

  useEffect(() => {
    if (open) {
      setValues(initial);
      setShowErrors(false);
    }
  }, [open, initial]);

  const problem = validateTaskForm(values);
  const errorFor = (field: keyof TaskFormValues) => (showErrors && problem?.field === field ? texts[problem.error] : undefined);
  const set = <K extends keyof TaskFormValues>(key: K, value: TaskFormValues[K]) => setValues((current) => ({ ...current, [key]: value }));

  const handleSubmit = async (event?: FormEvent) => {
    event?.preventDefault();
    if (submitting) return;
    if (problem) {
      setShowErrors(true);
      return;
    }
    setSubmitting(true);
    try {
      if (await onSubmit(values)) setValues(emptyTaskForm);
    } finally {
      setSubmitting(false);
    }
  };

  // Enter creates; Shift+Enter starts a new line.
  const handleDescriptionKey = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === "Enter" && !event.shiftKey && values.description.trim()) {
      event.preventDefault();
      void handleSubmit();
    }
  };

  const reminderLabel = (minutes: number) =>
    minutes === 0 ? texts.atDue : minutes === 1440 ? texts.dayBefore : minutes >= 60 ? fillPlaceholders(texts.hoursBefore, { count: minutes / 60 }) : fillPlaceholders(texts.minutesBefore, { count: minutes });

  const message = (field: keyof TaskFormValues) => {
    const error = errorFor(field);
    return error ? (
      <span id={`task-${field}-error`} className="mt-1 block text-xs font-normal text-red-600 dark:text-red-400">
        {error}
      </span>
    ) : null;
  };
  const invalid = (field: keyof TaskFormValues) => ({
    "aria-invalid": Boolean(errorFor(field)),
    "aria-describedby": errorFor(field) ? `task-${field}-error` : undefined,
  });

  return (
    <Dialog.Root open={open} onOpenChange={(isOpen) => !isOpen && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40 backdrop-blur-sm" />
        <Dialog.Content className="fixed top-1/2 left-1/2 z-50 max-h-[90vh] w-[min(34rem,calc(100vw-2rem))] -translate-x-1/2 -translate-y-1/2 overflow-y-auto rounded-2xl border border-line bg-surface p-6 text-ink shadow-2xl">
          <div className="flex items-center justify-between">
            <Dialog.Title className="font-display text-lg font-semibold">{editing ? texts.editTask : texts.newTask}</Dialog.Title>
            <Dialog.Close className="rounded p-1 text-ink-muted hover:bg-surface-muted" aria-label={texts.close}>
              <X className="size-4" aria-hidden="true" />
            </Dialog.Close>
          </div>
          <Dialog.Description className="sr-only">{texts.whatToDo}</Dialog.Description>
          <form className="mt-4 grid grid-cols-2 gap-3" noValidate onSubmit={(event) => void handleSubmit(event)}>
            <label className="col-span-2 text-sm font-medium">
              <span className="sr-only">{texts.whatToDo}</span>
              <textarea
                className={`${fieldClass} min-h-20 resize-y`}
                placeholder={texts.whatToDo}
                value={values.description}
                onChange={(event) => set("description", event.target.value)}
                onKeyDown={handleDescriptionKey}
                autoFocus
                {...invalid("description")}
              />
              {message("description")}
            </label>
            <label className="text-sm font-medium">
              {texts.deadline}
              <input type="date" className={fieldClass} value={values.date} onChange={(event) => set("date", event.target.value)} {...invalid("date")} />
              {message("date")}
            </label>
            <label className="text-sm font-medium">
              {texts.time}
              <input type="time" className={fieldClass} value={values.time} onChange={(event) => set("time", event.target.value)} {...invalid("time")} />
              {message("time")}
            </label>
            <fieldset className="col-span-2 text-sm font-medium">
              <legend>{texts.priority}</legend>
              <div className="mt-1 flex flex-wrap gap-2">
                {taskPriorities.map((priority) => (
                  <button
                    key={priority}
                    type="button"
                    aria-pressed={values.priority === priority}
                    onClick={() => set("priority", values.priority === priority ? "" : priority)}
                    className="flex items-center gap-1.5 rounded-lg border border-line px-3 py-1.5 text-sm aria-pressed:border-accent-500 aria-pressed:bg-accent-50 dark:aria-pressed:bg-accent-500/15"
                  >
                    <span className="size-2 rounded-full" style={{ background: priorityColors[priority] }} aria-hidden="true" />
                    {texts[priority]}
                  </button>
                ))}
              </div>
            </fieldset>
            <label className="text-sm font-medium">
              {texts.category}
              <input className={fieldClass} value={values.category} placeholder={texts.typeCategory} onChange={(event) => set("category", event.target.value)} />
            </label>
            <label className="text-sm font-medium">
              {texts.reminder}
              <select className={fieldClass} value={values.reminder} onChange={(event) => set("reminder", event.target.value)} {...invalid("reminder")}>
                <option value="">{texts.noReminder}</option>
                {reminderChoices.map((minutes) => (
                  <option key={minutes} value={String(minutes)}>
                    {reminderLabel(minutes)}
                  </option>
                ))}
              </select>
              {message("reminder")}
            </label>
            {showCRM && (deals.data?.length ?? 0) > 0 && (
              <label className="col-span-2 text-sm font-medium">
                {texts.deal}
                <select className={fieldClass} value={values.dealId} onChange={(event) => set("dealId", event.target.value)}>
                  <option value="">{texts.noDeal}</option>
                  {deals.data?.map((deal) => (
                    <option key={deal.id} value={deal.id}>
                      {deal.title}
                    </option>
                  ))}
                </select>
              </label>
            )}
            <div className="col-span-2 mt-2 flex justify-end gap-2">
              <button type="button" onClick={onClose} className="rounded-lg border border-line px-4 py-2 text-sm font-medium hover:bg-surface-muted">
                {texts.cancel}
              </button>
              <button
                type="submit"
                disabled={submitting || !values.description.trim()}
                className="rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700 disabled:opacity-50"
              >
                {editing ? (submitting ? texts.saving : texts.save) : submitting ? texts.creating : texts.createTask}
              </button>
            </div>
          </form>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
