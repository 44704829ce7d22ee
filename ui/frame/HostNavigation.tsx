import { useHostNavigation } from "@/frame/navigation/useHostNavigation";

/** Renders nothing; keeps the host's "navigate-to" subscription for the life of the UI. */
export function HostNavigation() {
  useHostNavigation();
  return null;
}
