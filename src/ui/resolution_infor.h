#pragma once
// One row of the screen-fitting table.

namespace bf {

struct ResolutionInfor {
  /// Long side over short side at which the row applies exactly.
  float Aspect = 0;
  /// The camera's orthographic size there.
  float CamSize = 0;
};

}  // namespace bf
