#pragma once

#include <string>
#include <string_view>

// Mail addresses, hosts and the domains companies register.
namespace norva::assistant {

// "Lene Holm <lene@bageriet.dk>" and "lene@bageriet.dk" both give "lene@bageriet.dk", lower case.
std::string addressOf(std::string_view fromOrAddress);
std::string domainOfAddress(std::string_view address);
std::string localPartOf(std::string_view address);
// Host of an http(s) address or of a bare "www.example.com/..." text; empty when there is none.
std::string hostOfUrl(std::string_view url);
// The part of a host a company registers: "mail.kunde.co.uk" gives "kunde.co.uk".
std::string registrableDomain(std::string_view host);

}  // namespace norva::assistant
