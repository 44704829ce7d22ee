#pragma once

#include <string>
#include <vector>

#include "demo/mailbox_generator.h"

// The people and companies of the demo story: a small Copenhagen web and design studio (the
// owner's company) that builds and looks after websites, web shops and booking pages.
namespace norva::demo::mailbox {

enum class Project { webshop, website, booking };

struct Persona {
  std::string name;
  std::string email;
  std::string organisation;
  std::string language;  // "da" or "en"
  std::string relation;  // "customer", "prospect", "colleague", "supplier"
  Project project = Project::website;
  std::string site;  // the customer's domain, e.g. "bageriet-surdej.dk"
  std::string role;  // for colleagues: what they do at the studio
  std::string first() const { return name.substr(0, name.find(' ')); }
  MailAddress address() const { return {name, email}; }
};

struct Cast {
  Persona owner;
  std::vector<Persona> customers;
  std::vector<Persona> prospects;
  std::vector<Persona> colleagues;
  std::vector<Persona> suppliers;
};

Cast castFor(const MailboxOwner& owner);

// The project in the customer's language: "webshoppen", "the booking page" ...
std::string projectName(const Persona& customer);

}  // namespace norva::demo::mailbox
