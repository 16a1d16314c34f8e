/*
 * Builds the JSON bodies of the replies, each an object with a single member. A reply function
 * hands objectWith the member name and a lambda; objectWith owns the buffer and the writer, opens
 * the object, and lets the lambda put down the value. Day entries go through writeDay, for one
 * claim and for a list alike, so both have the same shape. Nothing is kept between calls.
 */
#include "server/ProtocolReplies.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "protocol/GiftWire.h"

namespace server {

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

void writeText(JsonWriter& writer, const char* name, const std::string& value) {
  writer.Key(name);
  // The length is passed along, so a null byte inside the value does not end it early; the writer
  // escapes quotes and control characters.
  writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

// {"date": "YYYY-MM-DD", "add_score": n, "gift": null or {...}}
void writeDay(JsonWriter& writer, const ClaimedDay& day) {
  writer.StartObject();
  writeText(writer, gift_wire::DATE, toText(day.date));
  writer.Key(gift_wire::ADD_SCORE);
  writer.Int(day.gift.amount);
  writer.Key(gift_wire::GIFT);
  // The member is written even without a gift, as null, and the amount above goes out for that
  // kind too.
  if (day.gift.kind == GiftKind::none) {
    writer.Null();
  } else {
    writer.StartObject();
    writeText(writer, gift_wire::GIFT_TYPE, kindName(day.gift.kind));
    // An empty picture stays an empty text; through picturePath it would become "/pictures/", an
    // address with no picture.
    writeText(writer, gift_wire::IMAGE_URL, day.gift.picture.empty() ? std::string() : picturePath(day.gift.picture));
    writeText(writer, gift_wire::DESCRIPTION, day.gift.description);
    writer.EndObject();
  }
  writer.EndObject();
}

// One JSON object with a single member name, whose value write puts down.
template <class WriteValue>
std::string objectWith(const char* name, WriteValue write) {
  rapidjson::StringBuffer buffer;
  JsonWriter writer(buffer);
  writer.StartObject();
  writer.Key(name);
  // write must put down exactly one value: with none or two the object would not be valid JSON.
  write(writer);
  writer.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

std::string picturePath(const std::string& picture) { return "/pictures/" + picture; }

std::string identityReply(const std::string& udid) {
  return objectWith(gift_wire::DATA, [&](JsonWriter& writer) {
    writer.StartObject();
    writeText(writer, gift_wire::UDID, udid);
    writer.EndObject();
  });
}

std::string noIdentityReply() {
  return objectWith(gift_wire::DATA, [](JsonWriter& writer) { writer.Null(); });
}

std::string recordsReply(const std::vector<ClaimedDay>& days) {
  return objectWith(gift_wire::DATA, [&](JsonWriter& writer) {
    writer.StartArray();
    for (const ClaimedDay& day : days) writeDay(writer, day);
    writer.EndArray();
  });
}

std::string claimReply(const ClaimedDay& day) {
  return objectWith(gift_wire::DATA, [&](JsonWriter& writer) { writeDay(writer, day); });
}

std::string refusalReply(const std::string& reason) {
  return objectWith(gift_wire::RESPONSE, [&](JsonWriter& writer) {
    writer.String(reason.data(), static_cast<rapidjson::SizeType>(reason.size()));
  });
}

std::string bannerReply(const std::string& pictureUrl, const std::string& link) {
  return objectWith(gift_wire::DATA, [&](JsonWriter& writer) {
    writer.StartArray();
    writer.StartObject();
    writeText(writer, gift_wire::IMAGE_URL, pictureUrl);
    writeText(writer, gift_wire::REFLINK, link);
    writer.EndObject();
    writer.EndArray();
  });
}

std::string emptyListReply() {
  return objectWith(gift_wire::DATA, [](JsonWriter& writer) {
    writer.StartArray();
    writer.EndArray();
  });
}

}  // namespace server
