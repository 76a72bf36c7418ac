// The files of one level under a content folder: picture A and its thumbnail as JPEG, the
// differences layer as PNG, and the level template.
#pragma once

#include <filesystem>
#include <vector>

#include "codecs.h"
#include "level_template.h"
#include "raster.h"

namespace tandrel::levels {

// The picker shows a thumbnail 200 x 150 on a 1080-wide screen (content/templates/PhotoThumb.json):
// painted at that size it stays sharp on a phone. Its folder keeps the name the game reads.
inline constexpr int kThumbWidth = 200;
inline constexpr int kPhotoQuality = 90;
inline constexpr int kThumbQuality = 85;

// The level's four files, encoded; A and the layer must be proven. The template comes last.
std::vector<OutputFile> EncodeLevel(const std::filesystem::path& dir, const LevelPlan& plan, const Raster& a,
                                    const Raster& layer);

}  // namespace tandrel::levels
