// Tasks in a real browser: a task made through the dialog with a deadline today is completed,
// reopened and deleted with undo; "Clear all" is undone; a task the assistant read from a message
// is accepted in the e-mail view and shows up in the list with its link back to the message.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { serviceClient, syncDemoMailbox, until } from "./demoMailbox.mjs";
import { screenshot, serviceMissingReason, startHarness } from "./harness.mjs";

const skip = serviceMissingReason() ?? false;

let harness;
let session;
let api;

const section = (page, key) => page.locator(`section[data-section=${key}]`);
const row = (page, title) => page.locator("[data-testid=task-row]").filter({ hasText: title });

function localDate(offsetDays = 0) {
  const day = new Date();
  day.setDate(day.getDate() + offsetDays);
  const two = (value) => String(value).padStart(2, "0");
  return `${day.getFullYear()}-${two(day.getMonth() + 1)}-${two(day.getDate())}`;
}

async function taskNamed(title) {
  return (await api("/tasks?include_archived=true")).find((task) => task.title === title);
}

describe("tasks", { skip }, () => {
  before(async () => {
    harness = await startHarness({ service: true });
    session = await harness.signUp();
    api = serviceClient(harness.apiBase, session);
    await api("/auth/preferences", { method: "PATCH", body: { app_mode: "full" } });
  });

  after(async () => {
    await harness?.stop();
  });

  it("creates a task due today, completes and reopens it, deletes it with undo, and undoes clear all", async () => {
    const page = await harness.newPage({ signedIn: session, language: "da", theme: "light" });
    await page.goto(harness.url("/tasks"));
    await page.getByText("Intet haster lige nu").waitFor();
    await screenshot(page, "tasks-empty-da-light");

    // The form refuses a time without a day, naming the field, and keeps the text.
    await page.keyboard.press("Control+n");
    const dialog = page.getByRole("dialog");
    await dialog.getByPlaceholder("Hvad skal du have gjort?").fill("Send tilbud til Kirk Cykler");
    await dialog.getByLabel("Tidspunkt").fill("14:30");
    await dialog.getByRole("button", { name: "Opret opgave" }).click();
    await dialog.getByText("Vælg en dato til tidspunktet").waitFor();
    await screenshot(page, "tasks-form-da-light");
    assert.equal(await dialog.getByPlaceholder("Hvad skal du have gjort?").inputValue(), "Send tilbud til Kirk Cykler");
    await dialog.getByLabel("Deadline").fill(localDate());
    await dialog.getByRole("button", { name: "Høj" }).click();
    await dialog.getByRole("button", { name: "Opret opgave" }).click();
    await row(section(page, "today"), "Send tilbud til Kirk Cykler").waitFor();
    const created = await taskNamed("Send tilbud til Kirk Cykler");
    assert.equal(created.priority, "high");
    assert.equal(created.has_due_time, true);

    // Completed: struck through in Completed, and so on the service; reopened: back in Today.
    await row(page, "Send tilbud til Kirk Cykler").getByRole("checkbox").click();
    await row(section(page, "completed"), "Send tilbud til Kirk Cykler").waitFor();
    await until(async () => (await taskNamed("Send tilbud til Kirk Cykler")).status === "completed", { limitMs: 10_000, what: "completed" });
    await row(page, "Send tilbud til Kirk Cykler").getByRole("checkbox").click();
    await row(section(page, "today"), "Send tilbud til Kirk Cykler").waitFor();
    await until(async () => (await taskNamed("Send tilbud til Kirk Cykler")).status === "pending", { limitMs: 10_000, what: "reopened" });

    // Deleted, then brought back from the notice.
    await row(page, "Send tilbud til Kirk Cykler").hover();
    await row(page, "Send tilbud til Kirk Cykler").getByRole("button", { name: "Slet" }).click();
    await row(page, "Send tilbud til Kirk Cykler").waitFor({ state: "detached" });
    await page.getByRole("button", { name: "Fortryd" }).click();
    await row(section(page, "today"), "Send tilbud til Kirk Cykler").waitFor();

    // An overdue task, one for later and one already done fill every group.
    await api("/tasks", { method: "POST", body: { description: "Ring til Lene om fakturaen", due_date: localDate(-2), priority: "urgent" } });
    await api("/tasks", { method: "POST", body: { description: "Book møde med Nordlys", due_date: localDate(3), category: "Salg" } });
    await api("/tasks", { method: "POST", body: { description: "Bestil visitkort", status: "completed" } });
    await page.reload();
    await row(section(page, "overdue"), "Ring til Lene om fakturaen").waitFor();
    await row(section(page, "upcoming"), "Book møde med Nordlys").waitFor();
    await row(section(page, "completed"), "Bestil visitkort").waitFor();
    await screenshot(page, "tasks-groups-da-light");

    await page.getByRole("button", { name: "Ryd alle" }).click();
    await page.getByRole("alertdialog").getByText("3 opgaver bliver markeret som fuldført.").waitFor();
    await page.getByRole("button", { name: "Ja, ryd alle" }).click();
    await until(async () => (await api("/tasks")).every((task) => task.status === "completed"), { limitMs: 10_000, what: "all completed" });
    await until(async () => (await section(page, "completed").locator("[data-testid=task-row]").count()) === 4, {
      limitMs: 10_000,
      what: "four rows in Completed",
    });
    await page.getByRole("button", { name: "Fortryd" }).click();
    await row(section(page, "overdue"), "Ring til Lene om fakturaen").waitFor();
    await until(async () => (await api("/tasks")).filter((task) => task.status === "completed").length === 1, { limitMs: 10_000, what: "undone" });

    // The detail panel, then Escape closes it.
    await row(page, "Ring til Lene om fakturaen").getByRole("button", { name: /Ring til Lene/ }).click();
    await page.getByRole("complementary", { name: "Opgavedetaljer" }).waitFor();
    await screenshot(page, "tasks-detail-da-light");
    await page.keyboard.press("Escape");
    await page.getByRole("complementary", { name: "Opgavedetaljer" }).waitFor({ state: "detached" });
    await page.context().close();

    for (const [language, theme] of [["da", "dark"], ["en", "light"], ["en", "dark"]]) {
      // The language stored with the account wins over the page's own at sign-in.
      await api("/auth/profile", { method: "PATCH", body: { language } });
      const shown = await harness.newPage({ signedIn: session, language, theme });
      await shown.goto(harness.url("/tasks"));
      await row(section(shown, "overdue"), "Ring til Lene om fakturaen").waitFor();
      await screenshot(shown, `tasks-groups-${language}-${theme}`);
      await shown.context().close();
    }
  });

  it("accepts a task the assistant read from a message", async () => {
    await syncDemoMailbox(harness, session);
    const emails = await api("/emails?page=1&limit=100&folder=inbox");
    const list = Array.isArray(emails) ? emails : (emails.emails ?? []);
    let proposal;
    for (const email of list) {
      const answer = await api(`/emails/${email.id}/suggested-tasks`);
      if (answer.suggested_tasks.length > 0) {
        proposal = { email, task: answer.suggested_tasks[0], count: answer.suggested_tasks.length };
        break;
      }
    }
    assert.ok(proposal, "a request in the demo mailbox is proposed as a task");

    const page = await harness.newPage({ signedIn: session, language: "en", theme: "light" });
    await page.goto(harness.url(`/inbox/${proposal.email.id}`));
    const button = page.getByRole("button", { name: /extracted tasks|udtrukne opgaver/i });
    await button.waitFor();
    assert.equal(await page.getByTestId("extracted-task-count").textContent(), String(proposal.count));
    await button.click();
    await page.getByRole("button", { name: proposal.task.task_description }).waitFor();
    await screenshot(page, "tasks-extracted-en-light");
    await page.getByRole("button", { name: proposal.task.task_description }).click();
    await page.getByText(/Task added|Opgave tilføjet/).waitFor();
    const accepted = await until(async () => (await api("/tasks")).find((task) => task.source_email_id === proposal.email.id), {
      limitMs: 10_000,
      what: "the proposal became a task",
    });
    assert.equal(accepted.due_date ?? null, proposal.task.due_date ?? null);

    await page.goto(harness.url("/tasks"));
    const accepted_row = row(page, accepted.title);
    await accepted_row.waitFor();
    await accepted_row.getByRole("button", { name: /From email|Fra email/ }).click();
    await page.waitForURL(new RegExp(`/inbox/${proposal.email.id}`));
    await page.context().close();
  });
});
