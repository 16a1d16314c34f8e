/*
 * Parses a reply body only after its size and nesting have been checked, then offers typed access
 * to its members. parseJsonObject does the checks in order of cost and returns a document that the
 * caller owns. The jsonText and jsonInteger helpers go through jsonMember, so a wrong type or an
 * absent member gives an empty result at each step.
 */
#include "gifts/JsonReply.h"

#include <algorithm>

#include "platform/services/Log.h"

namespace {

// The deepest nesting of arrays and objects in a JSON text, counted outside strings.
int nestingDepth(const std::vector<char>& body) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : body) {
    // Brackets inside strings do not count. The escape flag keeps a quote after a backslash from
    // ending the string.
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Raised before the comparison, so {"a":[1]} gives 2.
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      // Stray closing brackets can take the count below zero; the parser stops at the first of
      // them.
      --depth;
    }
  }
  return deepest;
}

}  // namespace

std::unique_ptr<rapidjson::Document> parseJsonObject(const std::vector<char>& body, const char* what) {
  if (body.size() > kMaxReplyBytes) {
    platform::log("gift server: %s reply of %zu bytes ignored: too large", what, body.size());
    return nullptr;
  }
  // The parser recurses once per level: a deep reply must not reach it.
  if (nestingDepth(body) > kMaxReplyDepth) {
    platform::log("gift server: %s reply ignored: nested deeper than %d", what, kMaxReplyDepth);
    return nullptr;
  }
  auto document = std::make_unique<rapidjson::Document>();
  const std::string textBody(body.begin(), body.end());
  document->Parse(textBody.c_str(), textBody.size());
  // An empty body passes both checks above and is refused here, as a parse error.
  if (document->HasParseError() || !document->IsObject()) {
    platform::log("gift server: %s reply ignored: not a JSON object", what);
    return nullptr;
  }
  return document;
}

// The result points into the document and is valid only as long as the document lives.
const rapidjson::Value* jsonMember(const rapidjson::Value& value, const char* name) {
  if (!value.IsObject()) return nullptr;
  const auto found = value.FindMember(name);
  return found == value.MemberEnd() ? nullptr : &found->value;
}

std::optional<std::string> jsonText(const rapidjson::Value& value, const char* name) {
  const rapidjson::Value* found = jsonMember(value, name);
  if (!found || !found->IsString()) return std::nullopt;
  // The explicit length keeps text after an embedded zero character.
  return std::string(found->GetString(), found->GetStringLength());
}

std::optional<int> jsonInteger(const rapidjson::Value& value, const char* name) {
  const rapidjson::Value* found = jsonMember(value, name);
  // False for 3.0, for "3" in quotes and for numbers beyond the range of int.
  if (!found || !found->IsInt()) return std::nullopt;
  return found->GetInt();
}
