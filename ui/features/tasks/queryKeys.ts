import { featureKeys } from "@/core/data";

const tasks = featureKeys("tasks");

export const taskKeys = {
  all: tasks.all,
  /** Tasks and deal activities of the task screen, with or without the archive. */
  list: (includeArchived: boolean) => tasks.of("list", includeArchived),
  /** The open proposals of one message. */
  suggested: (emailId: string) => tasks.of("suggested", emailId),
  /** The deals a task can be linked to, for the form's picker. */
  dealPicker: tasks.of("deal-picker"),
};
