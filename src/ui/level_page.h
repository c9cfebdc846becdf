#pragma once
// The stage-selection page, where the app opens.

#include <string>

#include "ui/page_base.h"

namespace bf {

class UiText;

/// The back key closes a menu page over it, else quits the app, but only while this page is
/// shown (its per-frame step runs only then). CONTINUE starts the first stage not cleared
/// from the last one played on; a label counts the stages cleared.
class LevelPage : public PageBase {
 public:
  /// Stage buttons on one page of the strip.
  int StagesPerPage = 20;
  /// "N / 100 CLEARED"; may be null.
  UiText* TxtCleared = nullptr;
  /// A one-line notice over the stages; it comes and goes with its plate (its parent, unless
  /// that is the page). May be null.
  UiText* Notice = nullptr;
  /// How long a notice stays, in real seconds.
  static constexpr float kNoticeSeconds = 4;

  /// Shows the count cleared and opens on the page of the stage last played
  /// (GameData::State()).
  void OnActivate() override;
  void OnUpdate() override;
  void ShowCleared();
  /// Shows `text` as the notice for kNoticeSeconds.
  void Tell(std::string text);
  void OnContinueClick();
  /// The quit button (desktop only).
  void OnQuitClick();

 private:
  // The back press that led here from a popup must not also quit.
  Object& NoticeBox() const;
  long openedFrame_ = -1;
  float noticeLeft_ = 0;
};

}  // namespace bf
