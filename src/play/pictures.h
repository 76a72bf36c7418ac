// The picture pair of a level, on the child "Script" of every level template: loads photos A
// and B, keeps the two scroll views showing the same part of the photo, takes the level's two
// colours into the game state, and handles the taps that hit a picture beside every zone
// (misses): a fading marker on both pictures, the pace pulled towards 35, and every third
// counted miss the penalty countdown that ends in an interstitial.
#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/input.h"
#include "engine/math.h"

namespace tandrel {

class Object;
class Template;
class ScrollRect;

class Pictures : public Component {
    TANDREL_COMPONENT(Pictures)
public:
    int PictureNumber = 0;  // set by Gameplay.SceneLoader before this component starts
    Ref<ScrollRect> ScrollA;
    Ref<ScrollRect> ScrollB;
    std::vector<Ref<Object>> DiffZoneA;  // slot k holds zone k + 1 of picture A
    std::vector<Ref<Object>> DiffZoneB;  // and its twin on picture B
    Ref<Object> PhotoA;                  // "ImagePictureA"
    Ref<Object> PhotoB;                  // "ImagePictureB", with the child "ImageDiffs"
    std::shared_ptr<const Template> MissClickMarkerPref;
    Ref<Object> ClickBlocker;    // found by its tag when the level starts
    Touch touch;                 // the last first-finger touch seen
    Ref<Object> BKG_color;       // swatch: its image colour is the level's background colour
    Ref<Object> ICO_color;       // swatch: its image colour is the level's icon colour
    Ref<Object> ImageLine;       // the line between the pictures
    Ref<Object> PanelMissClick;  // the penalty panel, inactive, with a PanelMCStarter

    void ScrollCangeA(Vec2 value);
    void ScrollCangeB(Vec2 value);
    void ClickMissA();
    void ClickMissB();
    void TryAdShow();

    void OnStart() override;
    void OnUpdate() override;

private:
    // A miss on one picture: `tapped` is the picture whose marker sits at the finger.
    void ClickMiss(const Ref<ScrollRect>& scroll, const Ref<Object>& tapped);
    bool syncing_ = false;
};

}  // namespace tandrel
