// One tiny scene per engine feature; CI runs each for a few frames.

#include <cstdio>
#include <memory>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/render/sprite_animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/dpad_picture.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"
#include "player/control_manager.h"
#include "scene/demo_input_readout.h"
#include "scene/demo_mover.h"
#include "scene/demo_scenes.h"
#include "scene/game_sounds.h"

namespace bf {
namespace {

// Fills one small scene per builder, each showing a single engine feature: sprites, animation,
// text, UI layout, buttons, scrolling, touch or audio. Each builder starts with a camera, and
// those with UI add a canvas, using the helpers shared through demo_scenes.h. Nothing calls the
// builders here: they stay outside the unnamed namespace so that demo_scenes.cpp can register them
// by scene name. Callbacks that change a label later keep a Handle to it and test it on each use.
// A sprite placed here goes by one name for both its object and its atlas picture, so that name
// must exist in the atlas.
Object& PlaceSprite(Scene& scene, const char* name, Vec2 at, int order, Color color = {}) {
  Object& o = scene.CreateObject(name);
  o.SetPosition(Vec3(at));
  SpriteRenderer& r = o.Add<SpriteRenderer>(Engine::Get().atlas.Find(name), order);
  r.color = color;
  return o;
}

// Returns the outer object, while the UiText sits on a child of it, so callers reach the text with
// FindInChildren. The box is one and a half font sizes high, 36 at the default size of 24.
Object& Label(Object& canvas, const std::string& text, Vec2 anchor, Vec2 at, float size = 24) {
  Object& o = canvas.GetScene().CreateObject("Label", &canvas);
  PlaceUi(o, anchor, at, {1000, size * 1.5f});
  AddFillText(o, text, size);
  return o;
}

// A prefix and a number, without the temporary strings of operator+.
void SetNumbered(std::string& out, const char* prefix, int n) {
  // Room for the prefix, up to 11 characters of a number and the closing zero. The longest prefix
  // here has 16 characters, so 28 bytes are enough; a longer text would be cut short by snprintf,
  // not written past the end.
  char text[48];
  std::snprintf(text, sizeof text, "%s%d", prefix, n);
  // Copies into the string's own storage, which is reused once it is large enough. That matters
  // for a label rewritten on every update.
  out.assign(text);
}

// The by-value form, for text set once while a scene is built: "#" and 3 give "#3".
std::string Numbered(const char* prefix, int n) {
  std::string s;
  SetNumbered(s, prefix, n);
  return s;
}

// Plays one effect after another, several at once, and shows how many are sounding.
class DemoBeeper : public Component {
 public:
  // Must be set before the first beep, which uses it without a test, and must hold at least one
  // effect because the beep takes a remainder by their number. The sources are given pointers into
  // its effects, so it has to live as long as they play.
  std::shared_ptr<GameSounds> sounds;
  // May stay null: the effects still play, and no count is shown.
  UiText* text = nullptr;
  void OnStart() override {
    // Three sources on one object let three effects sound at the same time.
    for (int i = 0; i < 3; ++i) sources_[i] = &GetObject().Add<AudioSource>();
    ScheduleRepeating("beep", 0.05f, 0.25f, [this] {
      // One counter turns two wheels: the source repeats after 3 beeps, the effect after the whole
      // list. With 5 effects, beep 4 uses source 1 and effect 4, and beep 5 uses source 2 and
      // effect 0.
      AudioSource& s = *sources_[next_ % 3];
      s.clip = &sounds->effects[next_ % sounds->effects.size()];
      s.Play();
      ++next_;
    });
  }
  void OnUpdate() override {
    int playing = 0;
    // The array starts out as nulls, so the test lets an update pass before OnStart has filled it.
    for (AudioSource* s : sources_) playing += s && s->IsPlaying() ? 1 : 0;
    if (text) SetNumbered(text->text, "VOICES PLAYING: ", playing);
  }

