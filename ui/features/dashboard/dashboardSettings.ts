// Addresses the dashboard points at; a build may override them.
const fromBuild = (value: unknown, fallback: string) => (typeof value === "string" && value.trim() !== "" ? value.trim() : fallback);

export const dashboardSettings = {
  /** The product blog behind the news card. */
  blogUrl: fromBuild(import.meta.env.VITE_NORVA_BLOG_URL, "https://norva.ai/blog"),
  /** Named when the feedback service is not set up. */
  supportContact: fromBuild(import.meta.env.VITE_NORVA_SUPPORT_CONTACT, "support@norva.ai"),
};
