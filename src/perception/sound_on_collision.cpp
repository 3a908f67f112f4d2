/*
 * Sends solid collisions and trigger entries through one filter: layer, then speed, then cooldown,
 * then a random clip. A contact that fails a test leaves the cooldown untouched, so a slow touch
 * does not silence a hard one right after it.
 */
#include "perception/sound_on_collision.h"

#include "platform/collider.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

void SoundOnCollision::Describe(TypeBuilder<SoundOnCollision>& t) {
    t.Requires<SoundSource>();
    t.Field("layerMask", &SoundOnCollision::layerMask);
    t.Field("collisionSounds", &SoundOnCollision::collisionSounds);
    t.Field("volume", &SoundOnCollision::volume);
    t.Field("velocityThreshold", &SoundOnCollision::velocityThreshold).Min(0);
    t.Field("timeBetweenSounds", &SoundOnCollision::timeBetweenSounds);
}

void SoundOnCollision::OnCreate() {
    audioSource = Get<SoundSource>();
    rb = Get<RigidBody>();
}

void SoundOnCollision::OnCollisionStarted(Collider& other) {
    PlaySound(other.GetTransform());
}

void SoundOnCollision::OnTriggerEntered(Collider& other) {
    PlaySound(other.GetTransform());
}

void SoundOnCollision::PlaySound(const Transform& other) {
    if (!layerMask.Contains(other.GetObject().Layer())) return;
    // An object without a rigid body skips the speed test and can sound at any speed.
    if (const RigidBody* body = rb.Get()) {
        const Vec3 velocity = body->Velocity();
        // Comparing squares avoids a square root: with a threshold of 2, velocity (1, 1, 1) gives
        // 3 < 4 and stays silent, while (2, 0, 0) gives 4 and passes.
        if (Dot(velocity, velocity) < velocityThreshold * velocityThreshold) return;
    }
    World& world = GetWorld();
    const float now = world.GetTime().now;
    if (now < timeToNextSound) return;
    // Scene data is meant to give clips; without any there is nothing to choose from.
    if (collisionSounds.empty()) return;
    const int index = world.GetRandom().Range(0, int(collisionSounds.size()));
    if (SoundSource* source = audioSource.Get()) source->PlayOneShot(collisionSounds[size_t(index)], volume);
    // Holds a point in game time, not a remaining duration: a sound at 2.0 with a gap of 0.5
    // blocks others until 2.5.
    timeToNextSound = now + timeBetweenSounds;
}

}  // namespace gw
