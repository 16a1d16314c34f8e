// Checks the shipped assets against their manifest: every listed file is in
// each resource folder, every listed frame loads from its sheet through the
// sprite-frame cache, lies inside the sheet's image and has the same size in
// points in every folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Resources.h"
#include "platform/core/SpriteFrameCache.h"
#include "platform/core/TextureCache.h"
#include "platform/testing/HeaderOnlyTextureLoader.h"

namespace {

struct Folder {
  const char* name;
  float pixelsPerPoint;
};

// A picture 30 points wide is 120 pixels wide in xhd, 80 in hd and 30 in sd. The first entry is
// the reference the size checks compare with, and the folder the rotation checks use.
constexpr Folder kFolders[] = {{"xhd", 4.0f}, {"hd", 8.0f / 3.0f}, {"sd", 1.0f}};
// Reduced folders round each picture to whole pixels: up to half a pixel of sd.
constexpr float kPointTolerance = 0.75f;

struct Manifest {
  std::vector<std::string> files;
  std::map<std::string, std::vector<std::string>> framesBySheet;
};

std::string assetsRoot() { return std::string(GLACIMO_SOURCE_DIR) + "/assets"; }

// A line starts with its kind: file is followed by one name, frame by a sheet and then a frame
// name. An unknown kind is reported and reading goes on. A manifest that cannot be opened gives
// empty lists, which the two tests of the expected names report.
Manifest readManifest() {
  Manifest manifest;
  std::ifstream in(assetsRoot() + "/manifest.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string kind, first, second;
    words >> kind >> first >> second;
    if (kind == "file") {
      manifest.files.push_back(first);
    } else if (kind == "frame") {
      manifest.framesBySheet[first].push_back(second);
    } else {
      ADD_FAILURE() << "unknown manifest line: " << line;
    }
  }
  return manifest;
}

// The loaders of one resource folder, with one sheet loaded.
struct SheetInFolder {
  platform::Resources resources;
  platform::HeaderOnlyTextureLoader loader;
  // The caches are pointers because they are built in the constructor's body, once the root and
  // search path are set. Members are destroyed in reverse order, so the frames go before the
  // textures, and both before the resources and loader they were built with.
  std::unique_ptr<platform::TextureCache> textures;
  std::unique_ptr<platform::SpriteFrameCache> frames;
  bool loaded = false;

  SheetInFolder(const Folder& folder, const std::string& sheet) {
    resources.setRoot(assetsRoot());
    // With one search path, a file absent from this folder cannot be found in another one instead.
    resources.setSearchPaths({folder.name});
    textures = std::make_unique<platform::TextureCache>(resources, loader);
    frames = std::make_unique<platform::SpriteFrameCache>(resources, *textures);
    // The result is kept for the test to check, as a fatal gtest assertion cannot be used in a
    // constructor.
    loaded = frames->addSpriteFramesWithFile(sheet);
  }
};

// Fills a number into a printf pattern: tool_item_%02d.png with 7 gives tool_item_07.png. The
// result is cut at 63 characters, which the patterns here stay well under.
std::string numbered(const char* format, int n) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, n);
  return buffer;
}

class AssetManifestTest : public ::testing::Test {
 protected:
  // The manifest is read once and shared by the tests of this suite; TearDownTestSuite deletes it
  // after the last.
  static void SetUpTestSuite() { manifest_ = new Manifest(readManifest()); }
  static void TearDownTestSuite() {
    delete manifest_;
    manifest_ = nullptr;
  }

  static bool listsFrame(const std::string& name) {
    for (const auto& [sheet, names] : manifest_->framesBySheet) {
      for (const auto& frame : names) {
        if (frame == name) return true;
      }
    }
    return false;
  }
  static bool listsFile(const std::string& name) {
    for (const auto& file : manifest_->files) {
      if (file == name) return true;
    }
    return false;
  }

  static Manifest* manifest_;
};

Manifest* AssetManifestTest::manifest_ = nullptr;

TEST_F(AssetManifestTest, ListsTheThreeSheetsAndTheirFrames) {
  for (const char* sheet : {"background.plist", "foreground.plist", "sprites.plist"}) {
    EXPECT_TRUE(listsFile(sheet)) << sheet;
    // Indexing a map adds an empty list for an absent sheet, so a sheet without frame lines fails
    // here too.
    EXPECT_FALSE(manifest_->framesBySheet[sheet].empty()) << sheet;
  }
}

