import { createContext, useContext, type ReactNode } from "react";
import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";

/** Shows a failed request to the user; the frame routes it to the one error toast. */
export type ReportApiError = (error: unknown, fallbackMessage?: string) => void;

const ReportErrorContext = createContext<ReportApiError>((error) => console.warn("[Data] unreported failure:", error));

export function useReportApiError(): ReportApiError {
  return useContext(ReportErrorContext);
}

interface DataProviderProps {
  client: QueryClient;
  reportError?: ReportApiError;
  children: ReactNode;
}

/** The shared cache and where failures named by `errorMessage` go. */
export function DataProvider({ client, reportError, children }: DataProviderProps) {
  const provided = (
    <QueryClientProvider client={client}>{children}</QueryClientProvider>
  );
  return reportError ? <ReportErrorContext.Provider value={reportError}>{provided}</ReportErrorContext.Provider> : provided;
}
