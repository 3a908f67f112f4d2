#include "platform/nav_scatter.h"

#include <fmt/format.h>

#include <string>

#include "platform/copy_limit.h"
#include "platform/log.h"
#include "platform/nav_mesh.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

void NavScatter::Describe(TypeBuilder<NavScatter>& t) {
    t.Field("original", &NavScatter::original);
    t.Field("count", &NavScatter::count).Range(0, kMaxCount);
    t.Field("halfSize", &NavScatter::halfSize);
    t.Field("maxDistance", &NavScatter::maxDistance).Range(0, 100);
    t.Field("areaMask", &NavScatter::areaMask);
}

void NavScatter::OnFirstFrame() {
    const Transform* source = original.Get();
    if (source == nullptr || count <= 0) return;
    Log& log = GetWorld().GetLog();
    // Its copies would carry scatters of their own, each standing more copies on its first frame.
    if (GetTransform().IsChildOf(*source)) {
        log.Warning(fmt::format("{} NavScatter cannot copy {}, which holds the scatter itself.", Name(),
                                source->Name()));
        return;
    }
    const NavMesh* mesh = GetWorld().GetService<NavMesh>();
    if (mesh == nullptr || !mesh->HasMesh()) {
        log.Warning(fmt::format("{} NavScatter has no navigation mesh to stand copies on.", Name()));
        return;
    }
    Random& random = GetWorld().GetRandom();
    const Vec3 middle = GetTransform().Position();
    const Vec2 half = glm::abs(halfSize);
    World::CreationBatch batch(GetWorld());
    int placed = 0;
    for (int tries = 0; placed < count && tries < count * kTriesPerCopy; ++tries) {
        if (!CopyLimit::Allows(GetWorld(), source->GetObject(), Name() + " NavScatter")) return;
        // One draw a statement, in a fixed order.
        const float x = random.Range(middle.x - half.x, middle.x + half.x);
        const float z = random.Range(middle.z - half.y, middle.z + half.y);
        const std::optional<Vec3> point = mesh->SamplePosition({x, middle.y, z}, maxDistance, areaMask);
        if (!point) continue;
        const float yaw = random.Range(0.0f, 360.0f);
        // At the root, in this object's scene: a child would work out its place through its parent at
        // every look, and a crowd looks thousands of times a frame.
        SceneObject& copy = GetWorld().Instantiate(source->GetObject());
        for (Transform* part : copy.GetAllInChildren<Transform>(true))
            part->GetObject().SetSceneHandle(GetObject().SceneHandle());
        copy.SetName(fmt::format("{} {}", source->Name(), ++placed));
        copy.GetTransform().SetPositionAndRotation(*point, Euler(0, yaw, 0));
    }
    if (placed < count) {
        log.Warning(fmt::format("{} NavScatter found mesh for {} of its {} copies of {} within {:g} m.",
                                Name(), placed, count, source->Name(), maxDistance));
    }
}

}  // namespace gw
