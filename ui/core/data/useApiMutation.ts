import { useMutation, useQueryClient, type QueryKey } from "@tanstack/react-query";
import { useReportApiError } from "./DataProvider";

/** A change shown before the service has answered, taken back if it fails. */
export interface OptimisticChange<TVariables, TData> {
  queryKey: QueryKey;
  apply: (current: TData | undefined, variables: TVariables) => TData | undefined;
}

export interface ApiMutationOptions<TResult, TVariables, TData> {
  mutationFn: (variables: TVariables) => Promise<TResult>;
  optimistic?: OptimisticChange<TVariables, TData>;
  /** Asked again once the change has settled, whether it worked or not. */
  invalidates?: readonly QueryKey[];
  /** Shows a failure in the one error toast, with this text when the failure has none of its own. */
  errorMessage?: string;
  onSuccess?: (result: TResult, variables: TVariables) => void;
  onError?: (error: unknown, variables: TVariables) => void;
}

export interface ApiMutation<TResult, TVariables> {
  /** Runs the change; failures are reported through the options, never thrown. */
  mutate: (variables: TVariables) => void;
  /** Runs the change and returns its answer; a failure rejects (after the rollback). */
  mutateAsync: (variables: TVariables) => Promise<TResult>;
  pending: boolean;
}

interface Snapshot<TData> {
  previous: TData | undefined;
}

/**
 * The one way a screen changes server data. An optimistic change cancels the running reads of
 * its key (their answers would predate the change), writes the cache at once and puts the
 * previous value back when the service refuses.
 */
export function useApiMutation<TResult, TVariables = void, TData = unknown>(
  options: ApiMutationOptions<TResult, TVariables, TData>,
): ApiMutation<TResult, TVariables> {
  const client = useQueryClient();
  const reportError = useReportApiError();
  const { optimistic, invalidates = [], errorMessage } = options;

  const mutation = useMutation<TResult, unknown, TVariables, Snapshot<TData> | undefined>({
    mutationFn: options.mutationFn,
    onMutate: async (variables) => {
      if (!optimistic) return undefined;
      await client.cancelQueries({ queryKey: optimistic.queryKey, exact: true });
      const previous = client.getQueryData<TData>(optimistic.queryKey);
      client.setQueryData<TData>(optimistic.queryKey, (current) => optimistic.apply(current, variables));
      return { previous };
    },
    onError: (error, variables, snapshot) => {
      if (optimistic && snapshot) client.setQueryData(optimistic.queryKey, snapshot.previous);
      options.onError?.(error, variables);
      if (errorMessage !== undefined) reportError(error, errorMessage);
    },
    onSuccess: (result, variables) => options.onSuccess?.(result, variables),
    // The fresh answers arrive on their own; the caller does not wait for them.
    onSettled: () => {
      for (const queryKey of invalidates) void client.invalidateQueries({ queryKey });
    },
  });

  return { mutate: mutation.mutate, mutateAsync: mutation.mutateAsync, pending: mutation.isPending };
}
