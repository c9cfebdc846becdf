#pragma once
// The menu's own pages over the level page (settings, how to play, records) and the level
// page's menu row and foot that open them.

namespace bf {

class Object;
class Scene;
class UiManager;

/// Builds the three pages (hidden) and hands them to `ui`; adds the HELP, SETTINGS, RECORDS
/// (and on the desktop QUIT) buttons, CONTINUE and the cleared count to the level page's
/// canvas `levelCanvas`.
void BuildMenuPages(Scene& scene, UiManager& ui, Object& levelCanvas);

}  // namespace bf
