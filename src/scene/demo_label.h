#pragma once
// The "DEMO" sign over a battle the computer player plays on the level page's behalf.

namespace bf {

class Object;
class Scene;

/// A canvas above the HUD and below the popups with "DEMO" across the top of the field.
/// Destroy the returned object to take it away.
Object& BuildDemoLabel(Scene& scene);

}  // namespace bf
