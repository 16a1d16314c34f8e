/*
 * Turns the claimed days into one save entry and back. Reading a saved text and marking a day both
 * end in mark, so the same day check and the same cap hold for either, and what text writes
 * fromText can read again.
 */
#include "state/ClaimLedger.h"

namespace {

constexpr std::string_view kSent = "sent";
constexpr std::string_view kDone = "done";

// Lets through digits and hyphens alone, so a day can never hold the ',' or '=' that divide the
// saved text. It does not check the calendar: "2026-99-99" passes.
bool isDayText(std::string_view day) {
  if (day.empty() || day.size() > ClaimLedger::kLongestDay) return false;
  for (const char c : day) {
    if (!((c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

}  // namespace

ClaimLedger ClaimLedger::fromText(std::string_view text) {
  ClaimLedger ledger;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view part = text.substr(0, comma);
    // The last part has no comma, and npos + 1 would wrap to 0 and keep the loop on the same text,
    // so the rest is emptied explicitly.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    const std::size_t equals = part.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view day = part.substr(0, equals);
    const std::string_view state = part.substr(equals + 1);
    if (!isDayText(day) || (state != kSent && state != kDone)) continue;
    // When a day appears twice, the later part wins.
    ledger.mark(std::string(day), state == kSent ? State::sent : State::done);
  }
  return ledger;
}

std::string ClaimLedger::text() const {
  std::string text;
  for (const auto& [day, state] : days_) {
    if (!text.empty()) text += ',';
    text += day;
    text += '=';
    text += state == State::sent ? kSent : kDone;
  }
  return text;
}

ClaimLedger::State ClaimLedger::state(const std::string& day) const {
  const auto found = days_.find(day);
  return found == days_.end() ? State::none : found->second;
}

void ClaimLedger::mark(const std::string& day, State state) {
  if (!isDayText(day) || state == State::none) return;
  // Zero-padded dates sort as text in date order, so begin() is the oldest day. With 32 later days
  // held, a newly marked older day is itself the one dropped.
  days_[day] = state;
  while (days_.size() > kMostDays) days_.erase(days_.begin());
}

std::vector<std::string> ClaimLedger::sentDays() const {
  std::vector<std::string> sent;
  for (const auto& [day, state] : days_) {
    if (state == State::sent) sent.push_back(day);
  }
  return sent;
}
