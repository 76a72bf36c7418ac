// Draws the house ads over the game: the full-screen panel with its countdown and close
// button, and the banner strip.
#pragma once

#include <SDL.h>

#include "platform/host.h"

namespace tandrel {

class HouseAds;
class TextRenderer;

void DrawHouseAds(SDL_Renderer* renderer, TextRenderer& text, const HouseAds& ads, ScreenSize screen);

}  // namespace tandrel
