/*
 * Connects the game to the system through SDL: a folder for its data, opening web addresses, and
 * the clipboard. A folder or address that fails is logged and comes back as an empty path or
 * false, so the game can carry on.
 */
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/application.h"
#include "platform/core/log.h"

namespace bf {

std::string ResolveDataDir(const std::string& option) {
  std::string dir = option;
  if (dir.empty()) {
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv("BRICKFIRE_DATA_DIR"); env && *env) dir = env;
  }
  if (dir.empty()) {
    char* pref = SDL_GetPrefPath("", "brickfire");
    if (!pref) {
      LogWarning("data", std::string("no per-user data folder: ") + SDL_GetError() +
                             "; preferences stay in memory (use --data-dir)");
      return {};
    }
    dir = pref;
    SDL_free(pref);
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  // The error_code overloads report failure as a value. An existing folder is no error, and the
  // second check rejects a path that is not a folder.
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error || !std::filesystem::is_directory(dir, error)) {
    LogWarning("data", dir + ": cannot use it as the data folder; preferences stay in memory");
    return {};
  }
  return dir;
}

void InstallSdlUrlOpener(Application& app) {
  app.SetUrlOpener([](const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    LogWarning("app", "cannot open " + url + ": " + SDL_GetError());
    return false;
  });
}

void InstallSdlClipboard(Application& app) {
  app.SetClipboard(
      [](const std::string& text) {
        if (SDL_SetClipboardText(text.c_str()) != 0)
          LogWarning("app", std::string("cannot set the clipboard: ") + SDL_GetError());
      },
      [] {
        char* text = SDL_GetClipboardText();
        std::string copy = text ? text : "";
        // SDL hands over the text, so it is freed once copied.
        SDL_free(text);
        return copy;
      });
}

}  // namespace bf
