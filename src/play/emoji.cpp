/*
 * Picks a random picture and tilt on every run of Start, which OnStart calls and StaticType also
 * registers by name.
 */
#include "play/emoji.h"

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/widgets/image.h"
#include "state/core.h"

namespace tandrel {

const TypeInfo& Emoji::StaticType() {
    static const TypeInfo info =
        TypeBuilder<Emoji>("Emoji").Field("EmojiImage", &Emoji::EmojiImage).Method("Start", &Emoji::Start).Build();
    return info;
}

void Emoji::Start() {
    Engine& engine = GetEngine();
    // 0 to 49, each equally likely but 49, which has 0.99 of the others' chance.
    const int n = static_cast<int>(engine.RandomFloat(0, static_cast<float>(Core::AllEmojiCount) + 0.99f));
    const std::string path = paths::Emoji(n);
    // If the picture cannot be loaded, the previous one stays, a line is logged and the tilt is
    // still drawn.
    if (auto picture = engine.Resources().LoadPicture(path)) {
        if (Image* image = EmojiImage.Get()) image->Picture = std::move(picture);
    } else {
        engine.LogInfo("Ошибка при загрузке Эмодзи " + path);
    }
    // Starting from 0 keeps tilts from adding up over repeated showings; the range is half-open,
    // so -6 to 5.
    GetObject().LocalRotation = 0;
    GetObject().LocalRotation += static_cast<float>(engine.RandomInt(-6, 6));
}

}  // namespace tandrel
