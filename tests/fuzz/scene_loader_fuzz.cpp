// Feeds arbitrary text to the scene loader. A load either succeeds or throws LoadError;
// anything else (another exception, a crash, a sanitizer report) is a finding.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/type_catalog.h"
#include "engine/files/game_config.h"
#include "engine/files/load_error.h"
#include "engine/files/scene_loader.h"
#include "platform/action_list.h"
#include "platform/world.h"

namespace {

using namespace gw;

// One field of every kind scene data can hold, so that every conversion is reachable.
class FuzzProbe : public Component {
  public:
    enum class Mood { Calm, Scared, Furious };
    friend constexpr auto EnumNames(Mood) {
        return std::array<std::string_view, 3>{"Calm", "Scared", "Furious"};
    }

    bool flag = false;
    int count = 0;
    float speed = 1;
    std::string label;
    Vec2 size{0};
    Vec3 offset{0};
    Quat turn = Identity();
    Color tint;
    LayerMask mask;
    Mood mood = Mood::Calm;
    Ref<Transform> target;
    Ref<SceneObject> thing;
    Ref<FuzzProbe> buddy;
    std::vector<Ref<Transform>> waypoints;
    ActionList OnDone;
    int lastBump = 0;
    int bumps = 0;

    static void Describe(TypeBuilder<FuzzProbe>& t) {
        t.Field("flag", &FuzzProbe::flag);
        t.Field("count", &FuzzProbe::count);
        t.Field("speed", &FuzzProbe::speed);
        t.Field("label", &FuzzProbe::label);
        t.Field("size", &FuzzProbe::size);
        t.Field("offset", &FuzzProbe::offset);
        t.Field("turn", &FuzzProbe::turn);
        t.Field("tint", &FuzzProbe::tint);
        t.Field("mask", &FuzzProbe::mask);
        t.Field("mood", &FuzzProbe::mood);
        t.Field("target", &FuzzProbe::target);
        t.Field("thing", &FuzzProbe::thing);
        t.Field("buddy", &FuzzProbe::buddy);
        t.Field("waypoints", &FuzzProbe::waypoints);
        t.Field("OnDone", &FuzzProbe::OnDone);
        t.Op("Bump", &FuzzProbe::Bump, {Arg("by", 1)});
    }
    // Records rather than adds: a file may pass INT_MAX, and the overflow would be ours, not the loader's.
    void Bump(int by) {
        lastBump = by;
        ++bumps;
    }

    // Runs what the file wired up, so that loaded references are followed too.
    void OnFirstFrame() override { OnDone.Invoke(); }
};

const GameConfig& Game() {
    static const GameConfig game = GameConfig::Parse(
        "name: Fuzz\nlayers: {Default: 0, Ground: 6, Walls: 7, Player: 8, Hearing: 9, NPC: 10}\n"
        "scenes: [fuzz]\n",
        "game.yaml");
    return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    World world;
    RegisterAllTypes(world.Types());  // the game's own types too: their fields and first frames
    world.Types().Add<FuzzProbe>();
    try {
        SceneLoader(world, Game()).Load(text, "fuzz.yaml", 0);
    } catch (const LoadError&) {
        return 0;
    }
    world.Frame(1.0f / 60);
    world.Frame(1.0f / 60);
    return 0;
}
