// Calendar and bookings in a real browser: a booking link made on "/bookings" is booked by a
// visitor on its public page (no session), and the meeting shows in the week view and under
// "Kommende møder"; a meeting the assistant read from a demo message is accepted in the e-mail
// view's panel and lands in the calendar.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { serviceClient, syncDemoMailbox, until } from "./demoMailbox.mjs";
import { screenshot, serviceMissingReason, startHarness } from "./harness.mjs";

const skip = serviceMissingReason() ?? false;

let harness;
let session;
let api;

/** Week-view boxes carry the event's title and its times. */
const eventBox = (page, title) => page.getByTestId("day-column").getByRole("button", { name: title });

/** Steps the week view to the week holding `start`, forward or back (a meeting read from an
 * older message can lie in an earlier week). */
async function showWeekOf(page, start) {
  const monday = (date) => {
    const day = new Date(date.getFullYear(), date.getMonth(), date.getDate());
    day.setDate(day.getDate() - ((day.getDay() + 6) % 7));
    return day.getTime();
  };
  const weeks = Math.round((monday(start) - monday(new Date())) / (7 * 86_400_000));
  await page.getByRole("tab", { name: /Uge/ }).click();
  await page.getByRole("button", { name: "I dag", exact: true }).click();
  const button = page.getByRole("button", { name: weeks < 0 ? "Forrige" : "Næste", exact: true });
  for (let step = 0; step < Math.abs(weeks); step += 1) await button.click();
}

describe("calendar and bookings", { skip }, () => {
  before(async () => {
    harness = await startHarness({ service: true });
    session = await harness.signUp();
    api = serviceClient(harness.apiBase, session);
    await syncDemoMailbox(harness, session);
  });

  after(async () => {
    await harness?.stop();
  });

  it("books a slot on a new link's public page and shows it in the week view and the upcoming meetings", async () => {
    const page = await harness.newPage({ signedIn: session, language: "da", theme: "light" });
    await page.goto(harness.url("/bookings"));
    await page.getByRole("heading", { name: "Bookings", level: 1 }).waitFor();
    await page.getByRole("button", { name: "Nyt booking-link" }).click();
    const dialog = page.getByRole("dialog");
    await dialog.getByPlaceholder("f.eks. 30-minutters møde").fill("Intromøde");
    await dialog.getByPlaceholder("mit-moede").fill("Intro Møde");
    await dialog.getByLabel("Varighed (minutter)").selectOption("45");
    await dialog.getByRole("button", { name: "Opret link" }).click();
    await dialog.waitFor({ state: "detached" });
    const card = page.getByRole("listitem", { name: "Intromøde" });
    await card.waitFor();
    assert.match(await card.textContent(), /45 min/);
    const [link] = (await api("/booking-links")).filter((entry) => entry.name === "Intromøde");
    // Capitals lowered, the blank and the Danish letter each a hyphen.
    assert.equal(link.slug, "intro-m-de");
    assert.ok((await card.textContent()).includes(new URL(link.booking_url).pathname));
    await screenshot(page, "bookings-da-light");

    // A visitor: the same browser, a fresh context without any session.
    const visitor = await harness.newPage({ language: "da" });
    await visitor.goto(link.booking_url);
    await visitor.getByRole("heading", { name: "Intromøde", level: 1 }).waitFor();
    const slot = visitor.locator('input[type=radio][name="start"]').first();
    const start = new Date(await slot.getAttribute("value"));
    await slot.check();
    await visitor.locator("#name").fill("Lene Holm");
    await visitor.locator("#email").fill("lene@bageriet.dk");
    await visitor.locator("#note").fill("Vi vil gerne høre om en webshop.");
    await screenshot(visitor, "booking-page-da");
    await visitor.locator('form[method="post"] button[type="submit"]').click();
    await visitor.getByRole("status").filter({ hasText: "Lene Holm" }).waitFor();
    await visitor.context().close();

    // Under "Kommende møder" after a reload of the screen.
    await page.reload();
    const upcoming = page.getByRole("region", { name: /Kommende møder/ });
    await upcoming.getByText("Lene Holm").waitFor();
    assert.match(await upcoming.textContent(), /lene@bageriet\.dk/);
    assert.match(await upcoming.textContent(), /Intromøde/);
    assert.match(await upcoming.textContent(), /Bekræftet/);

    // In the calendar's week view, in the visitor's slot.
    await page.goto(harness.url("/calendar"));
    await showWeekOf(page, start);
    const box = eventBox(page, /Intromøde – Lene Holm/);
    await box.waitFor();
    const clock = new Intl.DateTimeFormat("da-DK", { hour: "2-digit", minute: "2-digit" });
    assert.match(await box.textContent(), new RegExp(`${clock.format(start)} - ${clock.format(new Date(start.getTime() + 45 * 60_000))}`));
    await screenshot(page, "calendar-week-da-light");

    // The agenda lists it too; opening it shows the event panel.
    await page.keyboard.press("4");
    await page.getByRole("heading", { name: "Kommende begivenheder" }).waitFor();
    await page.getByRole("button", { name: /Intromøde – Lene Holm/ }).click();
    await page.getByRole("complementary", { name: "Begivenhed" }).waitFor();
    await page.context().close();
  });

  it("accepts a meeting the assistant read from a message and finds it in the calendar", async () => {
    const emails = await api("/emails?page=1&limit=100&folder=inbox");
    const list = Array.isArray(emails) ? emails : (emails.emails ?? []);
    let proposal;
    for (const email of list) {
      const answer = await api(`/emails/${email.id}/suggested-bookings`);
      if (answer.suggested_bookings.length > 0) {
        proposal = { email, booking: answer.suggested_bookings[0] };
        break;
      }
    }
    assert.ok(proposal, "a demo message proposes a meeting");

    const page = await harness.newPage({ signedIn: session, language: "da", theme: "dark" });
    await page.goto(harness.url(`/inbox/${proposal.email.id}`));
    await page.getByRole("button", { name: /Vis udtrukne opgaver/ }).click();
    const start = new Date(proposal.booking.start_time);
    const clock = new Intl.DateTimeFormat("da-DK", { hour: "2-digit", minute: "2-digit" });
    // A message can propose the same meeting at several times: pick this one by its times.
    const item = page
      .getByRole("listitem", { name: proposal.booking.title })
      .filter({ hasText: `${clock.format(start)} - ${clock.format(new Date(proposal.booking.end_time))}` });
    await item.waitFor();
    await screenshot(page, "suggestions-panel-da-dark");
    await item.getByRole("button", { name: "Tilføj" }).click();
    await page.getByText("Begivenhed tilføjet").waitFor();
    await item.waitFor({ state: "detached" });

    const accepted = await until(
      async () => {
        const from = new Date(start.getTime() - 86_400_000).toISOString();
        const to = new Date(start.getTime() + 86_400_000).toISOString();
        const events = await api(`/calendar/events?start=${encodeURIComponent(from)}&end=${encodeURIComponent(to)}`);
        return events.find((event) => event.title === proposal.booking.title && Date.parse(event.start) === start.getTime());
      },
      { limitMs: 10_000, what: "the accepted meeting is in the calendar" },
    );
    assert.ok(accepted);

    await page.goto(harness.url("/calendar"));
    await showWeekOf(page, start);
    await eventBox(page, proposal.booking.title).first().waitFor();
    await screenshot(page, "calendar-week-da-dark");
    await page.context().close();
  });
});
