#pragma once
// The player's tank, the shell, the two explosions, the floating score and the sound
// controller, as the battle scene places and pools them.

namespace bf {

class Object;
class Scene;
struct ObjectTemplate;

/// The player's tank at the origin: a 4-cell footprint (0.48), the turning "Body" with the
/// "Tank1-<level>" states, the "Protect" shield, the body sensor and its own "Player" shape.
Object& BuildPlayerTank(Scene& scene);
/// The shell; the shooter tags it and sets its speed.
const ObjectTemplate& BulletTemplate();
/// The small explosion where a shell bursts.
const ObjectTemplate& BuzzEffectTemplate();
/// The big explosion of a destroyed tank.
const ObjectTemplate& BuzzEffect2Template();
/// The floating score label.
const ObjectTemplate& ScoreTemplate();
/// Voices the game's sound controller has ready before the first battle: a melee's explosions
/// and shots overlap more than a dozen deep, and a voice added mid-battle allocates.
inline constexpr int kReadyVoices = 16;
/// The sound controller with its clips, the start tune and `voices` idle voices.
Object& BuildSoundController(Scene& scene, int voices = kReadyVoices);

}  // namespace bf
