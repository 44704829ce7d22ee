import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { initializeApiClient } from "@/core/api/config";
import { commonTexts } from "@/core/i18n";
import { localStore } from "@/core/session/localStore";
import { installFakeNetwork, jsonResponse, networkFailure, type FakeHandler } from "@/core/testing/fakeNetwork";
import { LoginScreen } from "./LoginScreen";
import { brokenSignUpRule } from "./submitRules";
import { loginTexts } from "./texts";

const texts = loginTexts.da;
const common = commonTexts.da;

beforeEach(() => {
  window.localStorage.clear();
  initializeApiClient({ baseUrl: "http://127.0.0.1:9999/api", storage: localStore.plain, secureStorage: localStore.secure });
  vi.spyOn(console, "warn").mockImplementation(() => {});
});

afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

function renderScreen(handler: FakeHandler = () => jsonResponse({ detail: "unexpected" }, 500)) {
  const network = installFakeNetwork(handler);
  const onSignedIn = vi.fn();
  const user = userEvent.setup({ delay: null });
  render(<LoginScreen onSignedIn={onSignedIn} />);
  return { network, onSignedIn, user };
}

const field = (label: string) => screen.getByLabelText(label, { selector: "input" });

describe("sign-up rules", () => {
  it.each([
    { acceptTerms: false, password: "a", confirmPassword: "b", broken: "mustAcceptTerms" },
    { acceptTerms: false, password: "a", confirmPassword: "a", broken: "mustAcceptTerms" },
    { acceptTerms: true, password: "a", confirmPassword: "b", broken: "passwordsDontMatch" },
    { acceptTerms: true, password: "a", confirmPassword: "a", broken: null },
  ])("terms $acceptTerms, passwords $password/$confirmPassword → $broken", ({ broken, ...checks }) => {
    expect(brokenSignUpRule(checks)).toBe(broken);
  });

  it("tells about the terms before the passwords and sends nothing until both are right", async () => {
    const { network, onSignedIn, user } = renderScreen(() => jsonResponse({ token: "t", tenant_id: "ten", user_id: "u" }));
    await user.click(screen.getByRole("button", { name: texts.signUpNow }));
    await user.click(screen.getByRole("button", { name: texts.signUpWithPassword }));
    await user.type(field(texts.fullName), "Anna Holm");
    await user.type(field(texts.email), "anna@firma.dk");
    await user.type(field(texts.password), "first-secret");
    await user.type(field(texts.confirmPassword), "other-secret");

    await user.click(screen.getByRole("button", { name: texts.signup }));
    expect(screen.getByRole("alert")).toHaveTextContent(texts.mustAcceptTerms);

    await user.click(screen.getByRole("checkbox", { name: texts.acceptTerms }));
    await user.click(screen.getByRole("button", { name: texts.signup }));
    expect(screen.getByRole("alert")).toHaveTextContent(texts.passwordsDontMatch);
    expect(network.requests).toHaveLength(0);

    await user.clear(field(texts.confirmPassword));
    await user.type(field(texts.confirmPassword), "first-secret");
    await user.click(screen.getByRole("button", { name: texts.signup }));

    await waitFor(() => expect(onSignedIn).toHaveBeenCalledTimes(1));
    expect(JSON.parse(network.requests[0].body as string)).toMatchObject({ name: "Anna Holm", tenant_name: "", terms_version: "1.0" });
    expect(await localStore.getItem("token")).toBe("t");
  }, 20_000);
});

