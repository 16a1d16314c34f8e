#pragma once

// What the test programs share: readable names for the cases of
// parameterised tests, and points of the scene to touch.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/core/Node.h"

namespace test_support {

// A case name gtest and ctest accept: letters and digits kept, every run of
// anything else turned into one underscore; "Empty" for an empty text.
inline std::string caseName(const std::string& text) {
  std::string name;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "Empty" : name;
}

// A number of seconds (or any float) as short text: 0.25 as "0.25", 1/60 as "0.0166667".
inline std::string seconds(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// Names each case of a parameterised test by its `name` field:
// INSTANTIATE_TEST_SUITE_P(Group, Suite, Values(...), test_support::ByName{}).
struct ByName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& testCase) const {
    return caseName(testCase.param.name);
  }
};

// The centre of a node's box in world points.
inline platform::Vec2 centreOf(const platform::Node* node) {
  const platform::Rect box = node->worldBoundingBox();
  return {box.midX(), box.midY()};
}

}  // namespace test_support
