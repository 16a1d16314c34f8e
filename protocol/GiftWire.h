#pragma once

#include <optional>
#include <string_view>

// What the game's gift client and the gift server say to each other: the
// kinds of a day's gift and the names of the replies' fields, written once
// for both sides. A records reply is {"data": [day...]}, a claim's
// {"data": day} or {"response": reason}, a day
// {"date": "YYYY-MM-DD", "add_score": n, "gift": null or
// {"gift_type": kind, "image_url": path, "description": text}}, an
// identity's {"data": {"udid": id} or null} and the banner's
// {"data": [{"image_url": url, "reflink": link}]}.
namespace gift_wire {

// A day's gift: nothing, some ice-cream balls, or a coupon's picture and text.
enum class GiftKind { none, icecream, coupon };

// The "gift_type" text of a kind: "none", "icecream" or "coupon".
const char* kindName(GiftKind kind);
// The kind whose "gift_type" text is name, or nothing for a text neither side knows.
std::optional<GiftKind> kindFromName(std::string_view name);

inline constexpr const char* DATA = "data";
inline constexpr const char* RESPONSE = "response";
inline constexpr const char* DATE = "date";
inline constexpr const char* ADD_SCORE = "add_score";
inline constexpr const char* GIFT = "gift";
inline constexpr const char* GIFT_TYPE = "gift_type";
inline constexpr const char* IMAGE_URL = "image_url";
inline constexpr const char* DESCRIPTION = "description";
inline constexpr const char* UDID = "udid";
inline constexpr const char* REFLINK = "reflink";

}  // namespace gift_wire