describe("password sign-in", () => {
  it.each([
    ["the server's message unchanged", () => jsonResponse({ detail: "Forkert e-mail eller adgangskode" }, 401), "Forkert e-mail eller adgangskode"],
    ["the HTTP layer's own text for a network failure", () => networkFailure("Failed to fetch"), "Failed to fetch"],
  ])("a failure shows %s, stores nothing and frees the button", async (_, handler, message) => {
    const { onSignedIn, user } = renderScreen(handler);
    await user.click(screen.getByRole("button", { name: texts.signInWithPassword }));
    await user.type(field(texts.email), "anna@firma.dk");
    await user.type(field(texts.password), "wrong{Enter}");

    expect(await screen.findByRole("alert")).toHaveTextContent(message);
    expect(screen.getByRole("button", { name: texts.login })).toBeEnabled();
    expect(onSignedIn).not.toHaveBeenCalled();
    expect(await localStore.getItem("token")).toBeNull();
  });

  it("switching the mode clears the messages and passwords, keeps the e-mail and folds the form", async () => {
    const { user } = renderScreen(() => jsonResponse({ detail: "Nope" }, 401));
    await user.click(screen.getByRole("button", { name: texts.signInWithPassword }));
    await user.type(field(texts.email), "anna@firma.dk");
    await user.type(field(texts.password), "secret{Enter}");
    await screen.findByRole("alert");

    await user.click(screen.getByRole("button", { name: texts.signUpNow }));
    expect(screen.queryByRole("alert")).not.toBeInTheDocument();
    expect(screen.queryByLabelText(texts.email)).not.toBeInTheDocument();

    await user.click(screen.getByRole("button", { name: texts.signUpWithPassword }));
    expect(field(texts.email)).toHaveValue("anna@firma.dk");
    expect(field(texts.password)).toHaveValue("");
  });
});

describe("forgot password", () => {
  it("with an empty e-mail asks for it and sends nothing", async () => {
    const { network, user } = renderScreen();
    await user.click(screen.getByRole("button", { name: texts.signInWithPassword }));
    await user.type(field(texts.email), "   ");
    await user.click(screen.getByRole("button", { name: texts.forgotPassword }));
    expect(screen.getByRole("alert")).toHaveTextContent(texts.enterEmailFirst);
    expect(screen.queryByRole("alertdialog")).not.toBeInTheDocument();
    expect(network.requests).toHaveLength(0);
  });

  it.each([
    ["accepted", () => new Response(null, { status: 202 })],
    ["refused", () => jsonResponse({ detail: "No such user" }, 404)],
  ])("shows the same success text when the request is %s", async (_, handler) => {
    const { network, user } = renderScreen(handler);
    await user.click(screen.getByRole("button", { name: texts.signInWithPassword }));
    await user.type(field(texts.email), "  nobody@firma.dk ");
    await user.click(screen.getByRole("button", { name: texts.forgotPassword }));
    await user.click(within(screen.getByRole("alertdialog")).getByRole("button", { name: common.yes }));

    expect(await screen.findByRole("status")).toHaveTextContent(texts.resetSuccess);
    expect(screen.queryByRole("alert")).not.toBeInTheDocument();
    expect(JSON.parse(network.requests[0].body as string)).toEqual({ email: "nobody@firma.dk" });
  });

  it("sends nothing when the question is answered no", async () => {
    const { network, user } = renderScreen();
    await user.click(screen.getByRole("button", { name: texts.signInWithPassword }));
    await user.type(field(texts.email), "anna@firma.dk");
    await user.click(screen.getByRole("button", { name: texts.forgotPassword }));
    await user.click(within(screen.getByRole("alertdialog")).getByRole("button", { name: common.no }));
    expect(screen.queryByRole("status")).not.toBeInTheDocument();
    expect(network.requests).toHaveLength(0);
  });
});

describe("legal dialogs", () => {
  it("open from the terms links in the UI language's document and close with Escape", async () => {
    const { user } = renderScreen();
    await user.click(screen.getByRole("button", { name: texts.signUpNow }));
    await user.click(screen.getByRole("button", { name: texts.signUpWithPassword }));
    await user.click(screen.getByRole("button", { name: texts.privacyPolicy }));
    expect(screen.getByRole("dialog", { name: "Privatlivspolitik for Norva AI" })).toBeInTheDocument();
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).not.toBeInTheDocument();
  });
});