 private:
  AudioSource* sources_[3] = {};
  int next_ = 0;
};

}  // namespace

// Sorting orders, colours and flips: later and higher orders draw on top.
void BuildSpritesDemo(Scene& scene) {
  BuildDemoCamera(scene);
  // Centres run from -0.66 to 0.66 in steps of 0.12. Order 1 puts the row between the next two
  // tanks, which have orders 0 and 2: the first is drawn beneath the bricks although it is created
  // after them.
  for (int i = 0; i < 12; ++i) BuildDemoBrick(scene, {-0.66f + i * 0.12f, 0}, 1);
  PlaceSprite(scene, "Tank1-1-a", {-0.2f, 0}, 0);
  PlaceSprite(scene, "Enemy1-1-a", {0.2f, 0}, 2, {1, 0.5f, 0.5f, 1});
  Object& flipped = PlaceSprite(scene, "Enemy2-1-a", {1.2f, 0}, 0);
  // The flip is a flag of the renderer and leaves the object as it is; the tank after it is turned
  // through its object instead.
  flipped.Get<SpriteRenderer>()->flipY = true;
  Object& turned = PlaceSprite(scene, "Tank1-2-a", {-1.2f, 0}, 0);
  turned.SetLocalRotation(90);
  PlaceSprite(scene, "Castle", {0, -1.2f}, 0, {1, 1, 1, 0.5f});
}

// Animation states by name, and an effect that plays again from its end event.
void BuildAnimationDemo(Scene& scene) {
  BuildDemoCamera(scene);
  const SpriteAtlas& atlas = Engine::Get().atlas;
  Object& tank = scene.CreateObject("Tank");
  tank.Add<SpriteRenderer>(atlas.Find("Tank1-1-a"));
  tank.Add<SpriteAnimator>("Tank1-1");
  // Keeps the mover's defaults, from -3 to 3 at 1 unit per second, so one crossing takes 6
  // seconds.
  tank.Add<DemoMover>();
  Object& boom = scene.CreateObject("Explosion");
  boom.SetPosition({0, 1});
  boom.Add<SpriteRenderer>(atlas.Find("ExplosionBig-1"), 3);
  SpriteAnimator& anim = boom.Add<SpriteAnimator>("ExplosionBig");
  // The animator owns this callback, so the captured reference cannot outlast what it refers to.
  anim.onEnd = [&anim] { anim.Play("ExplosionBig"); };
  Object& water = scene.CreateObject("Water");
  water.SetPosition({0, -1});
  water.Add<SpriteRenderer>(atlas.Find("Tile-13"));
  water.Add<SpriteAnimator>("Water");
}

// World-space text: sizes, colours, several lines, sorting against sprites.
void BuildTextDemo(Scene& scene) {
  BuildDemoCamera(scene);
  const char* lines[] = {"STAGE 1", "Score 012345", "a-z 0-9 #!?.,:;()"};
  for (int i = 0; i < 3; ++i) {
    Object& o = scene.CreateObject("Text");
    // The lines sit at heights 1.5, 0.5 and -0.5, with sizes of 0.5, 0.38 and 0.26.
    o.SetPosition({0, 1.5f - i * 1.0f});
    TextMesh& t = o.Add<TextMesh>();
    t.text = lines[i];
    t.characterSize = 0.5f - i * 0.12f;
    t.color = {1, 1 - i * 0.3f, 0.3f + i * 0.3f, 1};
  }
  Object& two = scene.CreateObject("TwoLines");
  two.SetPosition({0, -1.8f});
  TextMesh& t = two.Add<TextMesh>();
  t.text = "TWO\nLINES";
  t.characterSize = 0.24f;
  // The brick below shares this position and is created later, but its order is 1, so the text
  // stays on top.
  t.sortingOrder = 2;
  BuildDemoBrick(scene, {0, -1.8f}, 1);
}

// Anchors at the corners, edges and centre, a stretched bar, a scaled box and aligned text.
void BuildUiDemo(Scene& scene) {
  BuildDemoCamera(scene);
  Object& canvas = BuildDemoCanvas(scene);
  const SpriteAtlas& atlas = Engine::Get().atlas;
  for (int i = 0; i < 9; ++i) {
    // The remainder gives the column and the whole-number division the row: i = 5 gives (1, 0.5),
    // the middle of the right edge.
    const Vec2 a{(i % 3) * 0.5f, (i / 3) * 0.5f};
    Object& o = scene.CreateObject("Anchor", &canvas);
    // Using the anchor as the pivot too keeps each box inside the canvas; a centred pivot would
    // push half of a corner box over the edge.
    PlaceUi(o, a, {0, 0}, {64, 64}, a);
    o.Add<UiImage>().sprite = atlas.Find("LevelButton");
  }
  Object& bar = scene.CreateObject("Bar", &canvas);
  UiRect& r = bar.Add<UiRect>();
  // The anchors span the full width, so the x size is added to that width: -200 leaves a margin of
  // 100 on both sides.
  r.anchorMin = {0, 1};
  r.anchorMax = {1, 1};
  r.pivot = {0.5f, 1};
  r.anchoredPosition = {0, -80};
  r.size = {-200, 40};
  bar.Add<UiImage>().color = {0.2f, 0.4f, 0.8f, 1};
  Object& scaled = scene.CreateObject("Scaled", &canvas);
  PlaceUi(scaled, {0.5f, 0.5f}, {-300, 0}, {80, 80});
  scaled.SetLocalScale({1.5f, 1.5f, 1});
  scaled.Add<UiImage>().sprite = atlas.Find("Button-Pause");
  const TextAlign aligns[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
  const char* names[] = {"LEFT", "CENTRE", "RIGHT"};
  for (int i = 0; i < 3; ++i) {
    Object& box = scene.CreateObject("Aligned", &canvas);
    // Rows at 80, 20 and -40; boxes 48 high leave gaps of 12. The float literal keeps the sum a
    // float, as an int variable inside braces would be a narrowing error.
    PlaceUi(box, {0.5f, 0.5f}, {200, 80.0f - i * 60}, {360, 48});
    // A faint fill shows the edges the text is aligned to.
    box.Add<UiImage>().color = {1, 1, 1, 0.15f};
    AddFillText(box, names[i], 24).align = aligns[i];
  }
}

// Buttons with click handlers and a pressed look; the last one does not take clicks.
void BuildButtonsDemo(Scene& scene) {
  BuildDemoCamera(scene);
  Object& canvas = BuildDemoCanvas(scene);
  const SpriteAtlas& atlas = Engine::Get().atlas;
  UiText& status =
      *Label(canvas, "CLICK A BUTTON", {0.5f, 1}, {0, -60}).FindInChildren<UiText>(true);
  Handle<UiText> label(&status);
  for (int i = 0; i < 3; ++i) {
    Object& b = scene.CreateObject("Button", &canvas);
    PlaceUi(b, {0.5f, 0.5f}, {-360.0f + i * 360, 0}, {240, 72});
    b.Add<UiImage>().sprite = atlas.Find("Button");
    UiButton& button = b.Add<UiButton>();
    // The third button gets a handler like the others, so this flag alone keeps it from reacting.
    button.interactable = i < 2;
    AddFillText(b, i < 2 ? Numbered("BUTTON ", i + 1) : "DISABLED", 24);
    button.onClick = [label, i] {
      if (UiText* t = label.Get()) SetNumbered(t->text, "CLICKED BUTTON ", i + 1);
    };
  }
}

// A horizontal scroll view of stage buttons; the drag events show in a label.
void BuildScrollDemo(Scene& scene) {
  BuildDemoCamera(scene);
  Object& canvas = BuildDemoCanvas(scene);
  const SpriteAtlas& atlas = Engine::Get().atlas;
  Object& view = scene.CreateObject("ScrollView", &canvas);
  PlaceUi(view, {0.5f, 0.5f}, {0, 0}, {960, 160});
  view.Add<UiImage>().color = {1, 1, 1, 0.1f};
  Object& content = scene.CreateObject("Content", &view);
  // Twenty cells of 140 make 2800, against a view of 960. Anchor and pivot on the left edge make
  // the row start at stage 1.
  PlaceUi(content, {0, 0.5f}, {0, 0}, {20 * 140.0f, 140}, {0, 0.5f});
  for (int i = 0; i < 20; ++i) {
    Object& b = scene.CreateObject("Stage", &content);
    // Centres lie half a cell in, from 70 to 2730, so the row ends evenly at both sides. Change
    // 140 here and in the content width together.
    PlaceUi(b, {0, 0.5f}, {70.0f + i * 140, 0}, {112, 112});
    b.Add<UiImage>().sprite = atlas.Find("LevelButton");
    b.Add<UiButton>().pressedSprite = atlas.Find("LevelButton-Pressed");
    AddFillText(b, Numbered("#", i + 1), 24);
  }
  UiScrollView& scroll = view.Add<UiScrollView>();
  scroll.content = &content;
  Handle<UiText> label(
      Label(canvas, "DRAG THE ROW", {0.5f, 1}, {0, -80}).FindInChildren<UiText>(true));
  scroll.onBeginDrag = [label](Vec2) {
    if (UiText* t = label.Get()) t->text = "DRAGGING";
  };
  scroll.onEndDrag = [label](Vec2) {
    if (UiText* t = label.Get()) t->text = "DROPPED";
  };
}

// The touch controls with a d-pad picture following the axes.
void BuildTouchDemo(Scene& scene) {
  BuildDemoCamera(scene);
  Object& canvas = BuildDemoCanvas(scene);
  const SpriteAtlas& atlas = Engine::Get().atlas;
  const TouchControls controls =
      BuildTouchControls(canvas, {atlas.Find("Joystick-Base"), atlas.Find("Joystick-Knob"),
                                  atlas.Find("Button-Fire"), atlas.Find("Button-FirePressed")});
  Object& pad = scene.CreateObject("DPad", &canvas);
  PlaceUi(pad, {0.5f, 0.5f}, {0, 40}, {192, 192});
  pad.Add<UiImage>().sprite = atlas.Find("DPad");
  DpadPicture& picture = pad.Add<DpadPicture>();
  // The position in this list becomes the index in the picture's highlights, up being 0 and right
  // 3, so the order matters.
  const char* arrows[] = {"DPad-Up", "DPad-Down", "DPad-Left", "DPad-Right"};
  for (int i = 0; i < 4; ++i) {
    Object& h = scene.CreateObject(arrows[i], &pad);
    UiRect& r = h.Add<UiRect>();
    // Stretched over the whole pad with no extra size, so each arrow picture must be drawn to the
    // pad's full square.
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.size = {0, 0};
    h.Add<UiImage>().sprite = atlas.Find(arrows[i]);
    // All four start hidden, so the pad shows no direction at first.
    h.SetActive(false);
    picture.highlights[i] = &h;
  }
  Object& readout = Label(canvas, "", {0.5f, 0}, {0, 60}, 16);
  readout.Add<DemoInputReadout>().text = readout.FindInChildren<UiText>(true);
  AddDemoControlManager(canvas, controls);
}

// Overlapping voices from the game's effects.
void BuildAudioDemo(Scene& scene) {
  BuildDemoCamera(scene);
  Object& canvas = BuildDemoCanvas(scene);
  Object& o = scene.CreateObject("Beeper");
  DemoBeeper& beeper = o.Add<DemoBeeper>();
  // Set after the component is added, which works because OnStart reads neither field; the first
  // beep does.
  beeper.sounds = std::make_shared<GameSounds>(BuildGameSounds());
  beeper.text =
      Label(canvas, "VOICES PLAYING: 0", {0.5f, 0.5f}, {0, 0}).FindInChildren<UiText>(true);
}

}  // namespace bf
