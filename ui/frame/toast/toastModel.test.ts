import { createToastId, withToastDefaults } from "./toastModel";
import type { ToastType } from "./toastModel";

describe("toast defaults", () => {
  it("makes ids from the time and nine base-36 characters", () => {
    const ids = new Set(Array.from({ length: 50 }, () => createToastId(1700000000000)));
    for (const id of ids) expect(id).toMatch(/^toast-1700000000000-[0-9a-z]{9}$/);
    expect(ids.size).toBe(50);
  });

  it.each<[ToastType, number | null | undefined, number | null]>([
    ["error", undefined, 8000],
    ["success", undefined, 5000],
    ["warning", undefined, 5000],
    ["info", undefined, 5000],
    ["error", 1200, 1200],
    ["info", 0, 0],
    ["success", null, null],
  ])("%s with duration %s lasts %s", (type, duration, expected) => {
    expect(withToastDefaults({ type, title: "t", duration }).duration).toBe(expected);
  });

  it("is dismissible unless told otherwise", () => {
    expect(withToastDefaults({ type: "info", title: "t" }).dismissible).toBe(true);
    expect(withToastDefaults({ type: "info", title: "t", dismissible: false }).dismissible).toBe(false);
  });
});
