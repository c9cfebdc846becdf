#pragma once
// "YOUR STAGES": the player's own stages with thumbnails and best scores, played, edited,
// made new or brought in from a pasted code.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "battle/manual_singleton.h"
#include "battle/map_file.h"
#include "battle/stage_shelf.h"

namespace bf {

class BuildPage;
class Object;
class UiImage;
class UiText;

/// Opened from the level page. Shows kPerPage stages a page; a stage's button plays it (one
/// that breaks a rule opens on the construction page instead, which says why), EDIT opens it
/// there. The back key goes back to the level page.
class OwnStagesPage : public ManualSingleton<OwnStagesPage> {
 public:
  static constexpr int kPerPage = 8;

  /// One stage's place on the page.
  struct Entry {
    Object* Button = nullptr;
    UiText* Name = nullptr;
    UiText* Best = nullptr;
    Object* Edit = nullptr;
    Object* Broken = nullptr;  ///< shown on a stage that cannot be played yet
  };

  // Set by the scene.
  std::vector<Entry> Entries;
  UiText* PageText = nullptr;
  UiText* Status = nullptr;
  Object* Previous = nullptr;
  Object* Next = nullptr;
  /// Draws entry slot `slot`'s thumbnail from a map.
  std::function<void(int slot, const MapFile& map)> PaintThumbnail;
  Object* ReturnTo = nullptr;
  /// The construction page that EDIT and NEW STAGE open.
  BuildPage* Build = nullptr;

  void OnUpdate() override;
  void Open(Object* returnTo);
  void Close();
  /// Reads the stages folder again and shows the current page.
  void Refresh();
  void StepPage(int by);
  void PlayEntry(int index);
  void EditEntry(int index);
  void NewStage();
  /// Adds the stage of the code or link on the clipboard (checked first).
  void PasteCode();
  /// Adds the stage of a pasted code or a link's fragment to the folder (once: a stage already
  /// there is found again) and opens it on the construction page. False (said on the page and
  /// logged) when the code is refused; nothing is kept then.
  bool OpenShared(const std::string& text);

  const std::vector<ShelfStage>& Stages() const { return stages_; }
  int Page() const { return page_; }
  const std::string& StatusText() const { return status_; }

 private:
  void Say(std::string text);
  void Show();
  StageShelf Shelf() const;
  /// Saves a new stage (or finds the same one); its index in stages_, or -1.
  int Keep(const maps::OwnStage& stage);

  std::vector<ShelfStage> stages_;
  std::set<std::string> logged_;
  int page_ = 0;
  std::string status_;
};

}  // namespace bf
