/*
 * Builds the addresses of the gift server's requests and turns its JSON replies into plain values,
 * holding no state between calls. The readers of replies parse the body as an object, look up its
 * members, check their types, and return nothing when the reply cannot be used. For a month,
 * readRecords turns date texts into days and monthOf puts the gifts into day slots. Identities and
 * banner addresses are checked before callers get them, while a coupon's picture path stays plain
 * text until couponPictureUrl is asked for its address.
 */
#include "gifts/GiftProtocol.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "gifts/JsonReply.h"
#include "platform/services/Log.h"
#include "platform/services/WebAddress.h"
#include "protocol/GiftWire.h"
#include "state/Utils.h"

using rapidjson::Value;

namespace {

// Reads one "%d" as scanf does: blanks, a sign, digits; moves text past it.
std::optional<int> scanInteger(std::string_view& text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  // from_chars takes a minus sign but not a plus, so a leading plus is stepped over by hand.
  const char* start = text.data() + (!text.empty() && text.front() == '+' ? 1 : 0);
  int value = 0;
  const auto [end, error] = std::from_chars(start, text.data() + text.size(), value);
  // Covers both a text with no digits and a number too large for int.
  if (error != std::errc()) return std::nullopt;
  // Counted from the start of text, not from start, so a skipped plus is removed as well.
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

// The year, month and day of a "%d-%d-%d" date text.
std::optional<CalendarDay> readDate(std::string_view date) {
  int parts[3] = {};
  for (int part = 0; part < 3; ++part) {
    const auto number = scanInteger(date);
    if (!number) return std::nullopt;
    parts[part] = *number;
    // The day needs no separator after it, and whatever follows is ignored: "2024-3-07 10:00"
    // reads as 2024, 3, 7.
    if (part == 2) break;
    if (date.empty() || date.front() != '-') return std::nullopt;
    date.remove_prefix(1);
  }
  return CalendarDay{parts[0], parts[1], parts[2]};
}

// The game's giftType of a "gift_type" text; "none" inside a gift object, like a text the game does not know, is drawn as opened.
int giftKind(const std::string& type) {
  const auto kind = gift_wire::kindFromName(type);
  if (kind == gift_wire::GiftKind::icecream) return Gift::GIFT_ICECREAM;
  if (kind == gift_wire::GiftKind::coupon) return Gift::GIFT_COUPON;
  return Gift::GIFT_UNKNOWN;
}

// The gift object's picture, description and kind; nothing when one of them is not a string.
std::optional<Gift> readGiftObject(const Value& giftObject) {
  auto imageUrl = jsonText(giftObject, gift_wire::IMAGE_URL);
  auto description = jsonText(giftObject, gift_wire::DESCRIPTION);
  const auto type = jsonText(giftObject, gift_wire::GIFT_TYPE);
  if (!imageUrl || !description || !type) return std::nullopt;
  Gift gift;
  gift.giftType = giftKind(*type);
  gift.imageUrl = std::move(*imageUrl);
  gift.description = std::move(*description);
  return gift;
}

// One entry of the records: GIFT_NONE for a null gift, else the gift with the entry's "add_score".
std::optional<Gift> readRecord(const Value& entry) {
  const Value* giftObject = jsonMember(entry, gift_wire::GIFT);
  // A missing gift makes the entry unusable, while a null one is a valid record of a day without a
  // gift.
  if (!giftObject) return std::nullopt;
  if (giftObject->IsNull()) return Gift{};
  auto gift = readGiftObject(*giftObject);
  // The score sits beside the gift object, not in it. Here it is required for each kind of gift,
  // whereas readClaim asks for it only with ice cream.
  const auto score = jsonInteger(entry, gift_wire::ADD_SCORE);
  if (!gift || !score) return std::nullopt;
  gift->addScore = *score;
  return gift;
}

std::string endpointUrl(const std::string& endpoint) { return Utils::apiUrl(endpoint); }

}  // namespace

std::string GiftProtocol::bannerUrl() { return endpointUrl("ads.json"); }

std::string GiftProtocol::identityUrl() { return endpointUrl("new_device.json"); }

// An offset of -1 puts "month_offset=-1" in the address. The identity is encoded because
// isIdentity allows characters such as "&", which would otherwise start another parameter.
std::string GiftProtocol::monthUrl(int monthOffset, const std::string& udid) {
  return endpointUrl("records.json?month_offset=" + std::to_string(monthOffset) + "&udid=" + platform::urlEncode(udid));
}

std::string GiftProtocol::claimUrl(const std::string& udid) {
  return endpointUrl("today_gift.json?udid=" + platform::urlEncode(udid));
}

// "/img/a.png" passes; "/" alone, "img/a.png" and "//img/a.png" do not.
std::optional<std::string> GiftProtocol::couponPictureUrl(const std::string& path) {
  // A second "/" or a "\" would start another host; anything unprintable could end the address early.
  const bool plain = path.size() > 1 && path[0] == '/' && path[1] != '/' &&
                     std::all_of(path.begin(), path.end(), [](char c) { return c > ' ' && c < 0x7F && c != '\\'; });
  if (!plain) {
    platform::log("gift server: coupon picture path \"%s\" is not a plain path on the site; not fetched", path.c_str());
    return std::nullopt;
  }
  // The path brings its own leading "/", so the two are joined without a separator.
  return Utils::SITE_URL + path;
}

// Spaces count as printable here. An empty text fails, which lets GiftLayer use the empty text to
// mean that there is no identity.
bool GiftProtocol::isIdentity(std::string_view text) {
  return !text.empty() && text.size() <= kLongestIdentity &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c < 0x7F; });
}

