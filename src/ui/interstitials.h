#pragma once
// The game's requests for an interstitial ad, spaced out.

namespace bf::Interstitials {

/// Asks the ads facade for an interstitial with an empty completion action, unless one
/// started less than its DelayShowFull seconds of game time ago (LastTimeShowFull): a battle's
/// end asks from the score board and from its popup, and a player who pauses often is not
/// shown one each time.
void Request();

}  // namespace bf::Interstitials
