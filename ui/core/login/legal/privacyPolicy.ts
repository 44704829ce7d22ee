import type { LegalDocument } from "./legalDocument";

export const privacyPolicyDanish: LegalDocument = {
  title: "Privatlivspolitik for Norva AI",
  lastUpdated: "1. marts 2025",
  intro:
    "Her kan du læse, hvilke oplysninger Norva AI behandler, hvorfor vi gør det, og hvilke rettigheder du har. Vi behandler kun det, tjenesten har brug for.",
  sections: [
    {
      title: "1. Dataansvarlig",
      content:
        "Din virksomhed er dataansvarlig for de e-mails, kunder og handler, der ligger i tjenesten. Norva AI er databehandler og behandler dem kun efter din virksomheds instruks.",
    },
    {
      title: "2. Hvilke oplysninger vi behandler",
      content: "Når du bruger tjenesten, behandler vi:",
      list: [
        "kontooplysninger: navn, e-mail, virksomhed og sprogvalg",
        "indhold fra den postkasse og kalender, du forbinder",
        "det, du selv opretter: opgaver, handler, kunder, viden og skrivestile",
        "tekniske logfiler, der hjælper os med at holde tjenesten kørende",
      ],
    },
    {
      title: "3. Formål",
      content:
        "Oplysningerne bruges til at levere tjenesten: sortere din post, skrive udkast i din stil, finde opgaver og handler og vise din daglige oversigt.",
      subsections: [
        {
          title: "3.1 AI-behandling",
          content:
            "Dine e-mails bruges kun til at lave forslag til din egen organisation. De bruges ikke til at træne modeller, som andre kunder får gavn af.",
        },
        {
          title: "3.2 Ingen salg af data",
          content: "Vi sælger aldrig dine oplysninger og bruger dem ikke til reklame.",
        },
      ],
    },
    {
      title: "4. Sikkerhed",
      content: "Vi beskytter dine oplysninger med:",
      list: [
        "krypteret forbindelse (HTTPS) mellem programmet og tjenesten",
        "adgangskoder gemt som hash, aldrig i klartekst",
        "din session gemt i styresystemets beskyttede lager",
        "adgang til postkassen via OAuth 2.0 – vi ser aldrig din adgangskode hos udbyderen",
      ],
    },
    {
      title: "5. Opbevaring og sletning",
      content:
        "Vi opbevarer oplysningerne, så længe din konto er aktiv. Frakobler du en postkasse, kan du vælge at slette de e-mails og opgaver, der kom fra den. Lukker du kontoen, slettes dine data inden for 30 dage.",
    },
    {
      title: "6. Dine rettigheder",
      content:
        "Du har ret til indsigt, berigtigelse, sletning, begrænsning og dataportabilitet. Du kan også klage til Datatilsynet. Skriv til privacy@norva.ai, hvis du vil gøre brug af dine rettigheder.",
    },
  ],
};

export const privacyPolicyEnglish: LegalDocument = {
  title: "Norva AI Privacy Policy",
  lastUpdated: "1 March 2025",
  intro:
    "This policy explains what information Norva AI processes, why, and what rights you have. We process only what the service needs.",
  sections: [
    {
      title: "1. Controller",
      content:
        "Your company is the controller of the emails, customers and deals held in the service. Norva AI is the processor and handles them only on your company's instructions.",
    },
    {
      title: "2. What we process",
      content: "When you use the service we process:",
      list: [
        "account details: name, email, company and language choice",
        "content of the mailbox and calendar you connect",
        "what you create yourself: tasks, deals, customers, knowledge and writing styles",
        "technical logs that help us keep the service running",
      ],
    },
    {
      title: "3. Purpose",
      content:
        "The information is used to provide the service: sorting your mail, drafting replies in your style, finding tasks and deals and showing your daily briefing.",
      subsections: [
        {
          title: "3.1 AI processing",
          content:
            "Your emails are used only to make suggestions for your own organisation. They are not used to train models that benefit other customers.",
        },
        {
          title: "3.2 No sale of data",
          content: "We never sell your information and do not use it for advertising.",
        },
      ],
    },
    {
      title: "4. Security",
      content: "We protect your information with:",
      list: [
        "an encrypted connection (HTTPS) between the program and the service",
        "passwords stored as hashes, never in plain text",
        "your session kept in the operating system's protected store",
        "mailbox access through OAuth 2.0 – we never see your password at the provider",
      ],
    },
    {
      title: "5. Retention and deletion",
      content:
        "We keep the information while your account is active. When you disconnect a mailbox you may choose to delete the emails and tasks that came from it. When you close your account your data is deleted within 30 days.",
    },
    {
      title: "6. Your rights",
      content:
        "You have the right of access, rectification, erasure, restriction and data portability, and you may complain to the Danish Data Protection Agency. Write to privacy@norva.ai to use your rights.",
    },
  ],
};
