import { Suspense, useMemo } from "react";
import { Navigate, useRoutes } from "react-router-dom";
import type { RouteObject } from "react-router-dom";
import { LoginScreen, signedInScreens } from "./routeTable";
import type { ScreenRoute } from "./routeTable";
import { ScreenLoading } from "./ScreenLoading";
import { SignedInLayout } from "@/frame/layout/SignedInLayout";

function screenElement(screen: ScreenRoute) {
  if (!screen.loadsOnFirstUse) return screen.element;
  return <Suspense fallback={<ScreenLoading />}>{screen.element}</Suspense>;
}

/**
 * Signed out, every address leads to "/login" (replacing the history entry, so "back" does not
 * return to it). Signed in, the frame at "/" holds every screen; there is deliberately no
 * catch-all, so an unknown address shows an empty window.
 */
export function buildRoutes(signedIn: boolean, onSignedIn: () => void): RouteObject[] {
  const login: RouteObject = { path: "/login", element: <LoginScreen onSignedIn={onSignedIn} /> };
  if (!signedIn) {
    return [login, { path: "*", element: <Navigate to="/login" replace /> }];
  }
  return [
    login,
    {
      path: "/",
      element: <SignedInLayout />,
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
  return useRoutes(routes);
}
