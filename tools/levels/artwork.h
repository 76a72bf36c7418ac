// The game's other pictures: the user interface (buttons, panels, icons, badges, the logo
// pieces, the curtain, bubbles, markers) and the emoji shown after a fast win.
#pragma once

#include <string>
#include <vector>

#include "raster.h"

namespace tandrel::levels {

inline constexpr int kEmojiCount = 50;

struct NamedPicture {
    std::string Name;  // under UI/, without extension
    Raster Picture;
};

// Every user-interface picture, by the names the scenes use. Glyphs and frames are white so
// the game can tint them with its theme colours.
const std::vector<std::string>& InterfacePictureNames();
NamedPicture PaintInterfacePicture(const std::string& name);
Raster PaintEmoji(int number);

// The game's icon, the logo on its round badge, at the sizes of the desktop's icon themes
// (16 to 512 pixels square): "Icons/tandrel_N.png".
const std::vector<int>& AppIconSizes();
Raster PaintAppIcon(int size);

}  // namespace tandrel::levels
