import { dealWinScore } from "./linkedDeal";

describe("dealWinScore", () => {
  it.each([
    [null, null],
    [100, { percent: 100, tone: "success" }],
    [70, { percent: 70, tone: "success" }],
    [69.5, { percent: 70, tone: "success" }],
    [69.4, { percent: 69, tone: "warning" }],
    [40, { percent: 40, tone: "warning" }],
    [39.5, { percent: 40, tone: "warning" }],
    [39.4, { percent: 39, tone: "error" }],
    [0, { percent: 0, tone: "error" }],
  ])("win score %s shows as %o", (winScore, expected) => {
    expect(dealWinScore({ winScore })).toEqual(expected);
  });
});
