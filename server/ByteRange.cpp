/*
 * Turns a Range header into one of three answers: the whole file, one part, or unsatisfiable.
 * rangeOf splits the interval at its dash, reads both sides with number, and falls back to the
 * whole file for text it cannot read. A readable interval is then cut to the file's size.
 */
#include "server/ByteRange.h"

#include <charconv>
#include <optional>

namespace server {

namespace {

std::optional<std::uint64_t> number(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

ByteRange rangeOf(std::string_view header, std::uint64_t size) {
  constexpr std::string_view kUnit = "bytes=";
  header = trimmed(header);
  if (header.substr(0, kUnit.size()) != kUnit) return {};
  const std::string_view interval = trimmed(header.substr(kUnit.size()));
  if (interval.find(',') != std::string_view::npos) return {};
  const auto dash = interval.find('-');
  if (dash == std::string_view::npos) return {};
  const std::string_view from = trimmed(interval.substr(0, dash));
  const std::string_view to = trimmed(interval.substr(dash + 1));
  if (from.empty()) {
    const auto suffix = number(to);
    if (!suffix) return {};
    if (*suffix == 0 || size == 0) return {ByteRange::Kind::unsatisfiable};
    // A suffix counts from the end: for 1000 bytes, "-200" gives first 800 and length 200, while
    // "-5000" is cut to all 1000 from 0.
    const std::uint64_t length = *suffix < size ? *suffix : size;
    return {ByteRange::Kind::part, size - length, length};
  }
  const auto first = number(from);
  const auto last = to.empty() ? std::optional<std::uint64_t>(UINT64_MAX) : number(to);
  if (!first || !last || *last < *first) return {};
  if (*first >= size) return {ByteRange::Kind::unsatisfiable};
  // first is below size here, so size is at least 1 and size - 1 cannot wrap. "900-" of 1000 bytes
  // ends at 999, which makes the length 100.
  const std::uint64_t end = *last < size - 1 ? *last : size - 1;
  return {ByteRange::Kind::part, *first, end - *first + 1};
}

}  // namespace server
