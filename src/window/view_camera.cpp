/*
 * Picks where the 3D view looks from and does the projection maths for it. Of copies the chosen
 * camera's pose and lens into a plain ViewCamera, so the result does not follow later changes to
 * the scene and must be taken anew when the view moves. Project goes through the same matrix that
 * ViewProjection returns, so a projected point agrees with anything drawn with that matrix at the
 * same aspect.
 */
#include "window/view_camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "platform/camera.h"
#include "platform/capsule_collider.h"
#include "platform/first_person_controller.h"
#include "platform/world.h"

namespace gw {

namespace {

ViewCamera From(const Camera& camera) {
    ViewCamera view;
    const Transform& t = camera.GetTransform();
    view.position = t.Position();
    view.rotation = t.Rotation();
    view.fieldOfView = camera.fieldOfView;
    view.nearClip = camera.nearClip;
    view.farClip = camera.farClip;
    return view;
}

// The top of a capsule less a hand's breadth, where eyes are.
constexpr float kEyesBelowTop = 0.15f;

}  // namespace

ViewCamera ViewCamera::Of(const World& world) {
    // A main camera that is inactive or disabled is passed over, and the player's view is tried
    // next.
    if (const Camera* main = Camera::Main(world); main != nullptr && main->IsActiveAndEnabled()) {
        ViewCamera view = From(*main);
        if (const auto* player = world.FindFirst<FirstPersonController>();
            player != nullptr && main->GetTransform().IsChildOf(player->GetTransform()))
            view.body = &player->GetObject();
        return view;
    }
    if (const auto* player = world.FindFirst<FirstPersonController>()) {
        ViewCamera view;
        if (const Camera* camera = player->playerCamera.Get())
            view = From(*camera);
        else {
            // With a capsule of height 2 centred on the player, the eyes are 2 / 2 - 0.15 = 0.85
            // above its origin, in the player's own space. Without a capsule the view stays at the
            // origin itself.
            const Transform& t = player->GetTransform();
            view.rotation = t.Rotation();
            view.position = t.Position();
            if (const auto* capsule = player->GetObject().Get<CapsuleCollider>())
                view.position =
                    t.TransformPoint(capsule->center + Vec3(0, capsule->height / 2 - kEyesBelowTop, 0));
        }
        view.body = &player->GetObject();
        return view;
    }
    ViewCamera overview;
    overview.position = {0, 30, -30};
    overview.rotation = Euler(45, 0, 0);
    return overview;
}

Mat4 ViewCamera::ViewProjection(float aspect) const {
    const Vec3 forward = Rotate(rotation, Forward());
    const Vec3 up = Rotate(rotation, Up());
    const Mat4 view = glm::lookAtLH(position, position + forward, up);
    // The _NO form gives depth from -1 to 1, as OpenGL clips by default, and aspect is width over
    // height.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip) * view;
}

bool ViewCamera::Project(Vec3 world, float aspect, Vec2& screen) const {
    const glm::vec4 clip = ViewProjection(aspect) * glm::vec4(world, 1);
    // Here w is the distance along the view direction, so this test keeps the divisions below from
    // meeting zero or a point behind the camera. On false, screen is left as it was; on true it
    // may still lie outside 0..1, for a point off to the side.
    if (clip.w <= nearClip) return false;
    screen = {(clip.x / clip.w + 1) / 2, (1 - clip.y / clip.w) / 2};
    return true;
}

}  // namespace gw