TEST_F(AssetManifestTest, ListsEveryNumberedPictureAndSound) {
  std::vector<std::string> expectedFrames;
  for (int i = 1; i <= 14; ++i) expectedFrames.push_back(numbered("level_closet_%d.png", i));
  for (int i = 101; i <= 148; ++i) expectedFrames.push_back(numbered("level_closet_%d.png", i));
  // The numbers 15 to 100 and 149 to 151 are not asked for, so the list is built in three ranges.
  for (int i = 152; i <= 154; ++i) expectedFrames.push_back(numbered("level_closet_%d.png", i));
  for (int i = 1; i <= 48; ++i) expectedFrames.push_back(numbered("tool_item_%02d.png", i));
  for (int i = 0; i <= 6; ++i) expectedFrames.push_back(numbered("img_ball_%d.png", i));
  for (int i = 1; i <= 4; ++i) expectedFrames.push_back(numbered("anim_mach_%02d.png", i));
  for (int i = 1; i <= 4; ++i) expectedFrames.push_back(numbered("anim_chimney_%02d.png", i));
  for (int i = 1; i <= 3; ++i) expectedFrames.push_back(numbered("anim_water_%02d.png", i));
  for (int i = 1; i <= 5; ++i) expectedFrames.push_back(numbered("icon_fixing_%d.png", i));
  for (int i = 0; i <= 1; ++i) expectedFrames.push_back(numbered("gift_lock_%d.png", i));
  for (const auto& name : expectedFrames) EXPECT_TRUE(listsFrame(name)) << name;

  // The tutorial pages are separate image files, so they are looked up among the files and not the
  // frames.
  for (int i = 1; i <= 8; ++i) EXPECT_TRUE(listsFile(numbered("tut_page_%d.png", i)));
  for (const char* sound : {"background", "broken_mach_1", "broken_mach_2", "broken_mach_3", "broken_mach_4",
                            "buy_fail", "buy_success", "icecream_produce", "menu_change", "new_level"}) {
    EXPECT_TRUE(listsFile(std::string("Audio/") + sound + ".wav")) << sound;
  }
}

TEST_F(AssetManifestTest, EveryFileIsInEveryFolder) {
  for (const auto& folder : kFolders) {
    platform::Resources resources;
    resources.setRoot(assetsRoot());
    resources.setSearchPaths({folder.name});
    for (const auto& file : manifest_->files) {
      const auto bytes = resources.readBytes(file);
      // A missing file ends the test, since its bytes could not be examined; an empty one is noted
      // and the loop goes on.
      ASSERT_TRUE(bytes.has_value()) << folder.name << "/" << file;
      EXPECT_FALSE(bytes->empty()) << folder.name << "/" << file;
    }
  }
}

TEST_F(AssetManifestTest, ImageFilesHaveTheSamePointSizeInEveryFolder) {
  for (const auto& file : manifest_->files) {
    // The length is tested first: for a name under four characters size() - 4 would wrap around to
    // a huge position and substr would throw.
    if (file.size() < 4 || file.substr(file.size() - 4) != ".png") continue;
    std::vector<platform::Size> points;
    for (const auto& folder : kFolders) {
      platform::Resources resources;
      resources.setRoot(assetsRoot());
      resources.setSearchPaths({folder.name});
      platform::HeaderOnlyTextureLoader loader;
      platform::TextureCache textures(resources, loader);
      const auto texture = textures.textureForFile(file);
      ASSERT_NE(texture, nullptr) << folder.name << "/" << file;
      ASSERT_GT(texture->pixelWidth(), 0) << file;
      ASSERT_GT(texture->pixelHeight(), 0) << file;
      points.push_back({texture->pixelWidth() / folder.pixelsPerPoint, texture->pixelHeight() / folder.pixelsPerPoint});
    }
    // Sheet images are packed per folder and need not match; every other picture must.
    if (file == "background.png" || file == "foreground.png" || file == "sprites.png") continue;
    // Each folder is compared with xhd. A picture 121 pixels wide there is 30.25 points, so an sd
    // width of 30 passes and one of 29 fails.
    for (const auto& size : points) {
      EXPECT_NEAR(size.width, points[0].width, kPointTolerance) << file;
      EXPECT_NEAR(size.height, points[0].height, kPointTolerance) << file;
    }
  }
}

