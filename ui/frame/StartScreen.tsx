import { useCallback, useEffect, useState } from "react";
import { useNavigate } from "react-router-dom";
import { checkStoredSession } from "@/core/session";
import { AppRoutes } from "@/frame/routes/AppRoutes";
import { hasSplashBeenShown } from "@/frame/splash/splashFlag";
import { SplashScreen } from "@/frame/splash/SplashScreen";
import { WaitingArea } from "@/frame/WaitingArea";

type SessionState = "checking" | "signedIn" | "signedOut";

interface StartScreenProps {
  /** The start-up session check; resolves within 2 s. */
  checkSession?: () => Promise<boolean>;
}

/** Splash (once per session), then the dark waiting area until the session check ends, then the routes. */
export function StartScreen({ checkSession = checkStoredSession }: StartScreenProps) {
  const [splashDone, setSplashDone] = useState(hasSplashBeenShown);
  const [session, setSession] = useState<SessionState>("checking");
  const navigate = useNavigate();

  useEffect(() => {
    let active = true;
    checkSession()
      .catch(() => false)
      .then((signedIn) => {
        if (active) setSession(signedIn ? "signedIn" : "signedOut");
      });
    return () => {
      active = false;
    };
    // The check runs once per load; a later sign-in arrives through handleSignedIn.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const handleSplashComplete = useCallback(() => setSplashDone(true), []);

  const handleSignedIn = useCallback(() => {
    setSession("signedIn");
    navigate("/dashboard");
  }, [navigate]);

  if (!splashDone) return <SplashScreen onComplete={handleSplashComplete} />;
  if (session === "checking") return <WaitingArea />;
  return <AppRoutes signedIn={session === "signedIn"} onSignedIn={handleSignedIn} />;
}
