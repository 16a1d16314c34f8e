#pragma once

#include <rapidjson/document.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Reading the game server's JSON replies without trusting them: a body is
// checked for size and nesting depth before it is parsed, and every member is
// type-checked before it is read, so no reply can stop the game.

// Bodies larger than this are refused unparsed (the HTTP client stops there too).
constexpr std::size_t kMaxReplyBytes = 1024 * 1024;
// Arrays and objects nested deeper than this are refused unparsed.
constexpr int kMaxReplyDepth = 32;

// The body as a JSON document whose top is an object; null (with a log line naming what) when it is not.
std::unique_ptr<rapidjson::Document> parseJsonObject(const std::vector<char>& body, const char* what);

// The member name of value when value is an object that has it, else null.
const rapidjson::Value* jsonMember(const rapidjson::Value& value, const char* name);
// The text of member name when it is a string.
std::optional<std::string> jsonText(const rapidjson::Value& value, const char* name);
// The value of member name when it is an integer that fits an int.
std::optional<int> jsonInteger(const rapidjson::Value& value, const char* name);
