export { TasksScreen } from "./TasksScreen";
export {
  acceptAllSuggestedTasks,
  acceptSuggestedTask,
  extractTasks,
  getSuggestedTasks,
  getTaskExtractionSettings,
  getTasks,
  rejectAllSuggestedTasks,
  rejectSuggestedTask,
  type SuggestedTask,
  type Task,
} from "./api";
export { taskKeys } from "./queryKeys";
