#include "menu/button_like_game.h"

#include "engine/engine.h"
#include "state/game_config.h"

namespace tandrel {

void ButtonLikeGame::ButtonClick() {
    RateOnStorePage(GetEngine());
    GetEngine().Destroy(GetObject());
}

}  // namespace tandrel
