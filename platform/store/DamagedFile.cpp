#include "platform/store/DamagedFile.h"

#include <array>
#include <ctime>
#include <string>

namespace platform {

namespace {

constexpr std::array<const char*, 2> COMPANION_SUFFIXES = {"-wal", "-shm"};

std::string timestampNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
  return text.data();
}

std::filesystem::path unusedName(const std::filesystem::path& file) {
  const std::string base = file.string() + ".damaged-" + timestampNow();
  std::filesystem::path candidate = base;
  for (int attempt = 2; std::filesystem::exists(candidate); ++attempt) {
    candidate = base + "-" + std::to_string(attempt);
  }
  return candidate;
}

}  // namespace

std::optional<std::filesystem::path> moveDamagedAside(const std::filesystem::path& file) {
  const std::filesystem::path target = unusedName(file);
  std::error_code error;
  std::filesystem::rename(file, target, error);
  if (error) return std::nullopt;
  // A stale WAL beside a fresh file would be replayed into it, so the
  // companions go too; missing ones are fine.
  for (const char* suffix : COMPANION_SUFFIXES) {
    std::filesystem::rename(file.string() + suffix, target.string() + suffix, error);
  }
  return target;
}

}  // namespace platform
