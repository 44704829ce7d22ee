import type { QueryKey } from "@tanstack/react-query";

/**
 * Keys of the shared cache read `[feature, resource, ...parameters]`, e.g.
 * `["mail", "list", listKey]` or `["account", "integrations"]`. Each feature keeps its keys in
 * its own `queryKeys.ts` built with `featureKeys`, so two screens that read the same resource
 * share one answer and one request, and a change can invalidate a whole feature (`all`) or one
 * resource with every parameter (a key is a prefix of its longer forms).
 */
export function featureKeys<Feature extends string>(feature: Feature) {
  return {
    all: [feature] as const,
    of: <Parts extends readonly unknown[]>(...parts: Parts) => [feature, ...parts] as const satisfies QueryKey,
  };
}
