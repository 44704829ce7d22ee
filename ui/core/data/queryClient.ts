import { QueryClient } from "@tanstack/react-query";

/**
 * The program's one server-state cache. The defaults keep the load rules the screens were
 * written against: every mount asks again (cached data shows meanwhile), a failure is shown
 * rather than retried behind the user's back, and requests go out even when the engine thinks
 * it is offline (the local service is on loopback).
 */
export function createQueryClient(): QueryClient {
  return new QueryClient({
    defaultOptions: {
      queries: {
        staleTime: 0,
        retry: false,
        refetchOnWindowFocus: false,
        refetchOnReconnect: false,
        networkMode: "always",
      },
      mutations: { retry: false, networkMode: "always" },
    },
  });
}