std::optional<IdentityReply> GiftProtocol::readIdentity(const std::vector<char>& body) {
  const auto document = parseJsonObject(body, "identity");
  if (!document) return std::nullopt;
  const Value* data = jsonMember(*document, gift_wire::DATA);
  // Null is a valid answer that issues no identity; only another type, or no such member, makes
  // the reply unusable.
  if (!data || !(data->IsNull() || data->IsObject())) {
    platform::log("gift server: identity reply ignored: \"data\" is neither an object nor null");
    return std::nullopt;
  }
  // A "udid" that is missing or not a string also gives a reply without an identity, not a
  // failure.
  auto udid = data->IsNull() ? std::nullopt : jsonText(*data, gift_wire::UDID);
  if (udid && !isIdentity(*udid)) {
    // Only its length: the text itself may be anything, of any size.
    platform::log("gift server: identity reply ignored: an identity of %zu characters is not 1 to %zu printable ASCII",
                  udid->size(), kLongestIdentity);
    return std::nullopt;
  }
  return IdentityReply{std::move(udid)};
}

// A bad date costs only its own entry, but a bad gift under a good date discards the whole reply,
// so the caller keeps what it had instead of drawing a month with a gap.
std::optional<std::vector<DatedGift>> GiftProtocol::readRecords(const std::vector<char>& body) {
  const auto document = parseJsonObject(body, "records");
  if (!document) return std::nullopt;
  const Value* data = jsonMember(*document, gift_wire::DATA);
  if (!data) {
    platform::log("gift server: records reply ignored: no \"data\"");
    return std::nullopt;
  }
  std::vector<DatedGift> records;
  // An empty list, not a failure: the caller goes on to draw a month without records.
  if (!data->IsArray()) return records;
  for (const Value& entry : data->GetArray()) {
    const auto date = jsonText(entry, gift_wire::DATE);
    if (!date) continue;
    const auto day = readDate(*date);
    // Day 31 has no cell and is skipped. This check is also what keeps the index in monthOf within
    // the array.
    if (!day || day->day < 1 || day->day > kCalendarDays) continue;
    auto gift = readRecord(entry);
    if (!gift) {
      platform::log("gift server: records reply ignored: the entry of %s is not a gift record", date->c_str());
      return std::nullopt;
    }
    records.push_back({*day, std::move(*gift)});
  }
  return records;
}

