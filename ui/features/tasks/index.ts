export { TasksScreen } from "./TasksScreen";
export { SuggestedTasksButton } from "./SuggestedTasksButton";
export {
  acceptAllSuggestedTasks,
  acceptSuggestedTask,
  extractTasks,
  getSuggestedTasks,
  getTasks,
  rejectAllSuggestedTasks,
  rejectSuggestedTask,
  type SuggestedTask,
  type Task,
} from "./api";
