export { LoginScreen, type LoginScreenProps } from "./LoginScreen";
export { openAuthSession } from "./authSession";
