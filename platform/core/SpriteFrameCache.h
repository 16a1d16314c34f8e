#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/SpriteFrame.h"
#include "platform/services/ReportedNames.h"

namespace platform {

class Resources;
class TextureCache;

// The frames of every loaded sprite sheet, by frame name. Sheets are XML
// property lists (formats 2 and 3) beside their texture image.
class SpriteFrameCache {
 public:
  SpriteFrameCache(const Resources& resources, TextureCache& textures) : resources_(resources), textures_(textures) {}

  // Loads every frame of a sheet file; false (with a log line naming the file) when it is missing or damaged.
  bool addSpriteFramesWithFile(const std::string& sheetName);
  // The frame of that name, or null when no loaded sheet has it (logged the first time a name is asked for).
  const SpriteFrame* spriteFrameByName(const std::string& frameName) const;
  // Names of all loaded frames, in no particular order.
  std::vector<std::string> frameNames() const;

 private:
  const Resources& resources_;
  TextureCache& textures_;
  std::unordered_map<std::string, std::shared_ptr<const SpriteFrame>> frames_;
  mutable ReportedNames reportedMissing_;
};

}  // namespace platform
