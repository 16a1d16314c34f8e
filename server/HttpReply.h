#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/FileDescriptor.h"

namespace server {

// A reply's status, headers and body, the body in memory or a part of an open file.
struct HttpReply {
  // A part of an open file, sent from the file itself.
  struct FilePart {
    FileDescriptor file;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
  };

  using Headers = std::vector<std::pair<std::string, std::string>>;

  int status = 200;
  Headers headers;
  std::string body;
  // When set, the body is this part of a file instead.
  std::optional<FilePart> file;
  // What came of the request beyond its status, for the log and the metrics; may be empty.
  std::string outcome;
};

}  // namespace server
