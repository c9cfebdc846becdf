#pragma once
// The platform around the game: the per-user data folder, opening web addresses, the clipboard.

#include <string>

namespace bf {

class Application;

/// The data folder: `option` (from --data-dir) when set, else BRICKFIRE_DATA_DIR, else SDL's
/// per-user folder (~/.local/share/brickfire on Linux, /libsdl/brickfire in the browser). Created
/// when missing. Empty (logged) when none can be made.
std::string ResolveDataDir(const std::string& option);
/// Opens addresses through SDL_OpenURL (the application checks them before).
void InstallSdlUrlOpener(Application& app);
/// The system clipboard through SDL (a window must be open for it to reach the desktop's).
void InstallSdlClipboard(Application& app);

}  // namespace bf
