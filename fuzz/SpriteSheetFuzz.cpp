// The sheet-file loader: any property list beside a 64 x 64 picture loads
// its frames or is refused, and every frame it keeps lies inside the picture.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "platform/core/Resources.h"
#include "platform/core/SpriteFrameCache.h"
#include "platform/core/TextureCache.h"
#include "platform/services/Log.h"
#include "platform/testing/HeaderOnlyTextureLoader.h"
#include "tests/platform/PictureFiles.h"

namespace {

// A folder of this process's own, holding sheet.png once and each input as sheet.plist.
const std::filesystem::path& sheetFolder() {
  static const std::filesystem::path folder = [] {
    platform::setLogSink([](const std::string&) {});
    auto path = std::filesystem::temp_directory_path() / ("glacimo-sheet-fuzz-" + std::to_string(getpid()));
    picture_files::writePng(path / "sheet.png", 64, 64);
    return path;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& folder = sheetFolder();
  static const bool removedAtExit = (std::atexit([] {
                                       std::error_code ignored;
                                       std::filesystem::remove_all(sheetFolder(), ignored);
                                     }),
                                     true);
  (void)removedAtExit;
  std::ofstream(folder / "sheet.plist", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                               static_cast<std::streamsize>(size));
  platform::Resources resources;
  resources.setRoot(folder.string());
  platform::HeaderOnlyTextureLoader loader;
  platform::TextureCache textures(resources, loader);
  platform::SpriteFrameCache frames(resources, textures);
  frames.addSpriteFramesWithFile("sheet.plist");
  for (const std::string& name : frames.frameNames()) {
    const platform::SpriteFrame* frame = frames.spriteFrameByName(name);
    if (!frame || frame->areaInTexture().maxX() > 64.5f || frame->areaInTexture().maxY() > 64.5f) std::abort();
  }
  return 0;
}
