import { describe, expect, it } from "vitest";
import { createBody, dueDateOf, editBody, emptyTaskForm, formFromTask, validateTaskForm, type TaskFormValues } from "./taskForm";
import { readTask } from "./taskRecords";

const form = (values: Partial<TaskFormValues>): TaskFormValues => ({ ...emptyTaskForm, description: "Ring til Lene", ...values });

describe("the task form", () => {
  it("names the first field that cannot be sent", () => {
    const cases: [Partial<TaskFormValues>, string | null, string | null][] = [
      [{ description: "   " }, "description", "descriptionRequired"],
      [{ date: "2026-02-30" }, "date", "invalidDate"],
      [{ date: "30-01-2026" }, "date", "invalidDate"],
      [{ date: "2026-03-01", time: "25:00" }, "time", "invalidTime"],
      [{ time: "09:30" }, "date", "timeNeedsDate"],
      [{ reminder: "15" }, "reminder", "reminderNeedsDate"],
      [{ date: "2026-03-01", time: "09:30", reminder: "15" }, null, null],
    ];
    for (const [values, field, error] of cases) {
      const problem = validateTaskForm(form(values));
      expect(problem?.field ?? null, JSON.stringify(values)).toBe(field);
      expect(problem?.error ?? null).toBe(error);
    }
  });

  it("sends only the description and priority medium when nothing else was chosen", () => {
    expect(createBody(form({ description: "  Ring til Lene  " }))).toEqual({ description: "Ring til Lene", priority: "medium" });
  });

  it("sends a day as a day and a day with a time as that local moment", () => {
    expect(dueDateOf(form({ date: "2026-03-01" }))).toBe("2026-03-01");
    expect(dueDateOf(form({ date: "2026-03-01", time: "09:30" }))).toBe(new Date(2026, 2, 1, 9, 30).toISOString());
  });

  it("clears on the service what the edit cleared", () => {
    expect(editBody(form({ category: " ", dealId: "" }))).toMatchObject({ due_date: null, category: null, deal_id: null, reminder_minutes: null });
  });

  it("fills the edit form from a task in the user's own clock, and sends the same moment back", () => {
    const instant = new Date(2026, 2, 1, 9, 30).toISOString();
    const values = formFromTask(readTask({ id: "t", title: "Ring", due_date: instant, priority: "high", reminder_minutes: 15 }));
    expect(values).toMatchObject({ date: "2026-03-01", time: "09:30", priority: "high", reminder: "15" });
    expect(dueDateOf(values)).toBe(instant);
  });
});
