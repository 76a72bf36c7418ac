// A panel that eases in when it shows instead of appearing at once: over `Seconds` it grows
// from `FromScale` to its own size while it and everything shown on it fade in, fast at first
// and settling gently. What is shown on it later (a badge landing) keeps its own entrance.
// Hidden half-way, it is left at its full size and colours, so the next showing starts clean.
#pragma once

#include <vector>

#include "engine/component.h"

namespace tandrel {

class Image;
class Text;

class PanelEaseIn : public Component {
    TANDREL_COMPONENT(PanelEaseIn)
public:
    float Seconds = 0.3f;
    float FromScale = 0.9f;

    // How far the entrance has come, 0 to 1, eased (1 once it is over).
    [[nodiscard]] float Progress() const;

    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    struct Faded {
        Ref<Image> Picture;
        Ref<Text> Label;
        float Alpha = 1;
    };
    // Remembers the colours of `o` and of what is shown under it.
    void Collect(Object& o);
    void Apply(float eased);
    void Finish();
    std::vector<Faded> faded_;
    float elapsed_ = 0;
    bool running_ = false;
};

}  // namespace tandrel
