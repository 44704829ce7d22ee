import { useState, type ReactNode } from "react";
import { createQueryClient, DataProvider } from "@/core/data";
import { useToast } from "@/frame/toast";

/** One cache for the program's run (a sign-out reloads the page, which drops it); failures go to the one error toast. */
export function FrameData({ children }: { children: ReactNode }) {
  const [client] = useState(createQueryClient);
  const { handleApiError } = useToast();
  return (
    <DataProvider client={client} reportError={handleApiError}>
      {children}
    </DataProvider>
  );
}
