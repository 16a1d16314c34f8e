// The size a picture's header declares, read as its decoder will read it.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/PictureSize.h"
#include "tests/support/JpegBytes.h"

namespace {

using jpeg_bytes::grey;

// One JPEG and the size it should give. The bytes come from a function, so they are built when the
// test runs, and an empty size means the header must yield none.
struct Header {
  const char* name;
  std::function<std::vector<char>()> bytes;
  std::optional<platform::PictureSize> size;
};
// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case.
void PrintTo(const Header& each, std::ostream* out) { *out << each.name; }

class JpegHeader : public testing::TestWithParam<Header> {};

TEST_P(JpegHeader, GivesTheSizeTheDecoderReads) {
  const auto size = platform::declaredPictureSize(GetParam().bytes());
  // Whether there is a size is compared first, because both optionals are dereferenced below.
  ASSERT_EQ(size.has_value(), GetParam().size.has_value());
  if (!size) return;
  EXPECT_EQ(size->width, GetParam().size->width);
  EXPECT_EQ(size->height, GetParam().size->height);
}

// Puts bytes right behind the two-byte start marker FF D8, ahead of the segments that follow, so
// the input must hold at least two bytes. The whole string is inserted, zero bytes included; that
// is why cases with a zero byte give their length, as a plain literal would end at the zero.
std::vector<char> withBytesAfterTheStart(std::vector<char> bytes, const std::string& inserted) {
  bytes.insert(bytes.begin() + 2, inserted.begin(), inserted.end());
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JpegHeader,
    testing::Values(
        Header{"Plain", [] { return grey({.width = 64, .height = 32}); }, platform::PictureSize{64, 32}},
        Header{"OneFillByte", [] { return grey({.width = 64, .height = 32, .fillBytes = 1}); },
               platform::PictureSize{64, 32}},
        Header{"ManyFillBytes", [] { return grey({.width = 64, .height = 32, .fillBytes = 9}); },
               platform::PictureSize{64, 32}},
        Header{"AFakeFrameBehindAFillByte", [] { return jpeg_bytes::disguised(16000, 16000); },
               platform::PictureSize{16000, 16000}},
        // The decoder passes over stray bytes between segments, and a stuffed FF 00 or a lone
        // restart marker there, with a warning.
        Header{"StrayBytes", [] { return withBytesAfterTheStart(grey({.width = 5, .height = 7}), "\x12\x34"); },
               platform::PictureSize{5, 7}},
        Header{"StuffedZero", [] { return withBytesAfterTheStart(grey({.width = 5, .height = 7}), std::string("\xFF\x00", 2)); },
               platform::PictureSize{5, 7}},
        Header{"RestartMarker", [] { return withBytesAfterTheStart(grey({.width = 5, .height = 7}), "\xFF\xD3"); },
               platform::PictureSize{5, 7}},
        // The decoder gives up on these, so they declare nothing.
        Header{"ScanBeforeTheFrame",
               [] { return withBytesAfterTheStart(grey({.width = 5, .height = 7}), std::string("\xFF\xDA\x00\x02", 4)); },
               std::nullopt},
        Header{"EndBeforeTheFrame", [] { return withBytesAfterTheStart(grey({.width = 5, .height = 7}), "\xFF\xD9"); },
               std::nullopt},
        Header{"SecondStart", [] { return withBytesAfterTheStart(grey({.width = 5, .height = 7}), "\xFF\xD8"); },
               std::nullopt},
        Header{"CutInTheFrameHeader",
               [] {
                 auto bytes = grey({.width = 5, .height = 7, .fillBytes = 1});
                 // Eight bytes cannot hold a size: the start marker takes 2, the frame marker 2,
                 // its length 2 and the precision 1, and height and width need 4 more, 11 in all
                 // before counting the fill byte.
                 bytes.resize(8);
                 return bytes;
               },
               std::nullopt},
        Header{"OnlyFillBytes", [] { return std::vector<char>{'\xFF', '\xD8', '\xFF', '\xFF', '\xFF'}; }, std::nullopt},
        Header{"ZeroWidth", [] { return grey({.width = 0, .height = 7}); }, std::nullopt}),
    [](const testing::TestParamInfo<Header>& header) { return std::string(header.param.name); });

}  // namespace
