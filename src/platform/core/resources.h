#pragma once
// Text resources by path from the assets folder.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace bf {

/// The assets folder: BRICKFIRE_ASSETS_DIR if set, else "assets" or "share/brickfire/assets"
/// beside the running binary or up to two folders above it ("/assets" in the browser).
const std::string& AssetsDir();
/// Points the game at another assets folder (tests, tools).
void SetAssetsDir(std::string dir);

/// Full path of a file under the assets folder, or nullopt (logged) when `relative` is absolute
/// or climbs out with "..": nothing from outside may pick a path elsewhere.
std::optional<std::string> AssetPath(std::string_view relative);

/// Reads the text at `path` under the assets folder; without an extension, "path.json" and then
/// "path.txt" are tried. Files above `maxBytes` are refused. Failures log one line, return nullopt.
std::optional<std::string> LoadTextResource(std::string_view path,
                                            std::size_t maxBytes = std::size_t{1} << 20);

/// Reads a whole file (any path) up to maxBytes; nullopt and `error` filled on failure.
std::optional<std::string> ReadFileText(const std::string& path, std::size_t maxBytes,
                                        std::string* error);

}  // namespace bf
