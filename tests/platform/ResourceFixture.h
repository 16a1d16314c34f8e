#pragma once

#include <filesystem>
#include <string>

#include "tests/platform/SceneFixture.h"
#include "tests/platform/TempFolder.h"

struct ResourceFolder {
  TempFolder folder;
};

// A running scene whose resource root is a fresh folder the test fills.
class ResourceFixture : public ResourceFolder, public SceneFixture {
 protected:
  ResourceFixture() : SceneFixture({320, 480}, folder.path().string()) {}
  std::filesystem::path file(const std::string& name) const { return folder.path() / name; }
};
