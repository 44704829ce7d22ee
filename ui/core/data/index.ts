// Server data: every screen reads through `useApiQuery` and changes through `useApiMutation`,
// both over the one TanStack Query cache that the frame provides (`DataProvider`).
export { createQueryClient } from "./queryClient";
export { DataProvider, useReportApiError, type ReportApiError } from "./DataProvider";
export { useApiQuery, type ApiQuery, type ApiQueryOptions, type DataUpdate } from "./useApiQuery";
export { useApiMutation, type ApiMutation, type ApiMutationOptions, type OptimisticChange } from "./useApiMutation";
export { featureKeys } from "./queryKeys";
export { useDocumentVisible } from "./useDocumentVisible";
export { useQueryClient } from "@tanstack/react-query";
