#pragma once
// The indexed sound effects: the place in the sound controller's clip list of each.

namespace bf {

enum class SoundEffect {
  Fire,        ///< the player fires
  BombKill,    ///< an enemy blown up by the bomb power-up
  Explosion,   ///< a tank or the castle blows up
  ArmourHit,   ///< a shell glances off an armoured tank
  BrickHit,    ///< a shell breaks brick
  SteelHit,    ///< a shell rings off steel
  EngineIdle,  ///< a standing tank's engine
  EngineMove,  ///< a moving tank's engine
  Pause,       ///< the battle pauses
  Tick,        ///< the score board counts
  Confirm,     ///< a confirming button
  Count,       ///< how many there are, not an effect
};

constexpr int kSoundEffectCount = static_cast<int>(SoundEffect::Count);

}  // namespace bf
