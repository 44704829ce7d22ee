import type { ReactNode } from "react";
import type { QueryClient } from "@tanstack/react-query";
import { createQueryClient, DataProvider, type ReportApiError } from "@/core/data";

/** A fresh cache per test, so no answer leaks from one test into the next. */
export function createQueryWrapper(reportError?: ReportApiError): {
  client: QueryClient;
  wrapper: ({ children }: { children: ReactNode }) => ReactNode;
} {
  const client = createQueryClient();
  const wrapper = ({ children }: { children: ReactNode }) => (
    <DataProvider client={client} reportError={reportError}>
      {children}
    </DataProvider>
  );
  return { client, wrapper };
}
