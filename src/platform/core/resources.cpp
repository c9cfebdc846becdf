/*
 * Finds the assets folder and reads text files from it. The folder is worked out on first use and
 * kept in one string that SetAssetsDir can replace. LoadTextResource has AssetPath check and join
 * the path, then tries candidate names and hands the first regular file to ReadFileText, which
 * enforces the size limit.
 */
#include "platform/core/resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"

namespace bf {
namespace {

// Beside the binary or up to two folders above it: "assets" (a build folder links it there)
// or "share/brickfire/assets" (an installed prefix).
std::string FindAssetsBesideBinary() {
#ifdef __EMSCRIPTEN__
  return "/assets";
#else
  std::error_code error;
  std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", error);
  // Without the link, the folder is taken relative to the working directory.
  if (error) return "assets";
  dir = dir.parent_path();
  // For /opt/game/bin/app this looks in /opt/game/bin, /opt/game and /opt.
  for (int up = 0; up < 3 && !dir.empty(); ++up, dir = dir.parent_path()) {
    for (const char* inside : {"assets", "share/brickfire/assets"}) {
      const std::filesystem::path candidate = dir / inside;
      // The Maps subfolder must exist too, so an unrelated folder named "assets" is passed over.
      if (std::filesystem::is_directory(candidate / "Maps", error)) return candidate.string();
    }
    if (dir == dir.root_path()) break;
  }
  return "assets";
#endif
}

std::string& AssetsDirStorage() {
  static std::string dir = [] {
    const char* env = std::getenv("BRICKFIRE_ASSETS_DIR");
    // A variable that is set but empty counts as unset.
    return env && *env ? std::string(env) : FindAssetsBesideBinary();
  }();
  return dir;
}

bool IsSafeRelative(std::string_view relative) {
  if (relative.empty() || relative.front() == '/' || relative.front() == '\\') return false;
  std::filesystem::path p{std::string(relative)};
  // Whole parts are compared: "a..b" passes, while "a/../b" is refused although it would stay
  // inside.
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  // A NUL would end the path early once it is handed to open() as a C string.
  return relative.find('\0') == std::string_view::npos;
}

}  // namespace

const std::string& AssetsDir() {
  return AssetsDirStorage();
}

void SetAssetsDir(std::string dir) {
  AssetsDirStorage() = std::move(dir);
}

std::optional<std::string> AssetPath(std::string_view relative) {
  if (!IsSafeRelative(relative)) {
    LogWarning("resources", "refused asset path \"" + std::string(relative) +
                                "\": it must be relative and stay inside the assets folder");
    return std::nullopt;
  }
  return AssetsDir() + "/" + std::string(relative);
}

std::optional<std::string> ReadFileText(const std::string& path, std::size_t maxBytes,
                                        std::string* error) {
  // Non-blocking, so that opening a FIFO cannot hang; only regular files are read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = "cannot open the file";
    return std::nullopt;
  }
  struct stat info {};
  // Asks the open descriptor, not the path, so the check and the read concern the same file.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    if (error) *error = "not a regular file";
    return std::nullopt;
  }
  // On success the stream owns the descriptor, and fclose closes both.
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    ::close(fd);
    if (error) *error = "cannot open the file";
    return std::nullopt;
  }
  std::string text;
  char buffer[16384];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    // Tested before appending, so `text` never outgrows the limit; a file of exactly maxBytes
    // still passes.
    if (text.size() + n > maxBytes) {
      std::fclose(f);
      if (error) *error = "the file is larger than " + std::to_string(maxBytes) + " bytes";
      return std::nullopt;
    }
    text.append(buffer, n);
  }
  // fread returns 0 at the end and on an error alike; only the stream can tell them apart, so ask
  // before closing it.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    if (error) *error = "read error";
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> LoadTextResource(std::string_view path, std::size_t maxBytes) {
  auto base = AssetPath(path);
  if (!base) return std::nullopt;
  const bool hasExtension = std::filesystem::path(*base).has_extension();
  const std::string candidates[] = {*base, *base + ".json", *base + ".txt"};
  for (const std::string& candidate : candidates) {
    if (candidate == *base && !hasExtension) continue;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(candidate, ec)) continue;
    std::string error;
    auto text = ReadFileText(candidate, maxBytes, &error);
    if (!text) LogWarning("resources", std::string(path) + ": " + error);
    // The first file found decides: if "path.json" exists but cannot be read, "path.txt" is not
    // tried.
    return text;
  }
  LogWarning("resources", std::string(path) + ": no such resource in the assets folder");
  return std::nullopt;
}

}  // namespace bf
