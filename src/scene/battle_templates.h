#pragma once
// Templates of the battle scene's own objects.

namespace bf {

struct ObjectTemplate;

/// A map cell: Block, a sprite renderer and a box shape of 0.24 x 0.24 at (0.06, -0.06), the
/// square whose top-left cell holds it (what the castle's stones use).
const ObjectTemplate& BlockTemplate();
/// The spawn flash where a tank enters the field.
const ObjectTemplate& InitTankTemplate();

}  // namespace bf
