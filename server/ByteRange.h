#pragma once

#include <cstdint>
#include <string_view>

namespace server {

// What a Range header asks of a file of a known size.
struct ByteRange {
  enum class Kind {
    whole,          // no range, or one this server answers with the whole file
    part,           // one satisfiable interval: first to first + length - 1
    unsatisfiable,  // one interval that starts past the end
  };
  Kind kind = Kind::whole;
  std::uint64_t first = 0;
  std::uint64_t length = 0;
};

// Reads a Range header ("bytes=FIRST-LAST", "bytes=FIRST-", "bytes=-SUFFIX")
// for a file of size bytes. Only a single interval is served in part:
// several intervals, or a header that is not understood, get the whole file,
// so no reply is ever larger than the file.
ByteRange rangeOf(std::string_view header, std::uint64_t size);

}  // namespace server
