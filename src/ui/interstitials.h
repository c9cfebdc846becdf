#pragma once
// The game's requests for an interstitial ad, spaced out.

#include <functional>

namespace bf::Interstitials {

/// Whether one may be asked for now: none started less than the facade's DelayShowFull
/// seconds of game time ago (LastTimeShowFull), so a player who pauses often, or plays short
/// battles, is not shown one each time.
bool Due();
/// While held none is due: a battle the game shows by itself (the demo, a replay a person
/// pauses) is no place for the card, and in a replay a card the recording never had would
/// move the spacing its own pauses read.
void Hold(bool held);
/// Asks the ads facade for an interstitial with an empty completion action, if one is due.
void Request();
/// The same with `then` as its completion action: it runs when the ad closes, or at once when
/// none is due or none can be shown.
void Request(const std::function<void()>& then);

}  // namespace bf::Interstitials
