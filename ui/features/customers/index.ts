export { CustomersScreen } from "./CustomersScreen";
