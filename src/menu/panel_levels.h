// The level picker's updater: keeps only the tiles near the visible part of the scrolled grid
// active (a window of 46), and gives each tile its thumbnail the first time it comes near,
// falling back to the full-size photo A. It sits on the scrolled content, whose local y is
// how far the grid has been scrolled up.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/routine.h"

namespace tandrel {

class Picture;

class PanelLevels : public Component {
    TANDREL_COMPONENT(PanelLevels)
public:
    int VisibleNumber = 0;
    Ref<Object> MenuScript;

    void OnStart() override;

    Routine PanelLevelsUpdater();
    // One pass of the updater over all tiles.
    void UpdateWindow();
    // The thumbnail of a level, else its photo A, else nothing (with error lines).
    std::shared_ptr<Picture> PictureLoader(int PNumber);
    // Whether the thumbnail (or the photo standing in for a missing one) can be loaded now.
    bool ThumbnailReady(int PNumber);

private:
    std::shared_ptr<Picture> PictureSprite;
};

}  // namespace tandrel
