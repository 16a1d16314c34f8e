/*
 * Answers the game's queued HTTP requests in this process by handing them to the gift service.
 * answer walks the request list from where the last call stopped, replyTo picks the service call
 * by the last part of the address's path, and the reply goes to the request's completion. The
 * clock is held by reference, so it must outlive the server.
 */
#include "pace/LocalGiftServer.h"

#include <string_view>
#include <utility>

#include "platform/testing/FakeClock.h"
#include "platform/testing/FakeNetwork.h"

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes the game's percent-encoding; a '%' without two hex digits stays as it is.
std::string percentDecoded(std::string_view coded) {
  std::string text;
  for (std::size_t i = 0; i < coded.size(); ++i) {
    // "%2F" gives 2 * 16 + 15 = 47, the code of '/'. A '%' in the last two places has no room for
    // two digits and is copied.
    if (coded[i] == '%' && i + 2 < coded.size() && hexDigit(coded[i + 1]) >= 0 && hexDigit(coded[i + 2]) >= 0) {
      text += static_cast<char>(hexDigit(coded[i + 1]) * 16 + hexDigit(coded[i + 2]));
      i += 2;
    } else {
      text += coded[i];
    }
  }
  return text;
}

// The value of name in an address's query, decoded; empty when absent.
std::string queryValue(std::string_view url, std::string_view name) {
  const std::size_t query = url.find('?');
  if (query == std::string_view::npos) return {};
  std::string_view rest = url.substr(query + 1);
  while (true) {
    const std::size_t end = rest.find('&');
    const std::string_view pair = rest.substr(0, end);
    // The '=' right after the name keeps udid from matching a longer name such as udid2, and the
    // size test keeps that index inside the pair.
    if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=') {
      return percentDecoded(pair.substr(name.size() + 1));
    }
    if (end == std::string_view::npos) return {};
    rest = rest.substr(end + 1);
  }
}

// The request's endpoint: the address's last path segment, without its query.
std::string_view endpoint(std::string_view url) {
  const std::string_view path = url.substr(0, url.find('?'));
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// service_ is built on store_, which therefore has to stay declared before it.
LocalGiftServer::LocalGiftServer(std::shared_ptr<const server::GiftSchedule> schedule, const platform::FakeClock& clock)
    : service_(
          store_, [schedule = std::move(schedule)] { return schedule; },
          server::ServerCalendar([&clock] { return static_cast<std::time_t>(clock.now); }), "http://localhost",
          [](const std::string&) {}) {}

server::Reply LocalGiftServer::replyTo(const std::string& url) {
  const std::string_view name = endpoint(url);
  if (name == "new_device.json") return service_.newDevice();
  if (name == "records.json") return service_.records(queryValue(url, "month_offset"), queryValue(url, "udid"));
  if (name == "today_gift.json") return service_.todayGift(queryValue(url, "udid"));
  if (name == "ads.json") return service_.ads();
  return {404, {}};
}

void LocalGiftServer::answer(platform::FakeHttp& http) {
  // A reply may send the next request, so the list is read by index as it grows.
  for (; answered_ < http.requests.size(); ++answered_) {
    platform::FakeHttp::Request& request = http.requests[answered_];
    if (request.answered) continue;
    request.answered = true;
    const server::Reply reply = replyTo(request.url);
    // The completion is moved out first and request is not used after the call, because running it
    // may grow the list and move its elements.
    platform::HttpClient::Completion done = std::move(request.done);
    if (done) done(reply.status == 200, std::vector<char>(reply.body.begin(), reply.body.end()));
  }
}
