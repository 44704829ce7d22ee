import { featureKeys } from "@/core/data";

const mail = featureKeys("mail");

export const mailKeys = {
  all: mail.all,
  labels: mail.of("labels"),
  folders: mail.of("folders"),
  /** The first page of one list view (search, tab, filters, folder), with appended pages. */
  list: (listKey: string) => mail.of("list", listKey),
  email: (id: string | null) => mail.of("email", id),
};
