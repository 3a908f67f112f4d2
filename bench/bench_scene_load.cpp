// Loading a scene file: parse, build every object and component, fill fields, resolve references.
#include <fmt/format.h>

#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "bench_report.h"
#include "engine/files/game_config.h"
#include "engine/files/scene_loader.h"
#include "platform/world.h"

namespace {

using namespace gw;

// The keys given to Field here are the ones AppendObject writes for a Lantern, so a renamed field
// has to change in both places.
class Lantern : public Component {
  public:
    bool lit = true;
    float intensity = 1;
    Color colour;
    static void Describe(TypeBuilder<Lantern>& t) {
        t.Field("lit", &Lantern::lit);
        t.Field("intensity", &Lantern::intensity);
        t.Field("colour", &Lantern::colour);
    }
};

class Patrol : public Component {
  public:
    float speed = 2;
    Vec3 offset{0};
    // Written in the scene as an absolute path. Area000 points at /Area001/Prop9, which comes
    // later in the text, so the loader meets references to objects it has not read yet.
    Ref<Transform> target;
    static void Describe(TypeBuilder<Patrol>& t) {
        t.Field("speed", &Patrol::speed);
        t.Field("offset", &Patrol::offset);
        t.Field("target", &Patrol::target);
    }
};

class Noise : public Component {
  public:
    enum class Kind { Creak, Thud, Whisper };
    // A friend defined inside the class is found through its argument's type alone. The names
    // stand in the enumerators' order, so a new Kind needs its name at the same index and a larger
    // array.
    friend constexpr auto EnumNames(Kind) {
        return std::array<std::string_view, 3>{"Creak", "Thud", "Whisper"};
    }
    std::string label;
    Kind kind = Kind::Creak;
    LayerMask heardBy;
    static void Describe(TypeBuilder<Noise>& t) {
        t.Field("label", &Noise::label);
        t.Field("kind", &Noise::kind);
        t.Field("heardBy", &Noise::heardBy);
    }
};

constexpr int kAreas = 100;
constexpr int kPerArea = 10;  // the area itself and nine children: 1,000 objects

// Varies the values with i so that objects differ while the text stays the same from run to run.
// For i = 45: position [45, 0.5, 8], rotation 315, lit false, intensity 1.25, speed 1, label
// noise45 and kind Thud. Doubled braces come out as single ones.
void AppendObject(std::string& text, const std::string& indent, const std::string& name, int i,
                  const std::string& target) {
    fmt::format_to(std::back_inserter(text),
                   "{0}- name: {1}\n"
                   "{0}  position: [{2}, 0.5, {3}]\n"
                   "{0}  rotation: [0, {4}, 0]\n"
                   "{0}  scale: [1, 1.5, 1]\n"
                   "{0}  components:\n"
                   "{0}    - {{type: Lantern, lit: {5}, intensity: {6}, colour: [1, 0.8, 0.5]}}\n"
                   "{0}    - {{type: Patrol, speed: {7}, offset: [0, 0, 1], target: {8}}}\n"
                   "{0}    - {{type: Noise, label: noise{2}, kind: {9}, heardBy: [Player, Hearing]}}\n",
                   indent, name, i, i % 37, (i * 7) % 360, i % 2 == 0 ? "true" : "false", 0.25 * (i % 8),
                   1 + i % 5, target, i % 3 == 0 ? "Thud" : "Whisper");
}

std::string SceneText() {
    std::string text = "objects:\n";
    // The modulo closes the ring of areas: Area099's patrol goes to /Area000/Prop9.
    for (int a = 0; a < kAreas; ++a) {
        const std::string area = fmt::format("Area{:03}", a);
        // Each area's patrol goes to the next area's last prop; each prop's to its neighbour.
        AppendObject(text, "  ", area, a * kPerArea,
                     fmt::format("/Area{:03}/Prop{}", (a + 1) % kAreas, kPerArea - 1));
        // Sits at the depth of the area's own keys, two beyond its dash, so the props below nest
        // under that area.
        text += "    children:\n";
        for (int p = 1; p < kPerArea; ++p) {
            // Props run from 1 to 9 and the target wraps within them: Prop1 goes to Prop2, Prop8
            // to Prop9 and Prop9 back to Prop1.
            AppendObject(text, "      ", fmt::format("Prop{}", p), a * kPerArea + p,
                         fmt::format("/{}/Prop{}", area, p % (kPerArea - 1) + 1));
        }
    }
    return text;
}

void scene_load(benchmark::State& state) {
    const std::string text = SceneText();
    // Player and Hearing must be defined here because the heardBy lists in the text name them.
    const GameConfig game = GameConfig::Parse(
        "name: Bench\nlayers: {Default: 0, Player: 8, Hearing: 9}\nscenes: [bench]\n", "game.yaml");
    double seconds = 0;
    for (auto _ : state) {
        // A fresh world for each iteration keeps the object count below to this load's objects.
        // Building it and registering the types happen before the clock starts.
        World world;
        world.Types().Add<Lantern>();
        world.Types().Add<Patrol>();
        world.Types().Add<Noise>();
        const auto start = std::chrono::steady_clock::now();
        SceneLoader(world, game).Load(text, "bench.scene.yaml", 0);
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // UseManualTime below takes the iteration's time from this call, not from the library's
        // own clock.
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        if (world.ObjectCount() != size_t(kAreas * kPerArea))
            state.SkipWithError("the scene did not load whole");
    }
    // Mean milliseconds per load: 0.25 s over 50 iterations gives 5. The name's last word, ms,
    // becomes the unit in the headline.
    state.counters["scene_load_1000_ms"] = seconds * 1e3 / double(state.iterations());
}

BENCHMARK(scene_load)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return gw::bench::RunWithHeadlines(argc, argv);
}
