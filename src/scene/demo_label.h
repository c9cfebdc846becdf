#pragma once
// The "DEMO" sign over a battle the computer player plays on the level page's behalf.

namespace bf {

class Object;
class Scene;

/// A canvas above the HUD and below the popups with `text` ("DEMO", "REPLAY") across the top
/// of the field. Destroy the returned object to take it away.
Object& BuildDemoLabel(Scene& scene, const char* text = "DEMO");

}  // namespace bf
