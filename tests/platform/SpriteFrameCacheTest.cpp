/*
 * Follows pictures from files on disk to frames and sprites. The tests write images and property
 * lists into the fixture's folder, load them by bare name through the cache or Sprite, and then
 * look at the frames, the sprite's size or the app's log. Bad input is expected to end in false or
 * a null pointer plus a log line naming the culprit, and one bad frame does not cost a sheet its
 * good ones. Files have to be written before the call that loads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "platform/core/Resources.h"
#include "platform/core/SpriteFrameCache.h"
#include "tests/platform/SheetFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::Rect;
using platform::Size;
using platform::SpriteFrame;
using platform::Vec2;

class SpriteFrameCacheTest : public SheetFixture {
 protected:
  // The fixture is built anew for each test, so the cache starts without frames left by another
  // test.
  platform::SpriteFrameCache& cache() { return app.stage().spriteFrames(); }
};

class SheetFormat : public SpriteFrameCacheTest, public testing::WithParamInterface<int> {};

TEST_P(SheetFormat, ReadsRectOffsetRotationAndSourceSizeOfEveryFrame) {
  ASSERT_TRUE(loadSampleSheet(GetParam()));

  const SpriteFrame* trim = cache().spriteFrameByName("trim.png");
  ASSERT_NE(trim, nullptr);
  EXPECT_EQ(trim->rectInTexture, (Rect{{0, 20}, {20, 10}}));
  EXPECT_FALSE(trim->rotated);
  EXPECT_EQ(trim->offset, (Vec2{1, -2}));
  EXPECT_EQ(trim->originalSize, (Size{24, 14}));
  ASSERT_NE(trim->texture, nullptr);
  // 64 is the width of sheet.png, so the picture was really read and not just named.
  EXPECT_EQ(trim->texture->pixelWidth(), 64);

  const SpriteFrame* turned = cache().spriteFrameByName("turned.png");
  ASSERT_NE(turned, nullptr);
  EXPECT_TRUE(turned->rotated);
  EXPECT_EQ(turned->rectInTexture, (Rect{{32, 0}, {20, 10}}));
  // The rect keeps the size as shown, 20 x 10, while the area has the sides swapped: the frame
  // takes x 32 to 42 and y 0 to 20 in the sheet.
  EXPECT_EQ(turned->areaInTexture(), (Rect{{32, 0}, {10, 20}}));
  EXPECT_EQ(turned->texture, trim->texture);  // one texture per sheet

  EXPECT_EQ(cache().frameNames().size(), sampleFrames().size());
  EXPECT_EQ(cache().spriteFrameByName("nothing.png"), nullptr);
}

// The same expectations run for both property-list formats, so a frame must come out alike
// whichever one it was written in.
INSTANTIATE_TEST_SUITE_P(Formats, SheetFormat, testing::Values(2, 3), [](const testing::TestParamInfo<int>& testCase) {
  return "Format" + std::to_string(testCase.param);
});

// Sheets that cannot be used: loading fails with a log line naming what is wrong.
struct BrokenSheet {
  const char* name;
  std::function<void(const std::filesystem::path& sheet)> write;
  const char* logged;
};
void PrintTo(const BrokenSheet& each, std::ostream* out) { *out << each.name; }

class BrokenSheetTest : public SpriteFrameCacheTest, public testing::WithParamInterface<BrokenSheet> {};

TEST_P(BrokenSheetTest, FailsWithALogLine) {
  // The row's name is also its file name, so the log check below can only be met by a line about
  // this very sheet.
  const std::string sheet = std::string(GetParam().name) + ".plist";
  GetParam().write(file(sheet));

  EXPECT_FALSE(cache().addSpriteFramesWithFile(sheet));
  EXPECT_TRUE(app.logged(sheet)) << "no log line names " << sheet;
  EXPECT_TRUE(app.logged(GetParam().logged));
  // Nothing may be left half loaded, even in the rows whose property list is sound and only the
  // picture fails.
  EXPECT_TRUE(cache().frameNames().empty());
}

// The unnamed stream closes at the end of the statement, so the text is on disk before anything
// reads it.
void writeText(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

INSTANTIATE_TEST_SUITE_P(
    Sheets, BrokenSheetTest,
    testing::Values(BrokenSheet{"missing", [](const std::filesystem::path&) {}, "not found"},
                    BrokenSheet{"garbage",
                                [](const std::filesystem::path& sheet) {
                                  writeText(sheet, "this is no property list <<<");
                                },
                                "damaged"},
                    BrokenSheet{"cut",
                                [](const std::filesystem::path& sheet) {
                                  picture_files::writeSheet(sheet, 2, "sheet.png", sampleFrames());
                                  // Keeps just the first 300 bytes: the list begins properly but
                                  // has no end.
                                  std::filesystem::resize_file(sheet, 300);
                                },
                                "damaged"},
                    BrokenSheet{"noimage",
                                [](const std::filesystem::path& sheet) {
                                  // The list is well formed, but the picture it names is never
                                  // written, so the log must name the picture and not only the
                                  // sheet.
                                  picture_files::writeSheet(sheet, 2, "absent.png", sampleFrames());
                                },
                                "absent.png"},
                    BrokenSheet{"badimage",
                                [](const std::filesystem::path& sheet) {
                                  // This picture exists but cannot be decoded, which is a
                                  // different failure from not finding it.
                                  writeText(sheet.parent_path() / "badimage.png", "not a picture");
                                  picture_files::writeSheet(sheet, 2, "badimage.png", sampleFrames());
                                },
                                "badimage.png"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// On a 64 x 64 sheet, 56 + 8 = 64 just touches the edge and is accepted, while 60 + 10 = 70 is
// outside. The turned frame would fit as shown, 50 + 10 = 60, but stored it reaches 50 + 20 = 70.
TEST_F(SpriteFrameCacheTest, FramesOutsideTheTextureAreSkippedWithALogLine) {
  picture_files::writePng(file("sheet.png"), 64, 64);
  picture_files::writeSheet(file("edge.plist"), 2, "sheet.png",
                            {{"fits.png", "{{56,56},{8,8}}", false, "{0,0}", "{8,8}"},
                             {"beyond.png", "{{60,60},{10,10}}", false, "{0,0}", "{10,10}"},
                             // 20 x 10 turned takes 10 x 20, which pokes out of the bottom
                             {"turned_beyond.png", "{{0,50},{20,10}}", true, "{0,0}", "{20,10}"}});

  // Still a success, as one usable frame remains; the skipped ones show only in the log.
  EXPECT_TRUE(cache().addSpriteFramesWithFile("edge.plist"));
  EXPECT_NE(cache().spriteFrameByName("fits.png"), nullptr);
  EXPECT_EQ(cache().spriteFrameByName("beyond.png"), nullptr);
  EXPECT_EQ(cache().spriteFrameByName("turned_beyond.png"), nullptr);
  EXPECT_TRUE(app.logged("edge.plist"));
  EXPECT_TRUE(app.logged("2 damaged frames skipped"));
}

// ----- Resource folders -----

TEST_F(SpriteFrameCacheTest, FirstSearchPathThatHasTheFileWins) {
  picture_files::writePng(file("hd/pic.png"), 40, 40);
  picture_files::writePng(file("sd/pic.png"), 20, 20);
  picture_files::writePng(file("sd/only_sd.png"), 20, 20);
  picture_files::writePng(file("root.png"), 8, 8);
  platform::Resources& resources = app.stage().resources();

  resources.setSearchPaths({"hd", "sd"});
  EXPECT_EQ(resources.fullPathFor("pic.png"), file("hd/pic.png").string());
  EXPECT_EQ(resources.fullPathFor("only_sd.png"), file("sd/only_sd.png").string());
  // In neither search path, so it is found in the resource root itself.
  EXPECT_EQ(resources.fullPathFor("root.png"), file("root.png").string());
  EXPECT_EQ(resources.fullPathFor("none.png"), std::nullopt);

  // Replaces the earlier list. pic.png was already looked up under the old order, and that answer
  // must not be kept.
  resources.setSearchPaths({"sd", "hd"});
  EXPECT_EQ(resources.fullPathFor("pic.png"), file("sd/pic.png").string());
  auto sprite = platform::Sprite::create("pic.png");
  ASSERT_NE(sprite, nullptr);
  // The sd picture is 20 x 20 and the hd one 40 x 40, so the size tells which file the sprite was
  // made from.
  EXPECT_EQ(sprite->contentSize(), (Size{20, 20}));
}

TEST_F(SpriteFrameCacheTest, MissingImageFileGivesNoSpriteAndALogLine) {
  EXPECT_EQ(platform::Sprite::create("absent.png"), nullptr);
  EXPECT_TRUE(app.logged("absent.png"));
  EXPECT_EQ(platform::Sprite::createWithSpriteFrameName("absent_frame.png"), nullptr);
  EXPECT_TRUE(app.logged("absent_frame.png"));
}

// Balls and rows ask for their pictures again and again: a missing one must not flood the log.
TEST_F(SpriteFrameCacheTest, APictureAskedForAgainIsLoggedOnlyTheFirstTime) {
  writeText(file("garbage.png"), "not a picture");
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(platform::Sprite::create("absent.png"), nullptr);
    EXPECT_EQ(platform::Sprite::create("garbage.png"), nullptr);
    EXPECT_EQ(platform::Sprite::createWithSpriteFrameName("absent_frame.png"), nullptr);
  }
  const std::vector<std::string> logged = app.logLines();
  for (const char* name : {"absent.png", "garbage.png", "absent_frame.png"}) {
    // Counts the lines containing each name. "absent.png" is not a part of "absent_frame.png", so
    // the counts do not mix.
    const auto lines = std::count_if(logged.begin(), logged.end(),
                                     [name](const std::string& line) { return line.find(name) != std::string::npos; });
    EXPECT_EQ(lines, 1) << name;
  }
}

}  // namespace
