/*
 * Builds the URI in one string, addresses first and query fields after them. Line breaks are
 * normalised before AddField encodes the value, because they can no longer be recognised as such
 * afterwards.
 */
#include "platform/mapi/mailto_uri.h"

namespace mapi {
namespace {

bool StaysLiteral(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '@';
}

// RFC 6068 wants line breaks in a body as %0D%0A, whatever the text used.
std::string WithCrLfLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      // CR LF is one break, so its LF is skipped; otherwise the text would gain a blank line.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\r\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

void AddField(std::string& uri, bool& first, std::string_view name, std::string_view value) {
  // Returning before first is touched leaves the '?' for the next field that has a value.
  if (value.empty()) return;
  uri += first ? '?' : '&';
  first = false;
  uri += name;
  uri += '=';
  uri += PercentEncoded(value);
}

}  // namespace

std::string PercentEncoded(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : utf8) {
    // A plain char may be negative and would index before kHex. Byte 0xC3 gives 12 and 3, hence
    // "%C3".
    const auto byte = static_cast<unsigned char>(c);
    if (StaysLiteral(byte)) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

std::string BuildMailtoUri(const MailtoFields& fields) {
  std::string uri = "mailto:";
  bool first_address = true;
  for (const std::string& address : fields.to) {
    if (address.empty()) continue;
    // Only separators are written raw; a comma inside an address becomes %2C and cannot split it.
    if (!first_address) uri += ',';
    first_address = false;
    uri += PercentEncoded(address);
  }
  bool first_field = true;
  for (const std::string& address : fields.cc) AddField(uri, first_field, "cc", address);
  for (const std::string& address : fields.bcc) AddField(uri, first_field, "bcc", address);
  AddField(uri, first_field, "subject", WithCrLfLineBreaks(fields.subject));
  AddField(uri, first_field, "body", WithCrLfLineBreaks(fields.body));
  return uri;
}

}  // namespace mapi
