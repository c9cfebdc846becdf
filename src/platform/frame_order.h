#pragma once
// The order of one frame. Engine::Frame runs exactly these phases, in this order; a test pins it.
//
//  0. (before the phases) the actions asked for with Engine::BeforeNextFrame since the last
//     frame, in the order asked
//  1. Input        read what the back ends and the touch controls fed since the last frame
//  2. Time         advance game time (scaled) and unscaled time; the frame time is clamped
//  3. Physics      each due 0.02 s step of game time (none while the time scale is 0):
//                    a. every physics-step callback (OnPhysicsStep)
//                    b. the physics update: bodies move, contacts are found, and the contact
//                       handlers run (OnContactBegin / OnContactEnd). A fast step is cut into
//                       sub-steps, each one moving, finding and dispatching in turn.
//                    c. the routines that waited for one physics step
//  4. Starts       first-frame steps (OnStart) of components enabled since the last frame
//  5. Updates      per-frame steps (OnUpdate)
//  6. Routines     routines waiting on seconds, unscaled seconds, a condition or the next frame
//  7. Timers       due named timers
//  8. Tweens       tweens and delayed calls
//  9. EndOfFrame   destruction marked during the frame, a requested scene load, saving the
//                  preferences when they changed
// 10. Draw         the back end draws (outside Engine::Frame; drawing never changes state)
//
// Within a phase, components run in the order in which they were created.

namespace bf {

enum class FramePhase {
  Input,
  Time,
  Physics,
  Starts,
  Updates,
  Routines,
  Timers,
  Tweens,
  EndOfFrame
};

inline constexpr FramePhase kFrameOrder[] = {
    FramePhase::Input,  FramePhase::Time,    FramePhase::Physics,
    FramePhase::Starts, FramePhase::Updates, FramePhase::Routines,
    FramePhase::Timers, FramePhase::Tweens,  FramePhase::EndOfFrame,
};

}  // namespace bf
