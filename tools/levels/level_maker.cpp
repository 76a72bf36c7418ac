/*
 * Runs the stages for one level number in order and gathers their results into one MadeLevel; the
 * one error it returns comes from choosing the differences, with the level number put in front.
 */
#include "level_maker.h"

#include <string>
#include <utility>

#include "changes.h"
#include "paint.h"
#include "plan.h"

namespace tandrel::levels {

Result<MadeLevel> MakeLevel(int level) {
    MadeLevel made;
    const Scene scene = PlanScene(level);
    made.A = PaintScene(scene);
    Result<SpottedDifferences> spotted = ChooseDifferences(level, scene, made.A);
    if (!spotted) return Failure{"level " + std::to_string(level) + ": " + spotted.error()};
    made.B = std::move(spotted->B);
    made.Layer = std::move(spotted->Layer);
    made.Plan.Number = level;
    made.Plan.PictureWidth = kPictureWidth;
    made.Plan.PictureHeight = kPictureHeight;
    made.Plan.Zones = std::move(spotted->Zones);
    // Read from picture A alone, so the colours do not depend on the chosen differences.
    made.Plan.Colours = DeriveColours(made.A);
    return made;
}

}  // namespace tandrel::levels
