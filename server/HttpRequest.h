#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace server {

// A request as the routes see it, whole once its headers have arrived.
struct HttpRequest {
  // Reads a decoded query argument or a header by name; empty when absent.
  using Lookup = std::function<std::string(const char* name)>;

  std::string_view method;
  // The path, decoded, without the query.
  std::string_view path;
  Lookup argument;
  Lookup header;
};

}  // namespace server
