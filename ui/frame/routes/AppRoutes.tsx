import { lazy, Suspense, useEffect, useMemo } from "react";
import { Navigate, useRoutes } from "react-router-dom";
import type { RouteObject } from "react-router-dom";
import { WaitingArea } from "@/frame/WaitingArea";
import { whenIdle } from "./whenIdle";
import { LoginScreen, signedInScreens } from "./routeTable";
import type { ScreenRoute } from "./routeTable";
import { ScreenLoading } from "./ScreenLoading";

// The frame is signed-in code: the sign-in screen never renders it, and fetches it only when idle.
const loadSignedInLayout = () => import("@/frame/layout/SignedInLayout");
const SignedInLayout = lazy(() => loadSignedInLayout().then((layout) => ({ default: layout.SignedInLayout })));

function screenElement(screen: ScreenRoute) {
  return <Suspense fallback={<ScreenLoading />}>{screen.element}</Suspense>;
}

/** Fetches the likely next screens once the program has nothing else to do. */
function prefetchLikelyScreens(): void {
  for (const screen of signedInScreens) void screen.prefetch?.().catch(() => {});
}

/** While the sign-in screen waits for the user, the frame and the start screen are fetched, so the day shows right after sign-in. */
function prefetchStartScreen(): void {
  void loadSignedInLayout().catch(() => {});
  void signedInScreens.find((screen) => screen.path === "dashboard")?.prefetch?.().catch(() => {});
}

/**
 * Signed out, every address leads to "/login" (replacing the history entry, so "back" does not
 * return to it). Signed in, the frame at "/" holds every screen; there is deliberately no
 * catch-all, so an unknown address shows an empty window.
 */
export function buildRoutes(signedIn: boolean, onSignedIn: () => void): RouteObject[] {
  const login: RouteObject = {
    path: "/login",
    element: (
      <Suspense fallback={<WaitingArea />}>
        <LoginScreen onSignedIn={onSignedIn} />
      </Suspense>
    ),
  };
  if (!signedIn) {
    return [login, { path: "*", element: <Navigate to="/login" replace /> }];
  }
  return [
    login,
    {
      path: "/",
      element: (
        <Suspense fallback={<WaitingArea />}>
          <SignedInLayout />
        </Suspense>
      ),
      children: [
        { index: true, element: <Navigate to="/dashboard" replace /> },
        ...signedInScreens.map((screen) => ({ path: screen.path, element: screenElement(screen) })),
      ],
    },
  ];
}

interface AppRoutesProps {
  signedIn: boolean;
  onSignedIn: () => void;
}

export function AppRoutes({ signedIn, onSignedIn }: AppRoutesProps) {
  const routes = useMemo(() => buildRoutes(signedIn, onSignedIn), [signedIn, onSignedIn]);
  useEffect(() => whenIdle(signedIn ? prefetchLikelyScreens : prefetchStartScreen), [signedIn]);
  return useRoutes(routes);
}
