import "@testing-library/jest-dom/vitest";

// The query cache hands its updates to React on a zero-delay timer; tests that fake the clock
// would otherwise never see an answer arrive. A microtask keeps the same batching without a timer.
import { notifyManager } from "@tanstack/react-query";
notifyManager.setScheduler(queueMicrotask);
