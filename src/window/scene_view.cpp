/*
 * Turns the world's current state into triangles and draws them for one camera. Draw rebuilds the
 * solid batch from level shapes and colliders and the list of sprite quads, then hands the
 * renderer the camera matrix and lights, the solids, and last the sprites from far to near. Solids
 * go first so that their depth is in place when the blended sprites are drawn. The batch and the
 * list are members rebuilt by each Draw, so nothing in them is kept as state between frames.
 */
#include "window/scene_view.h"

#include <algorithm>

#include "app/map_palette.h"
#include "app/npc_activity.h"
#include "engine/core/scene_system.h"
#include "navigation/ai_navigation.h"
#include "platform/box_collider.h"
#include "platform/capsule_collider.h"
#include "platform/light.h"
#include "platform/mesh_collider.h"
#include "platform/post_process_volume.h"
#include "platform/sphere_collider.h"
#include "platform/sprite_renderer.h"
#include "platform/world.h"
#include "window/shape_meshes.h"

namespace gw {

namespace {

constexpr Color kGround{0.33f, 0.42f, 0.25f, 1};
constexpr Color kWall{0.62f, 0.58f, 0.52f, 1};
constexpr Color kProp{0.72f, 0.60f, 0.42f, 1};
constexpr Vec3 kPlateCenter{0, 0.02f, 0};  // an NPC's plate, just above the ground it stands on
constexpr Vec3 kPlateSize{0.9f, 0.04f, 0.9f};

// The ground is recognised by the layer number the game's configuration gives to "Ground"; if that
// name is absent, all level shapes get the wall colour.
Color LevelColor(const GameConfig& game, int layer) {
    const auto ground = game.layers.find("Ground");
    return ground != game.layers.end() && ground->second == layer ? kGround : kWall;
}

// Signs are dropped because a mirrored axis has a negative scale: (1, -3, 2) gives 3.
float MaxAxis(Vec3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

}  // namespace

SceneLights SceneView::Lights() const {
    SceneLights lights{world_.GetLighting().AmbientColor(), {}, false};
    for (const Light* light : world_.FindAll<Light>()) {
        if (!light->IsActiveAndEnabled()) continue;
        const Color c = light->color;
        // Colour and intensity are folded into one vector, so red 0.5 at intensity 2 is passed on
        // as 1; alpha is not used.
        lights.points.push_back(
            {light->GetTransform().Position(), Vec3(c.r, c.g, c.b) * light->Intensity(), light->Range()});
    }
    // The sun stands in only when no enabled light was found; a single enabled light turns it off,
    // even at zero intensity.
    lights.sun = lights.points.empty();
    return lights;
}

void SceneView::Draw(BatchRenderer& renderer, const ViewCamera& camera, float aspect) {
    solid_.Clear();
    AddLevel();
    AddColliders(camera);
    AddSprites(camera);
    renderer.Begin(camera.ViewProjection(aspect), Lights());
    renderer.DrawTriangles(solid_);
    // Blending needs what lies behind to be drawn already: distances 2, 9 and 5 are drawn as 9, 5,
    // 2.
    std::sort(sprites_.begin(), sprites_.end(),
              [](const SpriteQuad& a, const SpriteQuad& b) { return a.distance > b.distance; });
    glDepthMask(GL_FALSE);  // see-through edges must not hide the sprites behind them
    for (const SpriteQuad& sprite : sprites_)
        renderer.DrawTriangles(sprite.quad, sprite.texture);
    // Depth writes must come back on, because later solids and even glClear of the depth buffer
    // obey this mask.
    glDepthMask(GL_TRUE);
}

void SceneView::AddLevel() {
    const GameConfig& game = scenes_.Game();
    for (int buildIndex : scenes_.LoadedScenes()) {
        const SceneContents* contents = scenes_.Contents(buildIndex);
        // A loaded scene may have no contents to offer; it is passed over.
        if (contents == nullptr) continue;
        for (const LevelShape& shape : contents->geometry) {
            // The scale stays 1 because a box brings its own size and a mesh's vertices are used
            // as they are.
            const Mat4 model = TRS(shape.position, shape.rotation, Vec3(1));
            const Color color = LevelColor(game, shape.layer);
            if (shape.kind == LevelShape::Kind::Box) {
                AddBox(solid_, model, Vec3(0), shape.size, color);
            } else {
                AddMesh(solid_, model, shape.vertices, shape.triangles, color);
            }
        }
    }
}

// Solid colliders only: triggers are volumes the F1 overlay shows. The camera's own body is not drawn.
void SceneView::AddColliders(const ViewCamera& camera) {
    for (const Collider* collider : world_.FindAll<Collider>()) {
        if (!collider->IsActiveAndEnabled() || collider->isTrigger) continue;
        const SceneObject& object = collider->GetObject();
        // Compared by address, so just this one object is left out, not others like it.
        if (&object == camera.body) continue;
        const Transform& t = object.GetTransform();
        const bool npc = object.Get<AINavigation>() != nullptr;
        // AINavigation on the collider's own object is what marks an NPC here; a collider on a
        // child object without it gets the prop colour.
        const Color color = npc ? MapPalette::Activity(NpcActivityOf(object)) : kProp;
        // What carries a drawing is seen as its drawing; an NPC keeps a plate at its feet in the colour
        // of what it is doing.
        if (const SpriteRenderer* drawing = object.GetInChildren<SpriteRenderer>();
            drawing != nullptr && drawing->sprite) {
            // The plate uses a scale of 1, so it stays 0.9 units wide however the NPC is scaled.
            if (npc)
                AddBox(solid_, TRS(t.Position(), t.Rotation(), Vec3(1)), kPlateCenter, kPlateSize, color);
            continue;
        }
        const Vec3 scale = t.LossyScale();
        // Spheres and capsules use this unscaled matrix and take the scale into their centre and
        // radius instead; an uneven scale in the matrix would squash them out of round.
        const Mat4 placed = TRS(t.Position(), t.Rotation(), Vec3(1));
        switch (collider->ShapeKind()) {
            case Collider::Shape::Box: {
                const auto& box = static_cast<const BoxCollider&>(*collider);
                // A box can take an uneven scale directly, so here the matrix carries it and
                // centre and size stay in local units.
                AddBox(solid_, TRS(t.Position(), t.Rotation(), scale), box.center, box.size, color);
                break;
            }
            case Collider::Shape::Sphere: {
                const auto& sphere = static_cast<const SphereCollider&>(*collider);
                // The largest axis sets the radius: 0.5 under a scale of (1, 3, 2) becomes 1.5.
                AddSphere(solid_, placed, sphere.center * scale, sphere.Radius() * MaxAxis(scale), color);
                break;
            }
            case Collider::Shape::Capsule: {
                const auto& capsule = static_cast<const CapsuleCollider&>(*collider);
                // The capsule stands along y, so x and z widen it and y stretches it. The height
                // includes both round ends and cannot be less than twice the radius: radius 0.5
                // and height 2 under (2, 0.25, 1) give radius 1 and height 2, a plain ball.
                const float radius = capsule.radius * std::max(std::abs(scale.x), std::abs(scale.z));
                const float height = std::max(capsule.height * std::abs(scale.y), 2 * radius);
                AddCapsule(solid_, placed, capsule.center * scale, radius, height, color);
                break;
            }
            case Collider::Shape::Mesh: {
                const auto& mesh = static_cast<const MeshCollider&>(*collider);
                // Mesh colliders take the wall colour, whatever colour was chosen above.
                AddMesh(solid_, TRS(t.Position(), t.Rotation(), scale), mesh.vertices, mesh.triangles, kWall);
                break;
            }
        }
    }
}

// A sprite lies in its object's x-y plane, facing along its forward axis; a pixel is 1 / PixelsPerUnit
// world units. Sprites are unlit, as a game's sprite material is by default.
void SceneView::AddSprites(const ViewCamera& camera) {
    sprites_.clear();
    for (const SpriteRenderer* renderer : world_.FindAll<SpriteRenderer>()) {
        if (!renderer->IsActiveAndEnabled() || !renderer->sprite) continue;
        const Sprite& sprite = *renderer->sprite;
        const Transform& t = renderer->GetTransform();
        const Mat4 model = TRS(t.Position(), t.Rotation(), t.LossyScale());
        // Half extents, since the quad is centred on its object: 64 pixels at 32 per unit give 1,
        // a quad 2 units wide.
        const float w = float(sprite.Width()) / sprite.PixelsPerUnit() / 2;
        const float h = float(sprite.Height()) / sprite.PixelsPerUnit() / 2;
        // A flip swaps texture coordinates and leaves the corners in place, so the triangles keep
        // their winding. With flipX the left edge reads u = 1 and the right edge u = 0.
        const float left = renderer->flipX ? 1.0f : 0.0f, top = renderer->flipY ? 1.0f : 0.0f;
        auto corner = [&](float x, float y, float u, float v) {
            return Vertex{TransformPoint(model, {x, y, 0}), Vec3(0), renderer->color, {u, v}};
        };
        // The corners run clockwise from the top left as seen with x to the right and y up; v is 0
        // along the top edge unless flipped.
        const Vertex a = corner(-w, h, left, top), b = corner(w, h, 1 - left, top);
        const Vertex c = corner(w, -h, 1 - left, 1 - top), d = corner(-w, -h, left, 1 - top);
        // One distance, taken at the object's position, stands for the whole quad, so sprites that
        // cross each other are still ordered as wholes.
        SpriteQuad& quad = sprites_.emplace_back(
            SpriteQuad{Distance(t.Position(), camera.position), textures_.Of(renderer->sprite), {}});
        // The two triangles share the diagonal from a to c.
        quad.quad.Triangle(a, b, c);
        quad.quad.Triangle(a, c, d);
    }
}

// Volumes do not add up: weights 0.3 and 0.7 give 0.7. Starting at 0 also keeps a negative weight
// from getting through.
float PostProcessWeight(const World& world) {
    float weight = 0;
    for (const PostProcessVolume* volume : world.FindAll<PostProcessVolume>())
        if (volume->IsActiveAndEnabled()) weight = std::max(weight, volume->Weight());
    return weight;
}

}  // namespace gw
