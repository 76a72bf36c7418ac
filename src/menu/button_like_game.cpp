/*
 * A press calls RateOnStorePage and then destroys the button's own object, so
 * Menu::ButtonLikeGameShower can later find its reference null.
 */
#include "menu/button_like_game.h"

#include "engine/engine.h"
#include "state/game_config.h"

namespace tandrel {

const TypeInfo& ButtonLikeGame::StaticType() {
    static const TypeInfo info =
        TypeBuilder<ButtonLikeGame>("ButtonLikeGame").Method("ButtonClick", &ButtonLikeGame::ButtonClick).Build();
    return info;
}

void ButtonLikeGame::ButtonClick() {
    RateOnStorePage(GetEngine());
    GetEngine().Destroy(GetObject());
}

}  // namespace tandrel
