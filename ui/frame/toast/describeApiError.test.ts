import { describeApiError } from "./describeApiError";
import type { ApiErrorTexts } from "./describeApiError";

const texts: ApiErrorTexts = {
  networkError: "NET",
  networkErrorDesc: "NET-DESC",
  retry: "RETRY",
  authError: "AUTH",
  authErrorDesc: "AUTH-DESC",
  serverError: "SERVER",
  serverErrorDesc: "SERVER-DESC",
  unknownError: "UNKNOWN",
  unknownErrorDesc: "UNKNOWN-DESC",
};

describe("describeApiError", () => {
  it.each([
    ["fetch type error offers a retry", new TypeError("Failed to fetch"), "NET", "NET-DESC", true],
    ["401 in the text", new Error("API error: 401 Unauthorized"), "AUTH", "AUTH-DESC", false],
    ["token in the text", new Error("Invalid token"), "AUTH", "AUTH-DESC", false],
    ["auth wins over server", new Error("server rejected the token"), "AUTH", "AUTH-DESC", false],
    ["500 inside a larger number", new Error("code 15003"), "SERVER", "SERVER-DESC", false],
    ["server in any case", new Error("Internal SERVER error"), "SERVER", "SERVER-DESC", false],
    ["connection without retry", new Error("Connection reset"), "NET", "NET-DESC", false],
    ["fetch in a plain error", new Error("could not fetch"), "NET", "NET-DESC", false],
    ["a type error without fetch is no network failure", new TypeError("x is undefined"), "UNKNOWN", "x is undefined", false],
    ["a short own message is shown", new Error("Kunne ikke gemme kladden"), "UNKNOWN", "Kunne ikke gemme kladden", false],
    ["a plain text error counts too", "Mailbox is full", "UNKNOWN", "Mailbox is full", false],
  ])("%s", (_name, error, title, message, offersRetry) => {
    expect(describeApiError(error, "FALLBACK", texts)).toEqual({ title, message, offersRetry });
  });

  it.each([
    ["199 characters: own message", 199, "own"],
    ["200 characters: fallback", 200, "fallback"],
    ["250 characters: fallback", 250, "fallback"],
  ])("%s", (_name, length, expected) => {
    const own = "x".repeat(length);
    const { message } = describeApiError(new Error(own), "FALLBACK", texts);
    expect(message).toBe(expected === "own" ? own : "FALLBACK");
  });

  it("uses the generic sentence when a long error comes without a fallback", () => {
    expect(describeApiError(new Error("y".repeat(250)), undefined, texts).message).toBe("UNKNOWN-DESC");
  });

  it.each([
    ["no error at all", undefined],
    ["an error without message", new Error("")],
    ["an object without message", { status: 418 }],
  ])("%s shows the fallback", (_name, error) => {
    expect(describeApiError(error, "FALLBACK", texts)).toEqual({
      title: "UNKNOWN",
      message: "FALLBACK",
      offersRetry: false,
    });
  });
});
