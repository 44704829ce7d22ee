import { featureKeys } from "@/core/data";

const account = featureKeys("account");

export const accountKeys = {
  all: account.all,
  /** Read by the integrations screen, the inbox and the sync banner alike: one answer for all. */
  integrations: account.of("integrations"),
  syncWidget: account.of("sync-widget"),
  /** One entry per followed run, so a new run never starts from the last run's answer. */
  syncProgress: (type: string | null, run: number) => account.of("sync-progress", type, run),
  mailImport: (id: string | null) => account.of("mail-import", id),
};
