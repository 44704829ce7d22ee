export { LoginScreen, type LoginScreenProps } from "./LoginScreen";
export { openAuthSession } from "./authSession";
export { MicrosoftLogo } from "./ProviderLogos";
