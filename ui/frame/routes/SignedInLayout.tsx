import { Outlet } from "react-router-dom";

/** The signed-in frame around every screen; the sidebar and content area come here. */
export function SignedInLayout() {
  return (
    <div data-testid="signed-in-frame" className="min-h-full bg-surface text-ink">
      <Outlet />
    </div>
  );
}
