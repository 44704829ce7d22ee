import { lazy } from "react";
import type { ComponentType, ReactElement } from "react";
import { PlaceholderScreen } from "./PlaceholderScreen";

/** One address of the signed-in UI; `path` is relative to "/". */
export interface ScreenRoute {
  path: string;
  element: ReactElement;
  /** Fetches the screen's code ahead of a click; set on the screens a user is likely to open next. */
  prefetch?: () => Promise<unknown>;
}

/**
 * A screen whose code is its own chunk, fetched on first navigation ("Loading..." stands centred
 * until then) or earlier by the idle prefetch. The loader is shared, so both fetch it once.
 */
function lazyScreen(load: () => Promise<ComponentType>) {
  let loading: Promise<ComponentType> | undefined;
  const prefetch = () => (loading ??= load());
  const Screen = lazy(async () => ({ default: await prefetch() }));
  return { Screen, prefetch };
}

const dashboard = lazyScreen(() => import("@/features/dashboard").then((feature) => feature.DashboardScreen));
const dailyOverview = lazyScreen(() => import("@/features/dashboard").then((feature) => feature.DailyOverviewScreen));
const inbox = lazyScreen(() => import("@/features/mail").then((feature) => feature.InboxScreen));
const tasks = lazyScreen(() => import("@/features/tasks").then((feature) => feature.TasksScreen));
const deals = lazyScreen(() => import("@/features/deals").then((feature) => feature.DealBoard));
const customers = lazyScreen(() => import("@/features/customers").then((feature) => feature.CustomersScreen));
const calendar = lazyScreen(() => import("@/features/calendar").then((feature) => feature.CalendarScreen));
const bookings = lazyScreen(() => import("@/features/calendar").then((feature) => feature.BookingsScreen));
const bookingActivity = lazyScreen(() => import("@/features/calendar").then((feature) => feature.BookingActivityScreen));
const integrations = lazyScreen(() => import("@/features/account").then((feature) => feature.IntegrationsScreen));
const toneProfiles = lazyScreen(() => import("@/features/ai").then((feature) => feature.ToneProfilesScreen));
const toneProfile = lazyScreen(() => import("@/features/ai").then((feature) => feature.ToneProfileDetailScreen));
const knowledge = lazyScreen(() => import("@/features/knowledge").then((feature) => feature.KnowledgeScreen));
const knowledgeActivity = lazyScreen(() => import("@/features/knowledge").then((feature) => feature.KnowledgeActivityScreen));
const website = lazyScreen(() => import("@/features/knowledge").then((feature) => feature.WebsiteScreen));
const faqResolved = lazyScreen(() => import("@/features/knowledge").then((feature) => feature.FaqResolvedScreen));
const aiSettings = lazyScreen(async () => {
  const { PlaceholderScreen: Screen } = await import("./PlaceholderScreen");
  return () => <Screen route="settings/ai" title="AI settings" />;
});

function placeholder(path: string, title: string): ScreenRoute {
  return { path, element: <PlaceholderScreen route={path} title={title} /> };
}

/** Sign-in and sign-up; reachable signed out and signed in. Its own chunk too: a signed-in start never needs it. */
export const LoginScreen = lazy(() => import("@/core/login").then((login) => ({ default: login.LoginScreen })));
export type { LoginScreenProps } from "@/core/login";

/**
 * Every signed-in address and its screen. Each entry is replaced by its feature's screen as the
 * feature is built, loaded through `lazyScreen` from that feature's index.ts so that the first
 * bundle never grows with the product.
 */
export const signedInScreens: readonly ScreenRoute[] = [
  { path: "dashboard", element: <dashboard.Screen />, prefetch: dashboard.prefetch },
  { path: "dashboard/daily-overview", element: <dailyOverview.Screen /> },
  { path: "inbox", element: <inbox.Screen />, prefetch: inbox.prefetch },
  { path: "inbox/:id", element: <inbox.Screen /> },
  { path: "tasks", element: <tasks.Screen />, prefetch: tasks.prefetch },
  { path: "deals", element: <deals.Screen />, prefetch: deals.prefetch },
  { path: "customers", element: <customers.Screen />, prefetch: customers.prefetch },
  { path: "customers/:id", element: <customers.Screen /> },
  placeholder("agents", "AI Control Center"),
  placeholder("ai-control-center", "AI Control Center"),
  placeholder("agents/research-jobs", "Research jobs"),
  placeholder("agents/create", "Create a monitoring assistant"),
  placeholder("agents/:id/jobs/:jobId", "Research job"),
  { path: "settings/ai", element: <aiSettings.Screen /> },
  placeholder("settings/task-extraction", "Task extraction"),
  placeholder("settings/llm-provider", "AI provider"),
  placeholder("settings/email-instructions", "Email instructions"),
  { path: "knowledge", element: <knowledge.Screen />, prefetch: knowledge.prefetch },
  { path: "website", element: <website.Screen /> },
  { path: "knowledge-activity", element: <knowledgeActivity.Screen /> },
  { path: "faq-resolved", element: <faqResolved.Screen /> },
  { path: "booking-activity", element: <bookingActivity.Screen /> },
  { path: "bookings", element: <bookings.Screen />, prefetch: bookings.prefetch },
  { path: "calendar", element: <calendar.Screen />, prefetch: calendar.prefetch },
  { path: "integrations", element: <integrations.Screen />, prefetch: integrations.prefetch },
  placeholder("settings", "Settings"),
  placeholder("profile", "Profile"),
  placeholder("organization", "Organization"),
  placeholder("guides", "Guides"),
  { path: "tone-profiles", element: <toneProfiles.Screen /> },
  { path: "tone-profiles/:id", element: <toneProfile.Screen /> },
  placeholder("weekly-reports", "Weekly reports"),
  placeholder("tools", "AI tools"),
  placeholder("learning", "Learning"),
];
