/*
 * Reads a gift schedule from JSON and either builds a GiftSchedule or returns a list of everything
 * wrong with it. readSchedule loads the file, parseSchedule parses the text, and ScheduleReader
 * walks the document. Its helpers note each problem with the path of the member concerned and
 * carry on, so one pass can report many mistakes. A single problem is enough to withhold the
 * schedule, which is why helpers may hand back half-filled gifts and banners.
 */
#include "server/ScheduleFile.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <fstream>
#include <initializer_list>
#include <sstream>

namespace server {

namespace {

using Json = rapidjson::Value;

// Counted in bytes of the decoded text, so a non-ASCII character takes more than one. The message
// in readGift repeats the number and must change with it.
constexpr std::size_t kMaxDescriptionBytes = 4000;

// Walks the schedule document, collecting problems instead of stopping at the first.
class ScheduleReader {
 public:
  explicit ScheduleReader(const PictureFolder& pictures) : pictures_(pictures) {}

  // Meant for one call per reader, since the problems are moved out into the answer.
  ScheduleCheck read(const Json& root) {
    if (!root.IsObject()) return failed("the schedule must be a JSON object");
    allowOnly(root, "", {"banner", "default", "days"});
    std::vector<Gift> rotation = readRotation(root);
    std::map<CivilDate, Gift> days = readDays(root);
    std::optional<Banner> banner;
    if (root.HasMember("banner")) banner = readBanner(root["banner"]);
    if (!problems_.empty()) return ScheduleCheck{std::nullopt, std::move(problems_)};
    // With no problems noted, rotation holds at least one gift: a missing or empty "default" is a
    // problem, and so is each gift that cannot be read.
    return ScheduleCheck{GiftSchedule(std::move(days), std::move(rotation), std::move(banner)), {}};
  }

 private:
  ScheduleCheck failed(std::string problem) {
    problems_.push_back(std::move(problem));
    return ScheduleCheck{std::nullopt, std::move(problems_)};
  }

  void problem(const std::string& where, const std::string& what) { problems_.push_back(where + ": " + what); }

  void allowOnly(const Json& object, const std::string& where, std::initializer_list<const char*> names) {
    for (const auto& member : object.GetObject()) {
      const std::string name = member.name.GetString();
      bool known = false;
      for (const char* allowed : names) known = known || name == allowed;
      // An unknown "color" in the banner is reported as "banner.color", and at the top level,
      // where the path is empty, as plain "color".
      if (!known) problem(where.empty() ? name : where + "." + name, "unknown member");
    }
  }

  // The object must already be known to be a JSON object. Nothing comes back both for a missing
  // member and for one of the wrong type, but a wrong type is noted even when the member is
  // optional.
  std::optional<std::string> text(const Json& object, const char* name, const std::string& where, bool required) {
    if (!object.HasMember(name)) {
      if (required) problem(where, std::string("needs \"") + name + "\"");
      return std::nullopt;
    }
    if (!object[name].IsString()) {
      problem(where + "." + name, "must be a text");
      return std::nullopt;
    }
    return std::string(object[name].GetString(), object[name].GetStringLength());
  }

  void readPicture(const Json& object, const std::string& where, std::string& picture) {
    if (auto name = text(object, "picture", where, true)) {
      if (auto trouble = pictures_.problemWith(*name)) problem(where + ".picture", *trouble);
      // The name is kept even after a problem, as the noted problem already prevents a schedule
      // from being built.
      picture = std::move(*name);
    }
  }

  void readAmount(const Json& object, const std::string& where, int& amount) {
    if (!object.HasMember("amount")) return problem(where, "needs \"amount\"");
    const Json& value = object["amount"];
    // IsInt comes first because GetInt may only be called on an integer. The text "100" and the
    // number 100.0 both fail it.
    if (!value.IsInt() || value.GetInt() < 1 || value.GetInt() > kMaxGiftAmount) {
      return problem(where + ".amount", "must be a whole number of balls from 1 to " + std::to_string(kMaxGiftAmount));
    }
    amount = value.GetInt();
  }

