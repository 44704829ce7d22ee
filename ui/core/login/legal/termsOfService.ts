import type { LegalDocument } from "./legalDocument";

export const termsOfServiceDanish: LegalDocument = {
  title: "Servicevilkår for Norva AI",
  lastUpdated: "1. marts 2025",
  intro:
    "Disse vilkår gælder for din virksomheds brug af Norva AI: skrivebordsprogrammet og den skytjeneste, det arbejder sammen med. Ved at oprette en konto accepterer du vilkårene på vegne af dig selv og den virksomhed, du repræsenterer.",
  sections: [
    {
      title: "1. Tjenesten",
      content:
        "Norva AI er en arbejdsassistent til små virksomheder. Tjenesten læser den indbakke og kalender, du forbinder, sorterer din post, foreslår svar i din egen skrivestil og holder styr på opgaver, handler og kunder.",
      list: [
        "Klassificering af indgående e-mails og udkast til svar",
        "Opgaver, handler, kunder og kalender samlet ét sted",
        "En daglig oversigt over det, der venter på dig",
      ],
    },
    {
      title: "2. Din konto",
      content:
        "Du skal give korrekte oplysninger, når du opretter kontoen, og holde din adgangskode for dig selv. Du er ansvarlig for alt, der sker under din konto.",
      subsections: [
        {
          title: "2.1 Brugere i din organisation",
          content:
            "Den, der opretter organisationen, kan invitere kolleger. Hver bruger har sin egen konto og sin egen forbindelse til sin postkasse.",
        },
        {
          title: "2.2 Lukning af kontoen",
          content:
            "Du kan til enhver tid lukke kontoen. Vi sletter da dine data efter reglerne i privatlivspolitikken.",
        },
      ],
    },
    {
      title: "3. Forbindelser til din postkasse",
      content:
        "Når du forbinder Microsoft 365 eller en anden udbyder, giver du tjenesten adgang gennem udbyderens egen godkendelse (OAuth 2.0). Vi ser aldrig din adgangskode hos udbyderen, og du kan trække adgangen tilbage når som helst under Integrationer.",
    },
    {
      title: "4. Rimelig brug",
      content: "Du må ikke bruge tjenesten til at:",
      list: [
        "sende uopfordret masseudsendelse eller vildledende post",
        "behandle oplysninger, du ikke har ret til at behandle",
        "forsøge at få adgang til andre kunders data eller forstyrre driften",
      ],
    },
    {
      title: "5. AI-forslag",
      content:
        "Udkast, opsummeringer og forslag er lavet automatisk. Læs dem igennem, før du sender eller handler på dem – ansvaret for det, der sendes fra din konto, er dit.",
    },
    {
      title: "6. Betaling og ophør",
      content:
        "Priser og betalingsvilkår fremgår af dit abonnement. Et abonnement kan opsiges til udgangen af den løbende periode.",
    },
    {
      title: "7. Ansvar",
      content:
        "Vi leverer tjenesten med omhu, men kan ikke love, at den altid er uden fejl eller afbrydelser. Vores samlede ansvar er begrænset til det beløb, du har betalt i de seneste tolv måneder.",
    },
    {
      title: "8. Ændringer og lovvalg",
      content:
        "Vi giver besked, før væsentlige ændringer af vilkårene træder i kraft. Vilkårene er underlagt dansk ret, og tvister afgøres ved de danske domstole.",
    },
  ],
};

export const termsOfServiceEnglish: LegalDocument = {
  title: "Norva AI Terms of Service",
  lastUpdated: "1 March 2025",
  intro:
    "These terms govern your company's use of Norva AI: the desktop program and the cloud service it works with. By creating an account you accept them for yourself and for the company you represent.",
  sections: [
    {
      title: "1. The service",
      content:
        "Norva AI is a work assistant for small businesses. It reads the mailbox and calendar you connect, sorts your mail, suggests replies in your own writing style and keeps track of tasks, deals and customers.",
      list: [
        "Classification of incoming email and reply drafts",
        "Tasks, deals, customers and calendar in one place",
        "A daily briefing of what is waiting for you",
      ],
    },
    {
      title: "2. Your account",
      content:
        "Give accurate details when you create your account and keep your password to yourself. You are responsible for everything that happens under your account.",
      subsections: [
        {
          title: "2.1 Users in your organisation",
          content:
            "Whoever creates the organisation may invite colleagues. Every user has their own account and their own mailbox connection.",
        },
        {
          title: "2.2 Closing your account",
          content: "You may close your account at any time. We then delete your data as the privacy policy describes.",
        },
      ],
    },
    {
      title: "3. Mailbox connections",
      content:
        "When you connect Microsoft 365 or another provider, you grant access through the provider's own consent (OAuth 2.0). We never see your password at the provider, and you can withdraw access at any time under Integrations.",
    },
    {
      title: "4. Fair use",
      content: "You may not use the service to:",
      list: [
        "send unsolicited bulk or deceptive mail",
        "process information you have no right to process",
        "try to reach other customers' data or disrupt the service",
      ],
    },
    {
      title: "5. AI suggestions",
      content:
        "Drafts, summaries and suggestions are produced automatically. Read them before you send or act on them – what is sent from your account is your responsibility.",
    },
    {
      title: "6. Payment and termination",
      content:
        "Prices and payment terms follow your subscription. A subscription can be cancelled with effect from the end of the current period.",
    },
    {
      title: "7. Liability",
      content:
        "We run the service with care but cannot promise that it is always free of faults or interruptions. Our total liability is limited to the amount you paid in the last twelve months.",
    },
    {
      title: "8. Changes and governing law",
      content:
        "We tell you before material changes to these terms take effect. The terms are governed by Danish law and disputes are settled by the Danish courts.",
    },
  ],
};
