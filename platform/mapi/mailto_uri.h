// The mailto: URI (RFC 6068) that carries a message's recipients, subject and body.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mapi {

struct MailtoFields {
  std::vector<std::string> to, cc, bcc;  // UTF-8
  std::string subject;                   // UTF-8
  std::string body;                      // UTF-8; any line break becomes CR LF
};

// Every byte other than an unreserved character or "@" is percent-encoded, so the URI
// holds nothing a shell, echo or printf could read as special.
std::string PercentEncoded(std::string_view utf8);

// "mailto:" then the "to" addresses separated by commas, then cc, bcc, subject and
// body as query fields (each cc and bcc address a field of its own); empty fields
// are left out.
std::string BuildMailtoUri(const MailtoFields& fields);

}  // namespace mapi
