import { lazy, Suspense, type ComponentType } from "react";
import type { ReviewEntry, ReviewSources } from "./reviewEntries";

export interface DraftReviewProps {
  open: boolean;
  entries: readonly ReviewEntry[];
  loading?: boolean;
  startIndex?: number;
  onClose: () => void;
  /** After the last send, or after "send all" or "delete all". */
  onCompleted: () => void;
}

// The one place this feature reaches the mail feature's review dialog. Until the mail feature
// offers it, `draftReviewAvailable` answers false and the page opens the mail instead.
type MailFeature = { DraftReviewModal?: ComponentType<DraftReviewProps> };

let available: Promise<ComponentType<DraftReviewProps> | null> | undefined;
const loadModal = () => (available ??= import("@/features/mail").then((feature) => (feature as unknown as MailFeature).DraftReviewModal ?? null, () => null));

export async function draftReviewAvailable(): Promise<boolean> {
  return (await loadModal()) !== null;
}

const LazyModal = lazy(async () => {
  const Modal = await loadModal();
  const Shown: ComponentType<DraftReviewProps> = Modal ?? (() => null);
  return { default: Shown };
});

export function DraftReview(props: DraftReviewProps) {
  return (
    <Suspense fallback={null}>
      <LazyModal {...props} />
    </Suspense>
  );
}

/** The draft and mail reads of the mail feature, loaded with it. */
export async function loadReviewSources(): Promise<ReviewSources> {
  const { getDraft, getEmail } = await import("@/features/mail");
  return { getDraft, getEmail };
}
