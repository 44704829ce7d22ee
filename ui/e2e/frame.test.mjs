// The signed-in frame in Chromium against the built UI and a fresh local service: sidebar,
// shortcuts, command palette, theme and language, and the connection-lost bar.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { screenshot, serviceMissingReason, startHarness } from "./harness.mjs";

const skip = serviceMissingReason() ?? false;

describe("signed-in frame", { skip }, () => {
  let harness;
  let account;

  before(async () => {
    harness = await startHarness();
    account = await harness.signUp({ name: "Frida Holm", tenant_name: "Holm Rådgivning" });
  });
  after(async () => harness?.stop());

  // A signed-in start takes the profile's language (the service knows "da" and "en").
  async function setProfileLanguage(language) {
    const response = await fetch(`${harness.apiBase}/auth/profile`, {
      method: "PATCH",
      headers: {
        "Content-Type": "application/json",
        Authorization: `Bearer ${account.token}`,
        "X-Tenant-ID": account.tenantId,
        "X-User-ID": account.userId,
      },
      body: JSON.stringify({ language }),
    });
    assert.equal(response.status, 200, await response.text());
  }

  async function openFrame({ language = "en", theme = "light", path = "/dashboard" } = {}) {
    await setProfileLanguage(language);
    const page = await harness.newPage({ signedIn: account, language, theme });
    await page.goto(harness.url(path));
    await page.getByTestId("signed-in-frame").waitFor();
    return page;
  }

  const expand = (page) => page.getByRole("button", { name: "Udvid (Ctrl+B)" }).click();
  const navigation = (page) => page.getByRole("navigation");

  it("navigates with the sidebar, collapsed and expanded", async () => {
    const page = await openFrame();
    await navigation(page).getByRole("link", { name: "Inbox" }).click();
    await page.waitForURL("**/inbox");
    await expand(page);
    await navigation(page).getByRole("link", { name: /Knowledge/ }).click();
    await page.waitForURL("**/knowledge");
    // The address changes before the sidebar's next render marks the entry.
    await navigation(page).locator('a[href="/knowledge"][aria-current="page"]').waitFor();
    assert.equal(await navigation(page).getByRole("link", { name: /Knowledge/ }).getAttribute("aria-current"), "page");
    await page.getByRole("button", { name: "Minimer (Ctrl+B)" }).click();
    await page.getByRole("button", { name: "Udvid (Ctrl+B)" }).waitFor();
  });

  it("shows the user and the company from the service in the footer", async () => {
    const page = await openFrame();
    await expand(page);
    await page.getByText("Frida Holm").waitFor();
    await page.getByText("Holm Rådgivning").waitFor();
    await page.getByText("1 member").waitFor();
    await page.getByText("Holm Rådgivning").click();
    await page.waitForURL("**/organization");
  });

  it("answers Ctrl+0 to Ctrl+7 and Ctrl+comma, even inside a text field", async () => {
    const page = await openFrame({ path: "/inbox" });
    await page.locator("main input").first().focus();
    await page.keyboard.press("Control+2");
    await page.waitForURL("**/tasks");
    const routes = [
      ["1", "/inbox"], ["2", "/tasks"], ["3", "/calendar"], ["4", "/deals"], ["5", "/customers"],
      ["6", "/agents"], ["7", "/knowledge"], [",", "/settings"], ["0", "/dashboard"],
    ];
    for (const [key, path] of routes) {
      await page.keyboard.press(`Control+${key}`);
      await page.waitForURL(`**${path}`);
    }
    await page.keyboard.press("Control+k");
    await page.getByRole("combobox").waitFor();
    await page.keyboard.press("Control+2");
    await page.waitForURL("**/tasks");
  });

  it("opens the palette with Ctrl+K and runs a command with the keyboard alone", async () => {
    const page = await openFrame();
    await page.keyboard.press("Control+k");
    const input = page.getByRole("combobox");
    await input.waitFor();
    assert.equal(await input.evaluate((element) => element === document.activeElement), true);
    await page.keyboard.type("calendar");
    await page.keyboard.press("Enter");
    await page.waitForURL("**/calendar");
    // The address changes before the render that closes the palette.
    await input.waitFor({ state: "detached" });
    assert.equal(await page.getByRole("combobox").count(), 0);

    await page.keyboard.press("Control+k");
    await page.keyboard.type("go to");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowDown");
    assert.match(await page.getByRole("option", { selected: true }).innerText(), /Go to Tasks/);
    await page.keyboard.press("Escape");
    assert.equal(await page.getByRole("combobox").count(), 0);
  });

  it("switches theme and language at once", async () => {
    const page = await openFrame();
    await expand(page);
    await page.getByRole("button", { name: "Skift til mørkt tema" }).click();
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains("dark")), true);

    // Keyboard only: focus the picker, open it, move to Deutsch and choose it.
    await page.getByRole("button", { name: /Choose language/ }).focus();
    await page.keyboard.press("Enter");
    await page.getByRole("menuitem", { name: /Deutsch/ }).waitFor();
    await page.getByRole("menuitem", { name: /Deutsch/ }).focus();
    await page.keyboard.press("Enter");
    await navigation(page).getByText("Posteingang").waitFor();
    await page.getByText("Suchen oder Befehl...").waitFor();
  });

  it("shows the connection-lost bar while offline and removes it when back", async () => {
    const page = await openFrame();
    await page.context().setOffline(true);
    const bar = page.getByRole("alert").filter({ hasText: "Connection lost" });
    await bar.waitFor();
    assert.match(await bar.innerText(), /Check your internet connection and try again\./);
    await page.context().setOffline(false);
    await bar.waitFor({ state: "detached" });
  });

  it("logs out to the sign-in screen without the session", async () => {
    const page = await openFrame();
    await expand(page);
    await page.getByRole("button", { name: "Log out" }).click();
    await page.waitForURL("**/login");
    // The sign-in screen stores the language it chose afresh; nothing of the session is left.
    const keys = await page.evaluate(() => Object.keys(localStorage));
    for (const key of ["token", "refresh_token", "tenant_id", "user_id", "norva_theme"]) {
      assert.ok(!keys.includes(key), `${key} survived the log-out (${keys.join(", ")})`);
    }
  });

  it("takes the screenshots of the frame and the palette", async () => {
    for (const [language, theme] of [["da", "light"], ["en", "light"], ["da", "dark"], ["en", "dark"]]) {
      const page = await openFrame({ language, theme, path: "/inbox" });
      await page.waitForTimeout(1500);
      // Toasts of the screen inside the frame are not what these pictures are about.
      const toastClose = page.locator("section[aria-live] [role=alert] button").last();
      for (let tries = 0; tries < 5 && (await toastClose.count()) > 0; tries += 1) {
        await toastClose.click();
        await page.waitForTimeout(300);
      }
      await screenshot(page, `frame-collapsed-${language}-${theme}`);
      await navigation(page).getByRole("link").nth(1).hover();
      await page.getByRole("tooltip").waitFor();
      await screenshot(page, `frame-tooltip-${language}-${theme}`);
      await expand(page);
      await page.getByText("Holm Rådgivning").waitFor();
      await page.mouse.move(900, 400);
      await screenshot(page, `frame-expanded-${language}-${theme}`);
      await page.keyboard.press("Control+k");
      await page.getByRole("combobox").waitFor();
      await screenshot(page, `palette-${language}-${theme}`);
      await page.close();
    }
  });
});
