// Plays the system browser on the local service's consent page: reads the page, submits its
// approving form over HTTP and returns the "norva://" address the service sends the browser to.

function attribute(tag, name) {
  const match = new RegExp(`\\b${name}\\s*=\\s*("([^"]*)"|'([^']*)')`, "i").exec(tag);
  return match ? decodeEntities(match[2] ?? match[3]) : null;
}

function decodeEntities(text) {
  return text
    .replace(/&quot;/g, '"')
    .replace(/&#39;|&#x27;/g, "'")
    .replace(/&lt;/g, "<")
    .replace(/&gt;/g, ">")
    .replace(/&amp;/g, "&");
}

const approving = /tillad|allow|godkend|approve|accept|forbind|connect|continue|fortsæt|log ind|sign in/i;

/** The approving form of the page: its address and the fields a browser would send. */
export function readConsentForm(html, pageAddress) {
  const forms = [...html.matchAll(/<form\b[^>]*>[\s\S]*?<\/form>/gi)].map((match) => match[0]);
  const form = forms.find((candidate) => approving.test(candidate.replace(/<[^>]+>/g, " "))) ?? forms[0];
  if (!form) throw new Error(`the consent page has no form:\n${html.slice(0, 500)}`);
  const formTag = /<form\b[^>]*>/i.exec(form)[0];
  const fields = new URLSearchParams();
  for (const [input] of form.matchAll(/<input\b[^>]*>/gi)) {
    const name = attribute(input, "name");
    const type = (attribute(input, "type") ?? "text").toLowerCase();
    if (!name || type === "submit" || ((type === "checkbox" || type === "radio") && !/\bchecked\b/i.test(input))) continue;
    fields.append(name, attribute(input, "value") ?? "");
  }
  const buttons = [...form.matchAll(/<button\b([^>]*)>([\s\S]*?)<\/button>/gi)];
  const submits = [...form.matchAll(/<input\b[^>]*type\s*=\s*["']submit["'][^>]*>/gi)].map((match) => [match[0], match[0], attribute(match[0], "value") ?? ""]);
  const chosen = [...buttons, ...submits].find(([, , label]) => approving.test(label.replace(/<[^>]+>/g, " ")));
  if (chosen) {
    const name = attribute(chosen[1], "name");
    if (name) fields.append(name, attribute(chosen[1], "value") ?? "");
  }
  return {
    action: new URL(attribute(formTag, "action") ?? pageAddress, pageAddress).href,
    method: (attribute(formTag, "method") ?? "GET").toUpperCase(),
    fields,
  };
}

/** Approves the consent page at `address` and answers the "norva://oauth-callback/…" address. */
export async function approveConsent(address) {
  const page = await fetch(address);
  if (!page.ok) throw new Error(`consent page ${page.status}: ${await page.text()}`);
  const form = readConsentForm(await page.text(), page.url);
  const submitted =
    form.method === "POST"
      ? await fetch(form.action, {
          method: "POST",
          headers: { "Content-Type": "application/x-www-form-urlencoded" },
          body: form.fields.toString(),
          redirect: "manual",
        })
      : await fetch(`${form.action}${form.action.includes("?") ? "&" : "?"}${form.fields}`, { redirect: "manual" });
  const location = submitted.headers.get("location");
  if (location?.toLowerCase().startsWith("norva://")) return location;
  // A page that hands over with a link or a refresh instead of a redirect.
  const body = await submitted.text();
  const link = /norva:\/\/[^"'\s<>]+/i.exec(body);
  if (link) return decodeEntities(link[0]);
  throw new Error(`the consent page did not end at a norva:// address (status ${submitted.status}, location ${location})`);
}