  std::optional<Gift> readGift(const Json& object, const std::string& where) {
    if (!object.IsObject()) {
      problem(where, "must be a gift object such as {\"kind\": \"icecream\", \"amount\": 100}");
      return std::nullopt;
    }
    const auto kind = text(object, "kind", where, true);
    // No message is added here, because text has already noted why the kind is unusable.
    if (!kind) return std::nullopt;
    Gift gift;
    if (*kind == "icecream") {
      gift.kind = GiftKind::icecream;
      allowOnly(object, where, {"kind", "amount", "description"});
      readAmount(object, where, gift.amount);
    } else if (*kind == "coupon") {
      gift.kind = GiftKind::coupon;
      allowOnly(object, where, {"kind", "picture", "description"});
      readPicture(object, where, gift.picture);
    } else if (*kind == "none") {
      // No kind is assigned, so this branch relies on a default-constructed Gift being of kind
      // none.
      allowOnly(object, where, {"kind"});
    } else {
      problem(where + ".kind", "must be \"icecream\", \"coupon\" or \"none\", not \"" + *kind + "\"");
      return std::nullopt;
    }
    // Optional for icecream and coupon, empty when absent; for "none" allowOnly has already
    // reported a description as unknown.
    gift.description = text(object, "description", where, false).value_or("");
    if (gift.description.size() > kMaxDescriptionBytes) problem(where + ".description", "is longer than 4000 bytes");
    return gift;
  }

  std::vector<Gift> readRotation(const Json& root) {
    std::vector<Gift> rotation;
    if (!root.HasMember("default")) {
      problem("default", "missing: every schedule needs a default gift (or a list of them) for days it does not name");
    } else if (root["default"].IsArray()) {
      const auto list = root["default"].GetArray();
      if (list.Empty()) problem("default", "the list of default gifts is empty");
      for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        if (auto gift = readGift(list[i], "default[" + std::to_string(i) + "]")) rotation.push_back(std::move(*gift));
      }
    } else if (auto gift = readGift(root["default"], "default")) {
      rotation.push_back(std::move(*gift));
    }
    return rotation;
  }

  std::map<CivilDate, Gift> readDays(const Json& root) {
    std::map<CivilDate, Gift> days;
    // Unlike "default", "days" may be left out; the rotation then covers every date.
    if (!root.HasMember("days")) return days;
    if (!root["days"].IsObject()) {
      problem("days", "must be an object of dates such as \"2026-12-24\" and their gifts");
      return days;
    }
    for (const auto& entry : root["days"].GetObject()) {
      const std::string name = entry.name.GetString();
      const auto date = parseDate(name);
      if (!date) problem("days." + name, "is not a date of the form YYYY-MM-DD");
      // The gift is read even when its date is bad, so that its own mistakes appear in the same
      // report.
      auto gift = readGift(entry.value, "days." + name);
      // RapidJSON keeps repeated members, so a date written twice turns up twice in this loop.
      // emplace leaves the first gift in place and returns false for the second, which is then
      // reported.
      if (date && gift && !days.emplace(*date, std::move(*gift)).second) problem("days." + name, "named twice");
    }
    return days;
  }

  std::optional<Banner> readBanner(const Json& object) {
    if (!object.IsObject()) {
      problem("banner", "must be an object with \"picture\" and \"link\"");
      return std::nullopt;
    }
    allowOnly(object, "banner", {"picture", "link"});
    Banner banner;
    readPicture(object, "banner", banner.picture);
    banner.link = text(object, "link", "banner", true).value_or("");
    const bool web = banner.link.rfind("https://", 0) == 0 || banner.link.rfind("http://", 0) == 0;
    // A missing link was already reported by text, so it gets no second message about its form.
    if (object.HasMember("link") && !web) problem("banner.link", "must be an http:// or https:// address");
    return banner;
  }

  const PictureFolder& pictures_;
  std::vector<std::string> problems_;
};

}  // namespace

ScheduleCheck parseSchedule(std::string_view text, const PictureFolder& pictures) {
  rapidjson::Document document;
  // Passing the size means the view need not end in a NUL.
  document.Parse(text.data(), text.size());
  if (document.HasParseError()) {
    return ScheduleCheck{std::nullopt,
                         {std::string("not valid JSON: ") + rapidjson::GetParseError_En(document.GetParseError()) +
                          " (at byte " + std::to_string(document.GetErrorOffset()) + ")"}};
  }
  return ScheduleReader(pictures).read(document);
}

ScheduleCheck readSchedule(const std::filesystem::path& file, const PictureFolder& pictures) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return ScheduleCheck{std::nullopt, {"cannot read " + file.string()}};
  // The file is read whole in binary mode, so the byte offset in a parse error matches the file.
  // An empty file reaches the parser as empty text and comes back as a JSON error.
  std::ostringstream text;
  text << in.rdbuf();
  return parseSchedule(text.str(), pictures);
}

}  // namespace server
