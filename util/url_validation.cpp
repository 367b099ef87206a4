// Absolute URI syntax check after RFC 3986 (section 3 and appendix A):
//   URI = scheme ":" hier-part [ "?" query ] [ "#" fragment ]
// Bytes outside ASCII are never allowed; they must be percent-encoded.

#include "util/text_utils.h"

namespace ExtensionUtils {
namespace {

bool IsAlpha(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool IsUnreserved(char c) {
  return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool IsSubDelim(char c) {
  switch (c) {
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
      return true;
    default:
      return false;
  }
}

// Checks that `text` is a run of characters each in `allowed` or a "%" HEXDIG HEXDIG escape.
template <typename Allowed>
bool IsEscapedRun(std::string_view text, Allowed allowed) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size()) return false;
      if (!IsHexDigit(text[i + 1]) || !IsHexDigit(text[i + 2])) return false;
      i += 2;
    } else if (!allowed(c)) {
      return false;
    }
  }
  return true;
}

bool IsPathChar(char c) {
  return IsUnreserved(c) || IsSubDelim(c) || c == ':' || c == '@';
}

bool IsScheme(std::string_view scheme) {
  if (scheme.empty() || !IsAlpha(scheme[0])) return false;
  for (char c : scheme) {
    if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

// dec-octet "." dec-octet "." dec-octet "." dec-octet, each 0-255 without leading zeros.
bool IsIpv4Address(std::string_view text) {
  int octets = 0;
  std::size_t i = 0;
  while (true) {
    std::size_t start = i;
    int value = 0;
    while (i < text.size() && IsDigit(text[i]) && i - start < 3)
      value = value * 10 + (text[i++] - '0');
    const std::size_t digits = i - start;
    if (digits == 0 || value > 255 || (digits > 1 && text[start] == '0')) return false;
    if (++octets == 4) return i == text.size();
    if (i >= text.size() || text[i] != '.') return false;
    ++i;
  }
}

// Up to eight groups of 1-4 hex digits, at most one "::", optionally ending in an IPv4
// address that takes the place of the last two groups.
bool IsIpv6Address(std::string_view text) {
  int groups = 0;
  bool compressed = false;
  std::size_t i = 0;
  if (text.starts_with("::")) {
    compressed = true;
    i = 2;
    if (i == text.size()) return true;
  } else if (text.starts_with(":")) {
    return false;
  }
  while (i < text.size()) {
    std::size_t start = i;
    while (i < text.size() && IsHexDigit(text[i]) && i - start < 5) ++i;
    const std::size_t digits = i - start;
    if (i < text.size() && text[i] == '.') {
      // The embedded IPv4 address ends the text and counts for two groups.
      if (!IsIpv4Address(text.substr(start))) return false;
      groups += 2;
      i = text.size();
      break;
    }
    if (digits == 0 || digits > 4) return false;
    ++groups;
    if (i == text.size()) break;
    if (text[i] != ':') return false;
    ++i;
    if (i < text.size() && text[i] == ':') {
      if (compressed) return false;
      compressed = true;
      ++i;
      if (i == text.size()) break;
    } else if (i == text.size()) {
      return false;  // a single trailing colon
    }
  }
  return compressed ? groups <= 7 : groups == 8;
}

// "v" 1*HEXDIG "." 1*( unreserved / sub-delims / ":" )
bool IsIpvFuture(std::string_view text) {
  if (text.size() < 4 || (text[0] != 'v' && text[0] != 'V')) return false;
  std::size_t i = 1;
  while (i < text.size() && IsHexDigit(text[i])) ++i;
  if (i == 1 || i >= text.size() || text[i] != '.') return false;
  const std::string_view rest = text.substr(i + 1);
  if (rest.empty()) return false;
  for (char c : rest) {
    if (!IsUnreserved(c) && !IsSubDelim(c) && c != ':') return false;
  }
  return true;
}

// authority = [ userinfo "@" ] host [ ":" port ]
bool IsAuthority(std::string_view authority) {
  if (const auto at = authority.find('@'); at != std::string_view::npos) {
    const auto userinfo = authority.substr(0, at);
    if (!IsEscapedRun(userinfo,
                      [](char c) { return IsUnreserved(c) || IsSubDelim(c) || c == ':'; }))
      return false;
    authority.remove_prefix(at + 1);
  }
  std::string_view port;
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return false;
    const auto literal = authority.substr(1, close - 1);
    if (!IsIpv6Address(literal) && !IsIpvFuture(literal)) return false;
    const auto after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return false;
      port = after.substr(1);
    }
  } else {
    // A reg-name has no ":", so the first one starts the port. Dotted IPv4 addresses are
    // reg-names too as far as syntax goes.
    const auto colon = authority.find(':');
    const auto host = authority.substr(0, colon);
    if (!IsEscapedRun(host, [](char c) { return IsUnreserved(c) || IsSubDelim(c); })) return false;
    if (colon != std::string_view::npos) port = authority.substr(colon + 1);
  }
  for (char c : port) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

}  // namespace

bool IsValidURL(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || !IsScheme(url.substr(0, colon))) return false;
  std::string_view rest = url.substr(colon + 1);

  std::string_view fragment;
  bool hasFragment = false;
  if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
    fragment = rest.substr(hash + 1);
    rest = rest.substr(0, hash);
    hasFragment = true;
  }
  std::string_view query;
  bool hasQuery = false;
  if (const auto question = rest.find('?'); question != std::string_view::npos) {
    query = rest.substr(question + 1);
    rest = rest.substr(0, question);
    hasQuery = true;
  }
  const auto queryChar = [](char c) { return IsPathChar(c) || c == '/' || c == '?'; };
  if (hasFragment && !IsEscapedRun(fragment, queryChar)) return false;
  if (hasQuery && !IsEscapedRun(query, queryChar)) return false;

  // hier-part: "//" authority path-abempty, or a path that does not start with "//".
  std::string_view path = rest;
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const auto slash = rest.find('/');
    if (!IsAuthority(rest.substr(0, slash))) return false;
    path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  }
  return IsEscapedRun(path, [](char c) { return IsPathChar(c) || c == '/'; });
}

}  // namespace ExtensionUtils
