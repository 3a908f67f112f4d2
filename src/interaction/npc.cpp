/*
 * Caches the player's controller at creation, then lets the scene run a dialogue block and switch
 * that controller off and on through separate operations; none calls another, so the scene has to
 * order them.
 */
#include "interaction/npc.h"

#include "platform/rigid_body.h"
#include "platform/world.h"

namespace gw {

void NPC::Describe(TypeBuilder<NPC>& t) {
    t.Field("dialoge", &NPC::dialoge);
    t.Op("TalkyTime", &NPC::TalkyTime);
    t.Op("DeactivatePlayer", &NPC::DeactivatePlayer);
    t.Op("ActivatePlayer", &NPC::ActivatePlayer);
}

void NPC::OnCreate() {
    if (const SceneObject* player = GetWorld().FindWithTag("Player"))
        playerController = player->Get<FirstPersonController>();
}

void NPC::TalkyTime() {
    dialoge.Execute();
}

void NPC::DeactivatePlayer() {
    FirstPersonController* controller = playerController.Get();
    if (controller == nullptr) return;
    controller->SetEnabled(false);
    // Clears the speed the body still has, which could otherwise carry the player onward during
    // the talk.
    if (RigidBody* body = controller->Body()) body->SetVelocity(Vec3(0));
}

void NPC::ActivatePlayer() {
    if (FirstPersonController* controller = playerController.Get()) controller->SetEnabled(true);
}

}  // namespace gw
