/*
 * Gathers the navigation mesh, view cones, trigger shapes and debug lines into one batch of
 * triangles and one of lines, then draws both over the frame. The Add methods append without
 * clearing, so Draw empties the batches before calling them. Label is a separate 2D step that
 * projects a point above each AINavigation object and writes its name and activity into an ImGui
 * draw list; it needs the same camera and aspect as Draw for the text to sit over the right
 * figure.
 */
#include "window/debug_overlay.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <string>

#include "engine/navigation/detour_navigation.h"
#include "navigation/ai_navigation.h"
#include "perception/line_of_sight.h"
#include "platform/box_collider.h"
#include "platform/capsule_collider.h"
#include "platform/sphere_collider.h"
#include "platform/world.h"
#include "report/map_palette.h"
#include "report/npc_activity.h"
#include "window/shape_meshes.h"

namespace gw {

namespace {

constexpr Color kTrigger{0.95f, 0.85f, 0.2f, 1};
constexpr float kLift = 0.05f;  // above the ground, so that the mesh does not flicker into it

Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

}  // namespace

void DebugOverlay::Draw(BatchRenderer& renderer, const ViewCamera& camera, float aspect) {
    fill_.Clear();
    lines_.Clear();
    AddNavMesh();
    AddViewCones();
    AddTriggers();
    for (const DebugLine& line : world_.Debug().Showing())
        lines_.Line(line.from, line.to, line.color);
    // White ambient light with no points, sun or fog multiplies colours by one, so they come out
    // as given whether or not a vertex has a normal.
    SceneLights unlit{Color::White(), {}, false};
    renderer.Begin(camera.ViewProjection(aspect), unlit);
    // Without the depth test the overlay shows through walls, and what is drawn later covers what
    // came before, hence fills first and lines second. The test is switched on again afterwards,
    // whatever its state was on entry.
    glDisable(GL_DEPTH_TEST);
    renderer.DrawTriangles(fill_);
    renderer.DrawLines(lines_);
    glEnable(GL_DEPTH_TEST);
}

void DebugOverlay::AddNavMesh() {
    const Color fill = WithAlpha(MapPalette::NavMesh(), 0.18f),
                edge = WithAlpha(MapPalette::NavMeshEdge(), 0.7f);
    for (const auto& triangle : navigation_.Triangles()) {
        Vertex v[3];
        for (size_t k = 0; k < 3; ++k)
            v[k] = {triangle[k] + Vec3(0, kLift, 0), Vec3(0), fill};
        fill_.Triangle(v[0], v[1], v[2]);
        // The remainder closes the outline: for k = 2 the line runs from corner 2 back to corner
        // 0.
        for (size_t k = 0; k < 3; ++k)
            lines_.Line(v[k].position, v[(k + 1) % 3].position, edge);
    }
}

// Each cone is an arc of 24 straight pieces at the view radius, joined to the origin by two sides.
// A view angle of 90 gives a half of 45 and runs from -45 to 45 in steps of 3.75 degrees.
void DebugOverlay::AddViewCones() {
    constexpr int kSteps = 24;
    for (const LineOfSight* sight : world_.FindAll<LineOfSight>()) {
        if (!sight->IsActiveAndEnabled() || sight->viewRadius <= 0) continue;
        const Vec3 origin = sight->GetTransform().Position() + Vec3(0, kLift * 2, 0);
        const Color color = WithAlpha(MapPalette::ViewCone(), 0.85f);
        // Capped so that the arc never overlaps itself. At 360 or more the half is 180, the arc
        // closes into a circle, and the two sides are left out.
        const float half = std::min(sight->viewAngle, 360.0f) / 2;
        Vec3 previous = origin + sight->DirFromAngle(-half, false) * sight->viewRadius;
        if (half < 180) lines_.Line(origin, previous, color);
        for (int s = 1; s <= kSteps; ++s) {
            const float angle = -half + 2 * half * float(s) / kSteps;
            const Vec3 point = origin + sight->DirFromAngle(angle, false) * sight->viewRadius;
            lines_.Line(previous, point, color);
            previous = point;
        }
        if (half < 180) lines_.Line(origin, previous, color);
    }
}

void DebugOverlay::AddTriggers() {
    for (const Collider* collider : world_.FindAll<Collider>()) {
        if (!collider->IsActiveAndEnabled() || !collider->isTrigger) continue;
        const Transform& t = collider->GetTransform();
        const Vec3 scale = t.LossyScale();
        // Spheres and capsules use this matrix without scale and apply the scale to centre and
        // radius themselves, which keeps their rings round under uneven scaling. Boxes take the
        // full scale in their matrix instead.
        const Mat4 placed = TRS(t.Position(), t.Rotation(), Vec3(1));
        // The largest axis decides a sphere's size: a Radius() of 0.5 under scale (1, 2, 3) is
        // drawn as 1.5.
        const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        switch (collider->ShapeKind()) {
            case Collider::Shape::Box: {
                const auto& box = static_cast<const BoxCollider&>(*collider);
                AddBoxEdges(lines_, TRS(t.Position(), t.Rotation(), scale), box.center, box.size, kTrigger);
                break;
            }
            case Collider::Shape::Sphere: {
                const auto& sphere = static_cast<const SphereCollider&>(*collider);
                AddSphereRings(lines_, placed, sphere.center * scale, sphere.Radius() * largest, kTrigger);
                break;
            }
            case Collider::Shape::Capsule: {
                const auto& capsule = static_cast<const CapsuleCollider&>(*collider);
                const float radius = capsule.radius * std::max(std::abs(scale.x), std::abs(scale.z));
                // Distance from the capsule's centre to the centre of each end sphere. Unscaled,
                // height 2 and radius 0.5 give 2 / 2 - 0.5 = 0.5; a capsule no taller than it is
                // wide gives 0, and both ends fall together as one sphere.
                const float straight = std::max(capsule.height * std::abs(scale.y) / 2 - radius, 0.0f);
                for (float end : {-straight, straight})
                    AddSphereRings(lines_, placed, capsule.center * scale + Vec3(0, end, 0), radius,
                                   kTrigger);
                break;
            }
            case Collider::Shape::Mesh:
                break;  // level meshes are never triggers
        }
    }
}

void DebugOverlay::Label(ImDrawList& draw, ImFont& font, const ViewCamera& camera, UiCanvas canvas) {
    // The floor of 1 keeps a canvas of zero height from dividing by zero.
    const float aspect = canvas.width / std::max(canvas.height, 1.0f);
    for (const AINavigation* npc : world_.FindAll<AINavigation>()) {
        const SceneObject& object = npc->GetObject();
        Vec2 at;
        if (!camera.Project(object.GetTransform().Position() + Vec3(0, 2.2f, 0), aspect, at)) continue;
        const std::string_view activity = NpcActivityOf(object);
        const std::string text = fmt::format("{}: {}", object.Name(), activity);
        const ImVec2 size = font.CalcTextSizeA(font.FontSize, FLT_MAX, 0, text.c_str());
        // The projected point is a fraction of the canvas. The text is centred on it and ends just
        // above: at x 0.5 on a 1280 wide canvas, a label 100 wide starts at 640 - 50 = 590.
        const ImVec2 corner{at.x * canvas.width - size.x / 2, at.y * canvas.height - size.y};
        const Color c = MapPalette::Activity(activity);
        draw.AddRectFilled({corner.x - 4, corner.y - 2}, {corner.x + size.x + 4, corner.y + size.y + 2},
                           IM_COL32(0, 0, 0, 170), 3);
        draw.AddText(&font, font.FontSize, corner, ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, 1}),
                     text.c_str());
    }
}

}  // namespace gw
