/*
 * Turns the loaded scenes into triangles each time it draws: level shapes and solid colliders go
 * into batches keyed by texture, sprites into a list of separate quads. Draw gathers all of them
 * first, then submits the surfaces, and after them the sprites from far to near, so that
 * see-through edges blend over what lies behind. Level and collider shapes pass through
 * AddSurface, which finishes the vertices a shape has just added. The batches, the sprite list and
 * the level roots are members reused between draws, so each is cleared before it is filled.
 */
#include "window/scene_view.h"

#include <algorithm>

#include "engine/scenes/scene_system.h"
#include "navigation/ai_navigation.h"
#include "platform/box_collider.h"
#include "platform/capsule_collider.h"
#include "platform/mesh_collider.h"
#include "platform/post_process_volume.h"
#include "platform/sphere_collider.h"
#include "platform/sprite_renderer.h"
#include "platform/world.h"
#include "report/map_palette.h"
#include "report/npc_activity.h"
#include "window/planar_mapping.h"
#include "window/scene_lighting.h"
#include "window/shape_meshes.h"

namespace gw {

namespace {

constexpr Vec3 kPlateCenter{0, 0.02f, 0};  // an NPC's plate, just above the ground it stands on
constexpr Vec3 kPlateSize{0.9f, 0.04f, 0.9f};

// The largest axis by absolute value: a mirrored scale of (-3, 1, 2) gives 3, so the sign of a
// scale never reaches a sphere's radius.
float MaxAxis(Vec3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

}  // namespace

SceneLights SceneView::Lights(const ViewCamera& camera) const {
    return SceneLightsOf(world_, scenes_, camera.position);
}

Color SceneView::Sky() const {
    return ActiveAtmosphere(scenes_).sky;
}

void SceneView::Draw(BatchRenderer& renderer, const ViewCamera& camera, float aspect) {
    surfaces_.Clear();
    AddLevel();
    AddColliders(camera);
    AddSprites(camera);
    renderer.Begin(camera.ViewProjection(aspect), Lights(camera), camera.position);
    surfaces_.Draw(renderer);
    // Each sprite has a single distance, taken from its object's position, so the order is settled
    // per quad and not per pixel.
    std::sort(sprites_.begin(), sprites_.end(),
              [](const SpriteQuad& a, const SpriteQuad& b) { return a.distance > b.distance; });
    glDepthMask(GL_FALSE);  // see-through edges must not hide the sprites behind them
    for (const SpriteQuad& sprite : sprites_)
        renderer.DrawTriangles(sprite.quad, sprite.texture);
    // Depth writes have to come back on for whatever is drawn next; while they are off, glClear
    // leaves the depth buffer untouched too.
    glDepthMask(GL_TRUE);
}

// `add` appends a shape's triangles to a batch that may already hold others with the same texture.
// `first` marks where the new vertices begin, so only those are mapped and flattened.
template <class Shape>
void SceneView::AddSurface(const SurfaceLook& look, const Mat4& frame, Vec3 origin, Shape add) {
    VertexBatch& batch = surfaces_.For(look.texture);
    const size_t first = batch.vertices.size();
    add(batch);
    // Mapping picks its projection axis from the normals, so it has to run before an unlit surface
    // has its normals zeroed below.
    if (look.texture != 0) MapPlanar(batch, first, frame, origin, look.scale);
    if (look.unlit) {
        for (size_t i = first; i < batch.vertices.size(); ++i)
            batch.vertices[i].normal = Vec3(0);  // the shader draws what has no normal flat
    }
}

// A box's texture starts at its minimum corner, a mesh's at its own origin.
void SceneView::AddLevel() {
    const GameConfig& game = scenes_.Game();
    for (int buildIndex : scenes_.LoadedScenes()) {
        const SceneContents* contents = scenes_.Contents(buildIndex);
        if (contents == nullptr) continue;
        for (const LevelShape& shape : contents->geometry) {
            // The scale stays at 1 because MapPlanar undoes the frame's rotation with a transpose,
            // which holds only for a frame that turns and moves.
            const Mat4 frame = TRS(shape.position, shape.rotation, Vec3(1));
            const SurfaceLook look = SurfaceLook::OfLevel(shape, game, textures_);
            if (shape.kind == LevelShape::Kind::Box) {
                AddSurface(look, frame, -shape.size * 0.5f, [&](VertexBatch& batch) {
                    AddBox(batch, frame, Vec3(0), shape.size, look.color);
                });
            } else {
                AddSurface(look, frame, Vec3(0), [&](VertexBatch& batch) {
                    AddMesh(batch, frame, shape.vertices, shape.triangles, look.color);
                });
            }
        }
    }
}

// Solid colliders only: triggers are volumes the F1 overlay shows. The camera's own body is not drawn.
// A material's texture lies in the object's own space, in metres, so that it moves with the object.
void SceneView::AddColliders(const ViewCamera& camera) {
    // The level's own colliders are drawn as the level, with its materials.
    levelRoots_.clear();
    for (int buildIndex : scenes_.LoadedScenes()) {
        const SceneContents* contents = scenes_.Contents(buildIndex);
        if (contents != nullptr && contents->geometryRoot)
            levelRoots_.push_back(contents->geometryRoot.Get());
    }
    for (const Collider* collider : world_.FindAll<Collider>()) {
        if (!collider->IsActiveAndEnabled() || collider->isTrigger) continue;
        const SceneObject& object = collider->GetObject();
        if (&object == camera.body) continue;
        // Comparing the topmost ancestor leaves out the level's colliders however deep they sit
        // below its root.
        const SceneObject* root = &object.GetTransform().Root()->GetObject();
        if (std::find(levelRoots_.begin(), levelRoots_.end(), root) != levelRoots_.end()) continue;
        const Transform& t = object.GetTransform();
        const bool npc = object.Get<AINavigation>() != nullptr;
        const Color color = npc ? MapPalette::Activity(NpcActivityOf(object)) : kPropColor;
        const Mat4 placed = TRS(t.Position(), t.Rotation(), Vec3(1));
        // What carries a drawing is seen as its drawing; an NPC keeps a plate at its feet in the colour
        // of what it is doing.
        if (const SpriteRenderer* drawing = object.GetInChildren<SpriteRenderer>();
            drawing != nullptr && drawing->sprite) {
            if (npc) AddBox(surfaces_.For(0), placed, kPlateCenter, kPlateSize, color);
            continue;
        }
        const Vec3 scale = t.LossyScale();
        // Boxes and meshes are built through `scaled`, while their textures are mapped through
        // `placed` and so measured in metres: a box 1 wide, scaled by 3, shows three repeats at a
        // texture scale of 1. Spheres and capsules use `placed` for both and scale their sizes by
        // hand, which keeps them round under an uneven scale.
        const Mat4 scaled = TRS(t.Position(), t.Rotation(), scale);
        const bool mesh = collider->ShapeKind() == Collider::Shape::Mesh;
        const SurfaceLook look = SurfaceLook::OfObject(object, mesh ? kWallColor : color, textures_);
        switch (collider->ShapeKind()) {
            case Collider::Shape::Box: {
                const auto& box = static_cast<const BoxCollider&>(*collider);
                // The minimum corner is found in the collider's own units, then scaled to suit
                // `placed`: centre (0, 1, 0), size (2, 2, 2) and scale (3, 1, 1) give (-3, 0, -1).
                AddSurface(look, placed, (box.center - box.size * 0.5f) * scale, [&](VertexBatch& batch) {
                    AddBox(batch, scaled, box.center, box.size, look.color);
                });
                break;
            }
            case Collider::Shape::Sphere: {
                const auto& sphere = static_cast<const SphereCollider&>(*collider);
                AddSurface(look, placed, Vec3(0), [&](VertexBatch& batch) {
                    AddSphere(batch, placed, sphere.center * scale, sphere.Radius() * MaxAxis(scale),
                              look.color);
                });
                break;
            }
            case Collider::Shape::Capsule: {
                const auto& capsule = static_cast<const CapsuleCollider&>(*collider);
                // The radius follows the larger horizontal scale and the height the vertical one.
                // The height is then raised to at least twice the radius: radius 0.5 and height 2
                // under a scale of (3, 1, 1) become 1.5 and 3.
                const float radius = capsule.radius * std::max(std::abs(scale.x), std::abs(scale.z));
                const float height = std::max(capsule.height * std::abs(scale.y), 2 * radius);
                AddSurface(look, placed, Vec3(0), [&](VertexBatch& batch) {
                    AddCapsule(batch, placed, capsule.center * scale, radius, height, look.color);
                });
                break;
            }
            case Collider::Shape::Mesh: {
                const auto& meshCollider = static_cast<const MeshCollider&>(*collider);
                AddSurface(look, placed, Vec3(0), [&](VertexBatch& batch) {
                    AddMesh(batch, scaled, meshCollider.vertices, meshCollider.triangles, look.color);
                });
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
        // These are half extents around the object's position: 64 pixels at 32 per unit give w =
        // 1, a quad from -1 to 1.
        const float w = float(sprite.Width()) / sprite.PixelsPerUnit() / 2;
        const float h = float(sprite.Height()) / sprite.PixelsPerUnit() / 2;
        // A flip swaps texture coordinates and leaves the corners in place: with flipX the left
        // edge samples u = 1 and the right edge u = 0.
        const float left = renderer->flipX ? 1.0f : 0.0f, top = renderer->flipY ? 1.0f : 0.0f;
        auto corner = [&](float x, float y, float u, float v) {
            return Vertex{TransformPoint(model, {x, y, 0}), Vec3(0), renderer->color, {u, v}};
        };
        const Vertex a = corner(-w, h, left, top), b = corner(w, h, 1 - left, top);
        const Vertex c = corner(w, -h, 1 - left, 1 - top), d = corner(-w, -h, left, 1 - top);
        SpriteQuad& quad = sprites_.emplace_back(
            SpriteQuad{Distance(t.Position(), camera.position), textures_.Of(renderer->sprite), {}});
        quad.quad.Triangle(a, b, c);
        quad.quad.Triangle(a, c, d);
    }
}

// The strongest enabled volume decides and weights are not added up; with none enabled the result
// is 0.
float PostProcessWeight(const World& world) {
    float weight = 0;
    for (const PostProcessVolume* volume : world.FindAll<PostProcessVolume>())
        if (volume->IsActiveAndEnabled()) weight = std::max(weight, volume->Weight());
    return weight;
}

}  // namespace gw
