#pragma once
// The game's requests for an interstitial ad, spaced out.

#include <functional>

namespace bf::Interstitials {

/// Whether one may be asked for now: none started less than the facade's DelayShowFull
/// seconds of game time ago (LastTimeShowFull), so a player who pauses often, or plays short
/// battles, is not shown one each time.
bool Due();
/// Asks the ads facade for an interstitial with an empty completion action, if one is due.
void Request();
/// The same with `then` as its completion action: it runs when the ad closes, or at once when
/// none is due or none can be shown.
void Request(const std::function<void()>& then);

}  // namespace bf::Interstitials
