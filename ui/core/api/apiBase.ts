/** The production API base; the build may point a plain browser elsewhere with VITE_NORVA_API_BASE. */
export const productionApiBase = "https://api.norva.ai/api";

export const productionApiOrigin = new URL(productionApiBase).origin;

/**
 * The API base of this run: the host's injected configuration, else the build's default,
 * else production.
 */
export function resolveApiBase(): string {
  const injected = typeof window === "undefined" ? undefined : window.__NORVA_CONFIG__?.apiBase;
  if (typeof injected === "string" && injected.trim() !== "") return injected.trim();
  const fromBuild = import.meta.env.VITE_NORVA_API_BASE;
  if (typeof fromBuild === "string" && fromBuild.trim() !== "") return fromBuild.trim();
  return productionApiBase;
}

/** Joins a path to the base unless it is already an absolute http(s) address. */
export function urlFor(baseUrl: string, path: string): string {
  if (path.startsWith("http://") || path.startsWith("https://")) return path;
  return baseUrl + path;
}

/** Appends the defined query values to a path, encoded. */
export function withQuery(path: string, query: Record<string, string | number | boolean | null | undefined>): string {
  const parameters = new URLSearchParams();
  for (const [name, value] of Object.entries(query)) {
    if (value !== undefined && value !== null) parameters.append(name, String(value));
  }
  const text = parameters.toString();
  if (text === "") return path;
  return path + (path.includes("?") ? "&" : "?") + text;
}
