import { Component } from "react";
import type { ErrorInfo, ReactNode } from "react";

interface RootErrorBoundaryState {
  error: Error | null;
}

function asError(value: unknown): Error {
  return value instanceof Error ? value : new Error(String(value));
}

/** Last line of defence: a screen that throws replaces the whole UI with a plain error page. */
export class RootErrorBoundary extends Component<{ children: ReactNode }, RootErrorBoundaryState> {
  state: RootErrorBoundaryState = { error: null };

  static getDerivedStateFromError(error: unknown): RootErrorBoundaryState {
    return { error: asError(error) };
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error("[App] Render failed:", error, info.componentStack);
  }

  render() {
    const { error } = this.state;
    if (!error) return this.props.children;
    return (
      <div role="alert" className="p-8 font-sans">
        <h1 className="text-2xl font-semibold">Error</h1>
        <p className="mt-4">{error.message}</p>
        <pre className="mt-4 overflow-auto text-xs whitespace-pre-wrap">{error.stack}</pre>
      </div>
    );
  }
}
