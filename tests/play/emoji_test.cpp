// The emoji of a fast win: a random picture, slightly tilted, or an info line for a missing one.
#include <gtest/gtest.h>

#include <string>

#include "engine/widgets/image.h"
#include "play/emoji.h"

#include "play_aids_fixture.h"

namespace tandrel {
namespace {

TEST_F(PlayAids, EmojiPicksAPictureAndTiltsOrSaysWhichOneIsMissing) {
    // A 1×1 PNG's header and end chunk are all the store reads.
    static constexpr char kPng[] =
        "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89"
        "\0\0\0\0IEND\xae\x42\x60\x82";
    const std::string png(kPng, sizeof kPng - 1);
    for (int k = 0; k < 25; ++k)
        dir.Write("Emoji/" + std::string(k < 10 ? "000" : "00") + std::to_string(k) + ".png", png);
    Object& o = f.E->CreateRoot("Emoji");
    auto& image = o.AddComponent<Image>();
    auto& emoji = o.AddComponent<Emoji>();
    emoji.EmojiImage = image.HandleAs<Image>();
    int missing = 0;
    int found = 0;
    for (int i = 0; i < 60; ++i) {
        const size_t lines = f.Host.LogLines().size();
        emoji.Start();
        EXPECT_GE(o.LocalRotation, -6);
        EXPECT_LT(o.LocalRotation, 6);
        if (f.Host.LogLines().size() > lines) {
            const std::string& line = f.Host.LogLines().back().Text;
            EXPECT_EQ(line.rfind("Ошибка при загрузке Эмодзи Emoji/00", 0), 0u) << line;
            ++missing;
        } else {
            ASSERT_TRUE(image.Picture);
            EXPECT_EQ(image.Picture->Path().rfind("Emoji/00", 0), 0u);
            ++found;
        }
    }
    EXPECT_GT(missing, 0);
    EXPECT_GT(found, 0);
}

}  // namespace
}  // namespace tandrel
