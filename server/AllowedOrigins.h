#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/HttpReply.h"

namespace server {

// The web pages (origins) whose scripts may read this server's replies from
// a browser. None by default: browsers then keep other sites' pages from
// reading the replies, as for any server that does not say otherwise.
class AllowedOrigins {
 public:
  AllowedOrigins() = default;

  // Why text is not a plain origin (http or https, a host and an optional
  // port, nothing after), or nothing when it is; sound ones are kept in *origin,
  // scheme and host in lower case as browsers send them.
  static std::optional<std::string> problemWith(std::string_view text, std::string* origin);

  // Adds a sound origin (checked with problemWith).
  void add(std::string origin) { origins_.push_back(std::move(origin)); }
  // Whether any origin is allowed at all.
  bool any() const { return !origins_.empty(); }
  // Whether the request's Origin header names one of the origins, exactly.
  bool allows(std::string_view origin) const;
  // Marks reply as readable by the request's origin when it is allowed; once any origin is, every reply says it
  // depends on the Origin header, so that a cache never hands one origin's reply to another.
  void mark(std::string_view requestOrigin, HttpReply& reply) const;

 private:
  std::vector<std::string> origins_;
};

}  // namespace server
