/*
 * Logs which object asked for the quit, then passes the request to the world.
 */
#include "sceneflow/quit_game.h"

#include "platform/world.h"

namespace gw {

void QuitGame::Describe(TypeBuilder<QuitGame>& t) {
    t.Op("Quit", &QuitGame::Quit);
}

void QuitGame::Quit() {
    GetWorld().GetLog().Info("QuitGame on '" + Name() + "': the game ends");
    GetWorld().Quit();
}

}  // namespace gw
