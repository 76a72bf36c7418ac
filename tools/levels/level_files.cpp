/*
 * Encodes one level's pictures, record and template in memory and pairs each with its path under
 * the content folder; the caller gets the list in the order the files should be saved.
 */
#include "level_files.h"

#include <algorithm>
#include <string>

namespace tandrel::levels {

std::vector<OutputFile> EncodeLevel(const std::filesystem::path& dir, const LevelPlan& plan, const Raster& a,
                                    const Raster& layer) {
    const std::string nnnn = Digits4(plan.Number);
    // Multiplying before dividing keeps the ratio in whole numbers: 1600 x 1200 gives 1200 * 200 /
    // 1600 = 150. The width must not be zero.
    const int thumbHeight = a.Height * kThumbWidth / a.Width;
    std::vector<OutputFile> files;
    files.push_back({dir / "Photos" / ("p_" + nnnn + "a.jpg"), EncodeJpeg(a, kPhotoQuality)});
    files.push_back({dir / "Photos" / ("p_" + nnnn + "b.png"), EncodePng(layer, true)});
    files.push_back({dir / "Thumbs_128" / ("p_" + nnnn + "a.jpg"),
                     EncodeJpeg(Downscale(a, kThumbWidth, std::max(1, thumbHeight)), kThumbQuality)});
    if (!plan.Record.empty()) files.push_back({dir / "Plans" / ("p_" + nnnn + ".json"), plan.Record});
    // The template last: a level is only complete once its template names it.
    files.push_back({dir / "Pictures" / ("Picture_" + nnnn + ".json"), LevelTemplateJson(plan)});
    return files;
}

}  // namespace tandrel::levels
