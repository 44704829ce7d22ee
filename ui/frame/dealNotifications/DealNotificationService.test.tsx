import { act, render, screen } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router-dom";
import { describe, expect, it } from "vitest";
import { DealNotificationService, useDealNotifications, type DealNotificationApi } from "./DealNotificationService";

function Where() {
  const location = useLocation();
  return <output>{location.pathname + location.search}</output>;
}

function Capture({ into }: { into: { api?: DealNotificationApi } }) {
  into.api = useDealNotifications();
  return null;
}

describe("DealNotificationService", () => {
  it.each([
    ["plain id", "42", "/deals?id=42"],
    ["id that needs escaping", "a b&c", "/deals?id=a%20b%26c"],
  ])("opens a deal from any screen on the board with its id (%s)", (_case, id, address) => {
    const holder: { api?: DealNotificationApi } = {};
    render(
      <MemoryRouter initialEntries={["/inbox/7"]}>
        <DealNotificationService>
          <Capture into={holder} />
          <Routes>
            <Route path="*" element={<Where />} />
          </Routes>
        </DealNotificationService>
      </MemoryRouter>,
    );
    act(() => holder.api!.openDeal(id));
    expect(screen.getByRole("status")).toHaveTextContent(address);
  });
});
