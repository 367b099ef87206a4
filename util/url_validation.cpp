// Absolute URI syntax check (RFC 3986), by liburiparser.

#include <uriparser/Uri.h>

#include "util/text_utils.h"

namespace ExtensionUtils {

bool IsValidURL(std::string_view url) {
  if (url.empty()) return false;
  UriUriA uri;
  const char* errorAt = nullptr;
  if (uriParseSingleUriExA(&uri, url.data(), url.data() + url.size(), &errorAt) != URI_SUCCESS) {
    return false;
  }
  // A relative reference parses too; only a URI with a scheme is absolute.
  const bool absolute = uri.scheme.first != nullptr;
  uriFreeUriMembersA(&uri);
  return absolute;
}

}  // namespace ExtensionUtils