TEST_F(AssetManifestTest, EveryFrameLoadsFromItsSheetInsideTheSheetImage) {
  for (const auto& [sheet, names] : manifest_->framesBySheet) {
    for (const auto& folder : kFolders) {
      SheetInFolder loaded(folder, sheet);
      ASSERT_TRUE(loaded.loaded) << folder.name << "/" << sheet;
      for (const auto& name : names) {
        const platform::SpriteFrame* frame = loaded.frames->spriteFrameByName(name);
        ASSERT_NE(frame, nullptr) << folder.name << "/" << sheet << ": " << name;
        ASSERT_NE(frame->texture, nullptr) << name;
        // The area is in pixels of the sheet image, as the frame is stored, so width and height
        // are swapped for a rotated frame.
        const platform::Rect area = frame->areaInTexture();
        EXPECT_GT(area.size.width, 0) << name;
        EXPECT_GT(area.size.height, 0) << name;
        EXPECT_GE(area.minX(), 0) << name;
        EXPECT_GE(area.minY(), 0) << name;
        EXPECT_LE(area.maxX(), frame->texture->pixelWidth()) << folder.name << ": " << name;
        EXPECT_LE(area.maxY(), frame->texture->pixelHeight()) << folder.name << ": " << name;
        // The trimmed picture fits in its original box.
        EXPECT_LE(frame->rectInTexture.size.width, frame->originalSize.width) << name;
        EXPECT_LE(frame->rectInTexture.size.height, frame->originalSize.height) << name;
      }
    }
  }
}

TEST_F(AssetManifestTest, FramesHaveTheSamePointSizeInEveryFolder) {
  for (const auto& [sheet, names] : manifest_->framesBySheet) {
    // Each folder is held by pointer, so it stays at its address while the vector grows; its
    // caches were built from its own members.
    std::vector<std::unique_ptr<SheetInFolder>> folders;
    for (const auto& folder : kFolders) folders.push_back(std::make_unique<SheetInFolder>(folder, sheet));
    for (const auto& name : names) {
      std::vector<platform::Size> points;
      for (size_t i = 0; i < folders.size(); ++i) {
        const platform::SpriteFrame* frame = folders[i]->frames->spriteFrameByName(name);
        ASSERT_NE(frame, nullptr) << kFolders[i].name << ": " << name;
        // The original size includes the border trimmed off in packing, so the check does not
        // depend on how much was cut away in each folder.
        points.push_back(frame->originalSize / kFolders[i].pixelsPerPoint);
      }
      EXPECT_GT(points[0].width, 0) << name;
      EXPECT_GT(points[0].height, 0) << name;
      for (const auto& size : points) {
        EXPECT_NEAR(size.width, points[0].width, kPointTolerance) << name;
        EXPECT_NEAR(size.height, points[0].height, kPointTolerance) << name;
      }
    }
  }
}

TEST_F(AssetManifestTest, SheetsStoreSomeFramesRotated) {
  // Tall pictures are packed turned on their side; the game must see them upright.
  int rotated = 0;
  for (const auto& [sheet, names] : manifest_->framesBySheet) {
    SheetInFolder loaded(kFolders[0], sheet);
    ASSERT_TRUE(loaded.loaded) << sheet;
    for (const auto& name : names) {
      const platform::SpriteFrame* frame = loaded.frames->spriteFrameByName(name);
      ASSERT_NE(frame, nullptr) << name;
      if (!frame->rotated) continue;
      ++rotated;
      const platform::Rect area = frame->areaInTexture();
      // The sheet area is the upright frame turned by 90 degrees: 40 x 90 pixels upright take 90 x
      // 40 in the sheet.
      EXPECT_EQ(area.size.width, frame->rectInTexture.size.height) << name;
      EXPECT_EQ(area.size.height, frame->rectInTexture.size.width) << name;
    }
  }
  // With no rotated frame the size checks above would never have run, and the test would pass
  // without showing anything.
  EXPECT_GT(rotated, 0);
}

TEST_F(AssetManifestTest, DrawerHandleIsUprightAfterLoading) {
  // The drawer handle is a tall picture stored rotated; loaded, it must be taller than wide.
  SheetInFolder loaded(kFolders[0], "foreground.plist");
  ASSERT_TRUE(loaded.loaded);
  const platform::SpriteFrame* handle = loaded.frames->spriteFrameByName("btn_drawer_nor.png");
  ASSERT_NE(handle, nullptr);
  // Both sizes are checked, the full box and the trimmed picture, since either could be left on
  // its side by the loader.
  EXPECT_GT(handle->originalSize.height, handle->originalSize.width);
  EXPECT_GT(handle->rectInTexture.size.height, handle->rectInTexture.size.width);
}

}  // namespace
