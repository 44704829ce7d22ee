import { lazy } from "react";
import type { ReactElement } from "react";
import { IntegrationsScreen } from "@/features/account";
import { DealBoard } from "@/features/deals";
import { InboxScreen } from "@/features/mail";
import { PlaceholderScreen } from "./PlaceholderScreen";

/** One address of the signed-in UI; `path` is relative to "/". */
export interface ScreenRoute {
  path: string;
  element: ReactElement;
  /** The screen's code is fetched when first shown; "Loading..." stands centred until then. */
  loadsOnFirstUse?: boolean;
}

const AiSettingsScreen = lazy(async () => {
  const { PlaceholderScreen: Screen } = await import("./PlaceholderScreen");
  return { default: () => <Screen route="settings/ai" title="AI settings" /> };
});

function placeholder(path: string, title: string): ScreenRoute {
  return { path, element: <PlaceholderScreen route={path} title={title} /> };
}

/** Sign-in and sign-up; reachable signed out and signed in. */
export { LoginScreen, type LoginScreenProps } from "@/core/login";

/**
 * Every signed-in address and its screen. Each entry is replaced by its feature's screen
 * (imported from that feature's index.ts) as the feature is built.
 */
export const signedInScreens: readonly ScreenRoute[] = [
  placeholder("dashboard", "Dashboard"),
  placeholder("dashboard/daily-overview", "Daily overview"),
  { path: "inbox", element: <InboxScreen /> },
  { path: "inbox/:id", element: <InboxScreen /> },
  placeholder("tasks", "Tasks"),
  { path: "deals", element: <DealBoard /> },
  placeholder("customers", "Customers"),
  placeholder("customers/:id", "Customers"),
  placeholder("agents", "AI Control Center"),
  placeholder("ai-control-center", "AI Control Center"),
  placeholder("agents/research-jobs", "Research jobs"),
  placeholder("agents/create", "Create a monitoring assistant"),
  placeholder("agents/:id/jobs/:jobId", "Research job"),
  { path: "settings/ai", element: <AiSettingsScreen />, loadsOnFirstUse: true },
  placeholder("settings/task-extraction", "Task extraction"),
  placeholder("settings/llm-provider", "AI provider"),
  placeholder("settings/email-instructions", "Email instructions"),
  placeholder("knowledge", "Knowledge"),
  placeholder("website", "Website"),
  placeholder("knowledge-activity", "Knowledge activity"),
  placeholder("faq-resolved", "Resolved FAQs"),
  placeholder("booking-activity", "Booking activity"),
  placeholder("bookings", "Bookings"),
  placeholder("calendar", "Calendar"),
  { path: "integrations", element: <IntegrationsScreen /> },
  placeholder("settings", "Settings"),
  placeholder("profile", "Profile"),
  placeholder("organization", "Organization"),
  placeholder("guides", "Guides"),
  placeholder("tone-profiles", "Tone profiles"),
  placeholder("tone-profiles/:id", "Tone profile"),
  placeholder("weekly-reports", "Weekly reports"),
  placeholder("tools", "AI tools"),
  placeholder("learning", "Learning"),
];
