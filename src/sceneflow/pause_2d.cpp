/*
 * Both operations write the world's single time scale directly, so repeated stops do not stack and
 * one restart undoes them.
 */
#include "sceneflow/pause_2d.h"

#include "platform/world.h"

namespace gw {

void Pause2D::Describe(TypeBuilder<Pause2D>& t) {
    t.Op("StopTime", &Pause2D::StopTime);
    t.Op("RestartTime", &Pause2D::RestartTime);
}

void Pause2D::StopTime() {
    GetWorld().SetTimeScale(0);
}

void Pause2D::RestartTime() {
    GetWorld().SetTimeScale(1);
}

}  // namespace gw
