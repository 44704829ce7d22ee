import { Component, type ErrorInfo, type ReactNode } from "react";
import { WidgetError, WidgetFrame } from "./WidgetFrame";

interface WidgetBoundaryProps {
  label: string;
  failedText: string;
  retryLabel: string;
  children: ReactNode;
}

/** Keeps one broken widget to its own box so the rest of the dashboard stays usable. */
export class WidgetBoundary extends Component<WidgetBoundaryProps, { failed: boolean }> {
  state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error(`[Dashboard] widget "${this.props.label}" failed:`, error, info.componentStack);
  }

  render() {
    if (!this.state.failed) return this.props.children;
    return (
      <WidgetFrame label={this.props.label}>
        <WidgetError message={this.props.failedText} retryLabel={this.props.retryLabel} onRetry={() => this.setState({ failed: false })} />
      </WidgetFrame>
    );
  }
}
