import type { Email } from "../api";
import { detailBody } from "../mailRecords";

/**
 * A row merged with its detail record: the detail's body and summary win; every other field is
 * the row's, or the detail's where the row has none.
 */
export function mergeDetail(row: Email, detail: Email): Email {
  const merged: Email = { ...detail };
  for (const [key, value] of Object.entries(row) as [keyof Email, Email[keyof Email]][]) {
    if (value !== undefined && value !== null && value !== "") (merged as unknown as Record<string, unknown>)[key] = value;
  }
  merged.body = detailBody(detail) || row.body;
  merged.summary = detail.summary || row.summary;
  return merged;
}
