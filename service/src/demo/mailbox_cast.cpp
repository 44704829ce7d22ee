#include "demo/mailbox_cast.h"

namespace norva::demo::mailbox {
namespace {

std::string domainOf(const std::string& email) {
  const auto at = email.find('@');
  return at == std::string::npos ? "nordlys-studio.dk" : email.substr(at + 1);
}

Persona customer(std::string name, std::string email, std::string organisation,
                 std::string language, Project project, std::string site) {
  return {std::move(name), std::move(email), std::move(organisation), std::move(language),
          "customer",      project,          std::move(site),         ""};
}

}  // namespace

Cast castFor(const MailboxOwner& owner) {
  Cast cast;
  const auto domain = domainOf(owner.email);
  cast.owner = {owner.name, owner.email,      owner.company, "da",
                "owner",    Project::website, domain,        "ejer"};

  cast.customers = {
      customer("Lene Holm", "lene@bageriet-surdej.dk", "Bageriet Surdej", "da", Project::webshop,
               "bageriet-surdej.dk"),
      customer("Michael Søndergaard", "ms@sondergaard-vvs.dk", "Søndergaard VVS ApS", "da",
               Project::website, "sondergaard-vvs.dk"),
      customer("Camilla Bach", "camilla@tandvalby.dk", "Tandlægerne i Valby", "da",
               Project::booking, "tandvalby.dk"),
      customer("Peter Friis", "peter@fjordhuset-camping.dk", "Fjordhuset Camping", "da",
               Project::booking, "fjordhuset-camping.dk"),
      customer("Sofie Lund", "sofie@lundarkitekter.dk", "Lund Arkitekter", "da", Project::website,
               "lundarkitekter.dk"),
      customer("Rasmus Kirk", "rasmus@kirkcykler.dk", "Kirk Cykler", "da", Project::webshop,
               "kirkcykler.dk"),
      customer("Helle Thomsen", "helle@klinikbalance.dk", "Klinik Balance", "da", Project::booking,
               "klinikbalance.dk"),
      customer("Anders Mikkelsen", "anders@norrebrovinbar.dk", "Nørrebro Vinbar", "da",
               Project::website, "norrebrovinbar.dk"),
      customer("James Whitfield", "james@harbourcoffee.co.uk", "Harbour Coffee Roasters", "en",
               Project::webshop, "harbourcoffee.co.uk"),
      customer("Emma Clarke", "emma@clarkefinch.co.uk", "Clarke & Finch Interiors", "en",
               Project::website, "clarkefinch.co.uk"),
      customer("Lars Eriksson", "lars.eriksson@nordictrail.se", "Nordic Trail Outfitters", "en",
               Project::webshop, "nordictrail.se"),
      customer("Sarah O'Neill", "sarah@greenleafarchitects.ie", "Greenleaf Architects", "en",
               Project::website, "greenleafarchitects.ie"),
      customer("Tom Becker", "t.becker@becker-logistik.de", "Becker Logistik GmbH", "en",
               Project::booking, "becker-logistik.de"),
  };

  cast.prospects = {
      {"Jesper Vang", "jesper@vangtomrer.dk", "Vang Tømrer & Snedker", "da", "prospect",
       Project::website, "vangtomrer.dk", ""},
      {"Mia Dahl", "mia@yogadahl.dk", "Studio Yoga Dahl", "da", "prospect", Project::booking,
       "yogadahl.dk", ""},
      {"Kasper Riis", "kasper@riisauto.dk", "Riis Auto", "da", "prospect", Project::website,
       "riisauto.dk", ""},
      {"Olivia Grant", "olivia@grantwellness.co.uk", "Grant Wellness", "en", "prospect",
       Project::booking, "grantwellness.co.uk", ""},
      {"Daniel Moreau", "daniel@moreauwines.fr", "Moreau Wines", "en", "prospect", Project::webshop,
       "moreauwines.fr", ""},
  };

  cast.colleagues = {
      {"Mette Kjær", "mette@" + domain, owner.company, "da", "colleague", Project::website, domain,
       "projektleder"},
      {"Jonas Berg", "jonas@" + domain, owner.company, "da", "colleague", Project::website, domain,
       "udvikler"},
      {"Sara Winther", "sara@" + domain, owner.company, "da", "colleague", Project::website, domain,
       "designer"},
      {"Lukas Novak", "lukas@" + domain, owner.company, "en", "colleague", Project::website, domain,
       "developer"},
  };

  cast.suppliers = {
      {"Birgitte Holst", "birgitte@regnskabsstuen.dk", "Regnskabsstuen", "da", "supplier",
       Project::website, "regnskabsstuen.dk", "bogholder"},
      {"Oliver Brandt", "oliver@brandtdev.dk", "Brandt Development", "da", "supplier",
       Project::website, "brandtdev.dk", "freelanceudvikler"},
      {"Hannah Weiss", "hannah@pixelfoto.dk", "Pixel Foto", "da", "supplier", Project::website,
       "pixelfoto.dk", "fotograf"},
  };
  return cast;
}

std::string projectName(const Persona& customer) {
  const bool danish = customer.language == "da";
  switch (customer.project) {
    case Project::webshop:
      return danish ? "webshoppen" : "the online shop";
    case Project::booking:
      return danish ? "bookingsiden" : "the booking page";
    case Project::website:
      break;
  }
  return danish ? "hjemmesiden" : "the website";
}

}  // namespace norva::demo::mailbox
