/** What every failed operation raises: a sentence ready to show the user. */
export class ApiError extends Error {
  /** HTTP status of the failed answer, when there was one. */
  readonly status?: number;

  constructor(message: string, status?: number) {
    super(message);
    this.name = "ApiError";
    this.status = status;
  }
}
