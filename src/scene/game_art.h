#pragma once
// The game's pictures: every sprite and animation, built at start-up from the text-art sources
// under assets/art, and the map tileset made from the same sources.

#include <string>
#include <vector>

#include "maps/tile_codes.h"
#include "platform/render/image.h"
#include "platform/render/sprite_atlas.h"
#include "platform/render/text_art.h"

/// Codes of the map tileset, laid out as maps/tile_codes.h says.
constexpr int kTileCodes = bf::TileCodes::kCount;
constexpr int kTilesetColumns = static_cast<int>(bf::TileCodes::kColumns);
constexpr int kTileSize = 8;

/// Reads the palette and every art/*.txt of the assets folder (in name order) into `art`.
/// On a fault logs one line naming the file and line, and returns false.
bool LoadGameArt(bf::TextArt& art);

/// Packs every sprite into one atlas and registers the animations. On a fault (a broken or
/// missing source, a name the game needs that is not drawn) logs it, fills the gaps with a
/// placeholder sprite so the game still runs, and returns false.
bool BuildGameAtlas(bf::SpriteAtlas& atlas);
/// The same from art already read by LoadGameArt (`artLoaded`: what it returned), so a start
/// can read and pack in two steps.
bool BuildGameAtlas(bf::SpriteAtlas& atlas, const bf::TextArt& art, bool artLoaded);

/// The tileset picture: the top-left 8 x 8 of each "Tile-K" picture at tile K - 1.
bf::Image BuildTileset(const bf::TextArt& art);

/// Sprite names the game asks for (frames of animations not included).
const std::vector<std::string>& GameSpriteNames();
/// Animation state names the game plays.
const std::vector<std::string>& GameAnimationNames();
/// The seven power-up sprites in the order of the power-up types 0..6.
const std::vector<std::string>& GamePowerUpSprites();
/// "Tile-K", the sprite of map code K (1..56).
std::string TileSpriteName(int code);