// Expects days from 1 to 30, as readRecords returns them, and does not check again. Day 14 goes to
// slot 13.
MonthGifts GiftProtocol::monthOf(const std::vector<DatedGift>& records) {
  MonthGifts month;
  for (const DatedGift& record : records) month[static_cast<std::size_t>(record.day.day - 1)] = record.gift;
  return month;
}

// For callers that need no dates; GiftLayer runs the two halves itself because it needs the dated
// records in between.
std::optional<MonthGifts> GiftProtocol::readMonth(const std::vector<char>& body) {
  const auto records = readRecords(body);
  if (!records) return std::nullopt;
  return monthOf(*records);
}

std::optional<ClaimReply> GiftProtocol::readClaim(const std::vector<char>& body) {
  const auto document = parseJsonObject(body, "claim");
  if (!document) return std::nullopt;
  // A refusal is looked for first, so when this member is present any gift in the same reply is
  // not read.
  if (const Value* refusal = jsonMember(*document, gift_wire::RESPONSE)) {
    // Compared over the full JSON length, so a text with a zero character inside is not cut short
    // into a match. Any other value, even one that is not a string, is a refusal with
    // unknownIdentity false.
    const bool unknownIdentity =
        refusal->IsString() && std::string_view(refusal->GetString(), refusal->GetStringLength()) == kUnknownIdentity;
    return ClaimReply{true, unknownIdentity, {}};
  }
  const Value* data = jsonMember(*document, gift_wire::DATA);
  const Value* giftObject = data ? jsonMember(*data, gift_wire::GIFT) : nullptr;
  if (!giftObject) {
    platform::log("gift server: claim reply ignored: no \"data\" with a \"gift\"");
    return std::nullopt;
  }
  // The default reply is not refused and holds a default Gift, the same value readRecord gives for
  // a null gift.
  if (giftObject->IsNull()) return ClaimReply{};
  auto gift = readGiftObject(*giftObject);
  if (gift && gift->giftType == Gift::GIFT_ICECREAM) {
    const auto score = jsonInteger(*data, gift_wire::ADD_SCORE);
    if (score) gift->addScore = *score;
    // Ice cream without a score is unusable, as there would be no number of balls to credit or
    // show.
    if (!score) gift.reset();
  }
  if (!gift) {
    platform::log("gift server: claim reply ignored: the gift is not a gift record");
    return std::nullopt;
  }
  return ClaimReply{false, false, std::move(*gift)};
}

std::optional<BannerReply> GiftProtocol::readBanner(const std::vector<char>& body) {
  const auto document = parseJsonObject(body, "banner");
  if (!document) return std::nullopt;
  const Value* data = jsonMember(*document, gift_wire::DATA);
  // The type is tested before Empty, which rapidjson allows only on an array. Entries after the
  // first are not read.
  if (!data || !data->IsArray() || data->Empty()) {
    platform::log("gift server: banner reply ignored: \"data\" is not an array with an entry");
    return std::nullopt;
  }
  const Value& first = (*data)[0];
  auto picture = jsonText(first, gift_wire::IMAGE_URL);
  auto link = jsonText(first, gift_wire::REFLINK);
  if (!picture || !link) {
    platform::log("gift server: banner reply ignored: no text \"image_url\" and \"reflink\"");
    return std::nullopt;
  }
  BannerReply banner;
  // Each address is judged alone, so one bad address does not cost the other.
  if (platform::isWebAddress(*picture)) banner.pictureUrl = std::move(*picture);
  if (platform::isWebAddress(*link)) banner.link = std::move(*link);
  if (banner.pictureUrl.empty() || banner.link.empty()) {
    // The reply is still returned. GiftLayer drops it when the picture address is empty; with only
    // the link empty, it shows a picture that does not react to touches.
    platform::log("gift server: banner addresses that are not http or https are not used");
  }
  return banner;
}
