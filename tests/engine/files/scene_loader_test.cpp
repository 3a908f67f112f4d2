/*
 * Checks the scene loader from end to end: objects and component fields, references between them,
 * creation order, level geometry, sounds, sprites and the errors for bad text. Test components are
 * registered with a world, scene text is loaded into it, and the results are read from the world
 * and from the returned SceneContents. References are resolved and fields set before creation
 * hooks run, so a scene may refer to objects further down. A text with errors must create nothing,
 * which the error tests rely on as they reuse one world. The second fixture adds real files on
 * disk for the sections that load them.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files/game_config.h"
#include "engine/files/load_error.h"
#include "engine/files/scene_loader.h"
#include "platform/action_list.h"
#include "platform/box_collider.h"
#include "platform/mesh_collider.h"
#include "platform/rigid_body.h"
#include "platform/sprite.h"
#include "support/load_errors.h"
#include "support/png_file.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// Has a field for each kind of value the first test loads, so a kind the loader stops reading
// shows up there.
class Probe : public Component {
  public:
    enum class Mood { Calm, Scared };
    // A friend defined inside the class is found through the Mood argument alone. The position in
    // the array is the enumerator's value, Calm 0 and Scared 1, so the two lists must keep the
    // same order.
    friend constexpr auto EnumNames(Mood) { return std::array<std::string_view, 2>{"Calm", "Scared"}; }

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
    Ref<Probe> buddy;
    std::vector<Ref<Transform>> waypoints;
    ActionList OnDone;
    std::shared_ptr<const SoundClip> clip;
    std::shared_ptr<const Sprite> picture;

    // The texts given here are the keys a scene file uses and the names that appear in error
    // messages; a member left out could not be set from a file.
    static void Describe(TypeBuilder<Probe>& t) {
        t.Field("flag", &Probe::flag);
        t.Field("count", &Probe::count);
        t.Field("speed", &Probe::speed);
        t.Field("label", &Probe::label);
        t.Field("size", &Probe::size);
        t.Field("offset", &Probe::offset);
        t.Field("turn", &Probe::turn);
        t.Field("tint", &Probe::tint);
        t.Field("mask", &Probe::mask);
        t.Field("mood", &Probe::mood);
        t.Field("target", &Probe::target);
        t.Field("thing", &Probe::thing);
        t.Field("buddy", &Probe::buddy);
        t.Field("waypoints", &Probe::waypoints);
        t.Field("OnDone", &Probe::OnDone);
        t.Field("clip", &Probe::clip);
        t.Field("picture", &Probe::picture);
        // Makes Bump callable by name from an action list, as the OnDone entry {target: Other, op:
        // Bump, args: [5]} does.
        t.Op("Bump", &Probe::Bump, {Arg("by", 1)});
    }
    // Adds instead of assigning, so an action that ran twice would leave 10 rather than 5.
    void Bump(int by) { count += by; }
};

class NeedsProbe : public Component {
  public:
    // Adding this component to an object brings a Probe along if it needs one, which is what the
    // companion test depends on.
    static void Describe(TypeBuilder<NeedsProbe>& t) { t.Requires<Probe>(); }
};

struct SceneLoaderTest : ::testing::Test {
    World world;
    // Layer names in scene texts are looked up in this list, and the error for an unknown one
    // prints it in alphabetical order. Scene numbers follow the order of the scenes list, from 0.
    GameConfig game = GameConfig::Parse(
        "name: Test\nlayers: {Default: 0, Player: 8, Hearing: 9}\nscenes: [a, b]\n", "game.yaml");
    // Types have to be registered before a load; otherwise these names would be reported as
    // unknown component types.
    SceneLoaderTest() {
        world.Types().Add<Probe>();
        world.Types().Add<NeedsProbe>();
    }

    std::vector<std::string> Errors(const std::string& text) { return LoadErrors(world, game, text); }
};

// Gives every field of Probe a value that differs from its default, so a field the loader skips
// cannot pass by accident. NPC also points at Other, which stands further down in the text, so
// references have to wait until the objects exist.
TEST_F(SceneLoaderTest, EveryFieldKindRoundTrips) {
    SceneLoader(world, game)
        .Load(R"(
objects:
  - name: Yard
    tag: Player
    layer: Player
    position: [1, 2, 3]
    rotation: [0, 90, 0]
    scale: [2, 2, 2]
    children:
      - name: W0
        position: [0, 0, 4]
      - name: W1
        active: false
  - name: NPC
    components:
      - type: Probe
        flag: true
        count: 3
        speed: 2.5
        label: hello
        size: [1, 2]
        offset: [1, 2, 3]
        turn: [0, 45, 0]
        tint: [1, 0.5, 0]
        mask: [Player, Hearing]
        mood: Scared
        target: Yard/W0
        thing: /Yard
        buddy: Other
        waypoints: [Yard/W0, Yard/W1]
        OnDone:
          - {target: Other, op: Bump, args: [5]}
          - {target: Yard/W1, op: SetActive, args: [true]}
  - name: Other
    components:
      - type: Probe
        enabled: false
)",
              "s.yaml", 1);
    SceneObject* yard = world.Find("Yard");
    ASSERT_NE(yard, nullptr);
    EXPECT_EQ(yard->Tag(), "Player");
    EXPECT_EQ(yard->Layer(), 8);
    EXPECT_EQ(yard->SceneHandle(), 1);
    EXPECT_NEAR(yard->GetTransform().Position().x, 1, 1e-5);
    SceneObject* w0 = world.Find("W0");
    ASSERT_NE(w0, nullptr);
    // W0 is 4 along its parent's z axis. The scale of 2 makes that 8, the turn of 90 degrees about
    // y swings it onto x, and the parent's own x of 1 is added, giving 9.
    EXPECT_NEAR(w0->GetTransform().Position().x, 1 + 8, 1e-4);  // rotated and scaled by the parent
    // W1 is reached through its parent because it is inactive, and World::Find passes over
    // inactive objects.
    EXPECT_FALSE(yard->GetTransform().Find("W1")->GetObject().ActiveSelf());

    Probe* p = world.Find("NPC")->Get<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->size, Vec2(1, 2));
    EXPECT_EQ(p->offset, Vec3(1, 2, 3));
    // Compared by the angle between the rotations, as the same rotation can be written as two
    // quaternions of opposite sign.
    EXPECT_NEAR(Angle(p->turn, Euler(0, 45, 0)), 0, 1e-3);
    EXPECT_EQ(p->tint, (Color{1, 0.5f, 0, 1}));
    // The names become bits by layer number: Player is 8 and Hearing is 9.
    EXPECT_EQ(p->mask.bits, (1u << 8) | (1u << 9));
    EXPECT_EQ(p->mood, Probe::Mood::Scared);
    // Compares addresses: the path has to lead to that very transform, not to a copy with equal
    // values. The leading slash in \"/Yard\" on the next field is accepted as well.
    EXPECT_EQ(p->target.Get(), &w0->GetTransform());
    EXPECT_EQ(p->thing.Get(), yard);
    Probe* other = world.Find("Other")->Get<Probe>();
    EXPECT_EQ(p->buddy.Get(), other);
    // A disabled component is still created and can still be referred to; only its enabled state
    // differs.
    EXPECT_FALSE(other->Enabled());
    ASSERT_EQ(p->waypoints.size(), 2u);
    EXPECT_EQ(p->waypoints[1]->GetObject().Name(), "W1");

    // Runs both entries: the first takes Other's count from 0 to 5, the second switches on W1,
    // which the file had left inactive.
    p->OnDone.Invoke();
    EXPECT_EQ(other->count, 5);
    EXPECT_TRUE(yard->GetTransform().Find("W1")->GetObject().ActiveSelf());
}

// NeedsProbe brings in a Probe before the file's own Probe entries are reached. The first of those
// has to fill in the existing one instead of adding another.
TEST_F(SceneLoaderTest, ARequiredCompanionListedLaterIsConfiguredNotDoubled) {
    SceneLoader(world, game)
        .Load(R"(
objects:
  - name: A
    components:
      - {type: NeedsProbe}
      - {type: Probe, count: 4}
      - {type: Probe, count: 5}
)",
              "s.yaml", 0);
    std::vector<int> counts;
    for (Probe* p : world.Find("A")->GetAllInChildren<Probe>())
        counts.push_back(p->count);
    // A doubled companion would give three entries, one of them with the default count of 0.
    EXPECT_EQ(counts, (std::vector<int>{4, 5}));  // the companion took the first entry; the second is its own
}

// Positions count lines and columns from 1 and point at the value, or at the key when the key is
// what is wrong.
TEST_F(SceneLoaderTest, EachErrorNamesItsPlaceAndAFileWithErrorsLoadsNothing) {
    struct Case {
        const char* text;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"objects:\n  - name: A\n    components:\n      - type: Prob\n",
         {"s.yaml:4:15: A: unknown component type 'Prob'"}},
        {"objects:\n  - name: A\n    components:\n      - type: Probe\n        sped: 2\n",
         {"s.yaml:5:9: A: Probe has no field 'sped'"}},
        {"objects:\n  - name: A\n    components:\n      - type: Probe\n        speed: fast\n",
         {"s.yaml:5:16: A: Probe.speed: expected a number"}},
        {"objects:\n  - name: A\n    components:\n      - {type: Probe, mood: Angry}\n",
         {"s.yaml:4:29: A: Probe.mood: expected one of Calm, Scared"}},
        {"objects:\n  - name: A\n    components:\n      - {type: Probe, target: B/C}\n",
         {"s.yaml:4:31: A: Probe.target: no object at path 'B/C'"}},
        {"objects:\n  - name: A\n  - name: B\n    components:\n      - {type: Probe, buddy: A}\n",
         {"s.yaml:5:30: B: Probe.buddy: object 'A' has no Probe"}},
        {"objects:\n  - name: A\n  - name: A\n  - name: B\n    components:\n      - {type: Probe, thing: "
         "/A}\n",
         {"s.yaml:6:30: B: Probe.thing: path 'A' is not unique: more than one object is named 'A'"}},
        {"objects:\n  - name: A\n    layer: Grund\n",
         {"s.yaml:3:12: unknown layer 'Grund' (known: Default, Hearing, Player)"}},
        {"objects:\n  - name: A\n    colour: red\n",
         {"s.yaml:3:5: A: unknown key 'colour' (expected name, tag, layer, active, position, rotation, "
          "scale, "
          "components, children)"}},
        {"objects:\n  - name: A\n    position: [1, 2]\n",
         {"s.yaml:3:15: A: position: expected a list of 3 numbers"}},
        {"objects:\n  - name: A\n    components:\n      - type: Probe\n        OnDone: [{target: A, op: "
         "Fly}]\n",
         {"s.yaml:5:34: A: Probe.OnDone[0]: object 'A' has no operation 'Fly'"}},
        {"objects: [\n", {"s.yaml:2:1: did not find expected node content (while parsing a flow node)"}},
        {"objects: [{name: A, components: [{enabled: true}]}]\n",
         {"s.yaml:1:34: A: a component needs a type"}},
        {"objects:\n  - name: A\n    components:\n      - type: Probe\n        OnDone: [{target: A}]\n",
         {"s.yaml:5:18: A: Probe.OnDone[0]: expected {target, op, args}"}},
        {"objects:\n  - name: A\n    components:\n      - {type: Probe, speed: x, count: y}\n  - name: B\n   "
         " layer: Q\n",
         {"s.yaml:6:12: unknown layer 'Q' (known: Default, Hearing, Player)",
          "s.yaml:4:30: A: Probe.speed: expected a number",
          "s.yaml:4:40: A: Probe.count: expected a whole number"}},
        {"templates:\n  - name: T\ntemplates:\n  - name: U\n",
         {"s.yaml:3:1: duplicate key 'templates' (first at 1:1)"}},
        {"objects:\n  - name: A\n    components:\n      - {type: Probe, mood: 2}\n",
         {"s.yaml:4:29: A: Probe.mood: expected one of Calm, Scared, or its number from 0 to 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Errors(c.text), c.errors);
        // Some cases hold valid objects next to the mistake, and not even those may be created.
        // The next case needs the empty world too.
        EXPECT_EQ(world.ObjectCount(), 0u);
    }
}

// Writes its hooks to the world's log, which the test captures.
struct Witness : Component {
    // Lets OnCreate show whether references were already filled in when it ran.
    Ref<Transform> target;
    static void Describe(TypeBuilder<Witness>& t) { t.Field("target", &Witness::target); }
    // Puts the object's name in front, so one log shows the order across objects.
    void Say(const std::string& what) { GetWorld().GetLog().Info(Name() + ":" + what); }
    void OnCreate() override { Say(target ? "Create(target set)" : "Create"); }
    void OnEnabled() override { Say("Enabled"); }
    void OnFirstFrame() override { Say("FirstFrame"); }
};

// Object a refers to b/c, which comes later in the file, so \"target set\" can only be logged if
// the whole file is wired up before the first hook.
TEST_F(SceneLoaderTest, CreationStepsRunInFileOrderAfterEveryFieldIsSet) {
    world.Types().Add<Witness>();
    // Has to exist before the load, since the creation hooks write their lines during it.
    LogCapture log(world.GetLog());
    SceneLoader(world, game)
        .Load(R"(
objects:
  - name: a
    components: [{type: Witness, target: b/c}]
  - name: b
    children:
      - name: c
        components: [{type: Witness}, {type: Witness, enabled: false}]
  - name: off
    active: false
    components: [{type: Witness}]
)",
              "s.yaml", 0);
    // Each component is created and enabled before the next one is created. The second Witness on
    // c is disabled and gets only its Create, and the one on the inactive object gets no hook at
    // all.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"a:Create(target set)", "a:Enabled", "c:Create",
                                                     "c:Enabled", "c:Create"}));
    // Drops the lines of the load, so the next check sees only what the frame adds.
    log.Clear();
    world.Frame(0.1f);
    // The first-frame hook waits for a frame and goes only to the two components that are enabled
    // on active objects.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"a:FirstFrame", "c:FirstFrame"}));
    EXPECT_EQ(world.Find("off"), nullptr);  // inactive
}

TEST_F(SceneLoaderTest, GameFileListsScenesAndRefusesNamesThatAreNotPlain) {
    // The index is the place in the scenes list counted from 0; a name not in the list gives an
    // empty result.
    EXPECT_EQ(game.BuildIndex("b"), 1);
    EXPECT_FALSE(game.BuildIndex("c"));
    // The scene name becomes part of a file name, b giving b.scene.yaml, which is why names with
    // dots or slashes are refused below.
    EXPECT_EQ(game.SceneFile(1).filename(), "b.scene.yaml");
    try {
        // Holds three separate mistakes, and they are expected together in file order. Layers stop
        // at 31 because a mask has 32 bits, one for each layer.
        GameConfig::Parse("scenes: [yard, ../etc/passwd, yard]\nlayers: {Far: 40}\n", "game.yaml");
        FAIL() << "expected errors";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.Errors(),
                  (std::vector<std::string>{
                      "game.yaml:1:16: scenes: expected a plain name (letters, digits, '_' and '-')",
                      "game.yaml:1:31: scenes: 'yard' is listed twice",
                      "game.yaml:2:15: layers: 'Far' expected a number 0..31"}));
    }
}

// A long list is checked for repeats in one pass: 100,000 names, the last one repeating the first.
TEST_F(SceneLoaderTest, GameFileFindsARepeatInALongList) {
    std::string text = "scenes:\n";
    for (int i = 0; i < 100'000; ++i)
        text += "  - s" + std::to_string(i) + "\n";
    text += "  - s0\n";
    try {
        GameConfig::Parse(text, "game.yaml");
        FAIL() << "expected errors";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.Errors(), std::vector<std::string>{"game.yaml:100002:5: scenes: 's0' is listed twice"});
    }
}

// A one-second mono 16-bit WAV of silence, written byte by byte.
void WriteWav(const std::filesystem::path& file, int rate) {
    // Binary mode keeps the bytes as they are written, without any translation of line ends.
    std::ofstream out(file, std::ios::binary);
    // Writes the number as it lies in memory, which matches the little-endian order of WAV on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // One second of mono sound at 2 bytes a sample: a rate of 8000 gives 16000 bytes.
    const uint32_t bytes = uint32_t(rate) * 2;
    out << "RIFF";
    // This size leaves out the first 8 bytes of the file: 4 for \"WAVE\", 24 for the format chunk
    // and 8 for the data chunk's header make 36, and the samples follow.
    u32(36 + bytes);
    out << "WAVEfmt ";
    // In order: chunk length, PCM, one channel, samples a second, bytes a second, bytes per sample
    // frame and bits per sample. The commas run the calls from left to right, and the format
    // depends on that order.
    u32(16), u16(1), u16(1), u32(uint32_t(rate)), u32(uint32_t(rate) * 2), u16(2), u16(16);
    out << "data";
    u32(bytes);
    // Zero is the middle of signed 16-bit samples, thus silence.
    for (uint32_t i = 0; i < bytes; ++i)
        out.put(0);
}

struct LevelSectionsTest : SceneLoaderTest {
    TempFolder temp;  // tests run in parallel: each its own folder
    // Set from temp, so it has to stay declared after it: members are initialized in the order of
    // declaration.
    std::filesystem::path folder = temp.Path();
    // Puts a good and a broken file of each sort in place. The broken ones can be opened and read,
    // so a load that names them fails in decoding and not earlier.
    LevelSectionsTest() {
        std::filesystem::create_directories(folder / "sounds");
        WriteWav(folder / "sounds" / "step.wav", 8000);
        std::ofstream(folder / "sounds" / "broken.wav") << "not a sound at all";
        std::filesystem::create_directories(folder / "sprites");
        WritePng(folder / "sprites" / "hand.png", 3, 2, {255, 0, 0, 128});
        std::ofstream(folder / "sprites" / "broken.png") << "not a picture at all";
        // Asset paths in the scene texts are relative to this folder; the base fixture's config,
        // parsed from text, has to be pointed at it.
        game.folder = folder;
    }
};

// Covers both forms of geometry and the four sources of a sound: a file, a tone, noise and
// silence.
TEST_F(LevelSectionsTest, GeometryNavMeshAndSoundsAreRead) {
    SceneContents contents = SceneLoader(world, game)
                                 .Load(R"(
navMesh: {agentRadius: 0.4, agentSlope: 30, cellSize: 0.25}
geometry:
  - {name: Floor, box: [40, 1, 40], position: [0, -0.5, 0], layer: Player}
  - {name: Ramp, rotation: [0, 90, 0], area: 2, mesh: {vertices: [[0, 0, 0], [1, 0, 0], [0, 1, 1]], triangles: [0, 1, 2]}}
assets:
  sounds:
    step: {file: sounds/step.wav}
    hum: {tone: {frequency: 220, seconds: 0.5, volume: 0.5, wave: square}}
    hiss: {noise: {seconds: 0.25, seed: 3}}
    hush: {silence: 2}
objects:
  - name: NPC
    components: [{type: Probe, clip: hum}]
)",
                                       "s.yaml", 0);
    EXPECT_FLOAT_EQ(contents.navMesh.agentRadius, 0.4f);
    EXPECT_FLOAT_EQ(contents.navMesh.agentSlope, 30);
    EXPECT_FLOAT_EQ(contents.navMesh.cellSize, 0.25f);
    // A setting the scene leaves out keeps its default.
    EXPECT_FLOAT_EQ(contents.navMesh.agentHeight, NavMeshSettings{}.agentHeight);
    ASSERT_EQ(contents.geometry.size(), 2u);
    EXPECT_EQ(contents.geometry[0].kind, LevelShape::Kind::Box);
    EXPECT_EQ(contents.geometry[0].size, Vec3(40, 1, 40));
    EXPECT_EQ(contents.geometry[0].layer, 8);
    EXPECT_EQ(contents.geometry[1].kind, LevelShape::Kind::Mesh);
    EXPECT_EQ(contents.geometry[1].triangles, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(contents.geometry[1].area, 2);
    ASSERT_EQ(contents.sounds.size(), 4u);
    // The file holds 16000 bytes, which is 8000 samples at 8000 a second, so one second.
    EXPECT_FLOAT_EQ(contents.sounds.at("step")->Length(), 1);
    EXPECT_EQ(contents.sounds.at("step")->SampleRate(), 8000);
    EXPECT_FLOAT_EQ(contents.sounds.at("hush")->Length(), 2);
    // The component holds the same clip as the scene's table, compared by pointer.
    EXPECT_EQ(world.Find("NPC")->Get<Probe>()->clip, contents.sounds.at("hum"));

    // The same shapes as static colliders, under one root that goes with the scene.
    ASSERT_EQ(contents.roots.size(), 2u);
    // The scene's own object, NPC, is root 0; the root made for the geometry comes after it.
    SceneObject& geometry = *contents.roots[1];
    EXPECT_EQ(geometry.Name(), "geometry");
    ASSERT_EQ(geometry.GetTransform().ChildCount(), 2u);
    SceneObject& floor = geometry.GetTransform().Child(0)->GetObject();
    EXPECT_EQ(floor.Name(), "Floor");
    EXPECT_EQ(floor.Layer(), 8);
    EXPECT_EQ(floor.GetTransform().Position(), Vec3(0, -0.5f, 0));
    ASSERT_NE(floor.Get<BoxCollider>(), nullptr);
    EXPECT_EQ(floor.Get<BoxCollider>()->size, Vec3(40, 1, 40));
    SceneObject& ramp = geometry.GetTransform().Child(1)->GetObject();
    EXPECT_EQ(ramp.Name(), "Ramp");
    EXPECT_NEAR(Angle(ramp.GetTransform().Rotation(), Euler(0, 90, 0)), 0, 1e-3f);
    ASSERT_NE(ramp.Get<MeshCollider>(), nullptr);
    EXPECT_EQ(ramp.Get<MeshCollider>()->vertices, contents.geometry[1].vertices);
    EXPECT_EQ(ramp.Get<MeshCollider>()->triangles, (std::vector<int>{0, 1, 2}));
    // Without a rigid body the collider belongs to the fixed level and is not moved by physics.
    EXPECT_EQ(ramp.Get<RigidBody>(), nullptr);
    // A scene without geometry gets no extra root, only its own object.
    EXPECT_EQ(SceneLoader(world, game).Load("objects: [{name: Other}]\n", "t.yaml", 1).roots.size(), 1u);
}

// The 40 silences would last 23960 s if counted one by one, far over the limit of 600 s. Counted
// once they take 599 s, and the two different tones of 0.1 s bring the total to 599.2 s.
TEST_F(LevelSectionsTest, IdenticalGeneratedSoundsShareOneClipAndCountOnce) {
    std::string text = "assets:\n  sounds:\n";
    for (int i = 0; i < 40; ++i)
        text += "    long" + std::to_string(i) + ": {silence: 599}\n";
    text +=
        "    beep: {tone: {frequency: 880, seconds: 0.1}}\n    beep2: {tone: {frequency: 880, seconds: "
        "0.1}}\n";
    text += "    other: {tone: {frequency: 440, seconds: 0.1}}\n";
    // Sits exactly on the limit: two equal silences of 600 s count as one and load without an
    // error.
    ASSERT_EQ(Errors("assets:\n  sounds:\n    a: {silence: 600}\n    b: {silence: 600}\n"),
              std::vector<std::string>{});
    SceneContents contents = SceneLoader(world, game).Load(text, "s.yaml", 2);
    ASSERT_EQ(contents.sounds.size(), 43u);
    // Equal sample addresses mean one shared buffer, while the next check shows that each entry
    // still keeps its own name.
    EXPECT_EQ(contents.sounds.at("long0")->Samples().data(), contents.sounds.at("long39")->Samples().data());
    EXPECT_EQ(contents.sounds.at("long39")->Name(), "long39");
    EXPECT_EQ(contents.sounds.at("beep")->Samples().data(), contents.sounds.at("beep2")->Samples().data());
    // A different frequency makes a different sound, which must not be shared.
    EXPECT_NE(contents.sounds.at("beep")->Samples().data(), contents.sounds.at("other")->Samples().data());
}

TEST_F(LevelSectionsTest, BadSectionsAreErrorsWithTheirPlace) {
    struct Case {
        const char* text;
        std::string error;
    };
    // A FIFO with no writer (an open that blocks would hang the load), and a link out of the game folder.
    const std::filesystem::path real = std::filesystem::canonical(folder);
    ASSERT_EQ(::mkfifo((folder / "sounds" / "pipe.wav").c_str(), 0600), 0);
    // Lies beside the temporary folder and takes its unique name, so parallel tests do not
    // collide. It is a valid sound, so the refusal has to come from where it is and not from what
    // it holds.
    WriteWav(temp.Path().parent_path() / (temp.Path().filename().string() + "-outside.wav"), 8000);
    std::filesystem::create_symlink(
        temp.Path().parent_path() / (temp.Path().filename().string() + "-outside.wav"),
        folder / "sounds" / "outside.wav");
    // A mesh with one vertex allows only index 0, hence \"from 0 to 0\". The two sounds in the
    // last case differ, so both count: 600 + 0.5 = 600.5 s, reported at the entry that passes the
    // limit.
    const Case cases[] = {
        {"navMesh: {agentSlope: 120}\n", "s.yaml:1:23: navMesh: agentSlope: expected a number from 0 to 90"},
        {"navMesh: {radius: 1}\n",
         "s.yaml:1:11: navMesh: unknown key 'radius' (expected agentRadius, agentHeight, agentClimb, "
         "agentSlope, "
         "cellSize, cellHeight)"},
        {"geometry:\n  - {name: A, box: [1, 0, 1]}\n",
         "s.yaml:2:20: geometry: A: box: expected a size of 3 numbers above 0"},
        {"geometry:\n  - {name: A, mesh: {vertices: [[0, 0, 0]], triangles: [0, 0, 1]}}\n",
         "s.yaml:2:63: geometry: A: mesh: a vertex index from 0 to 0"},
        {"geometry:\n  - {name: A}\n", "s.yaml:2:5: geometry: A: needs a box or a mesh"},
        {"assets:\n  sounds:\n    x: {file: ../secret.wav}\n",
         "s.yaml:3:15: assets: sounds: x: file: '../secret.wav' is not inside the game folder"},
        {"assets:\n  sounds:\n    x: {file: /etc/passwd}\n",
         "s.yaml:3:15: assets: sounds: x: file: '/etc/passwd' is not inside the game folder"},
        {"assets:\n  sounds:\n    x: {tone: {frequency: 0}}\n",
         "s.yaml:3:27: assets: sounds: x: tone.frequency: expected a number from 1 to 20000"},
        {"objects:\n  - name: A\n    components: [{type: Probe, clip: nope}]\n",
         "s.yaml:3:38: A: Probe.clip: expected the name of a sound in the scene's assets (known: none)"},
        {"assets:\n  sounds:\n    x: {file: sounds/pipe.wav}\n",
         "s.yaml:3:15: assets: sounds: x: cannot open " + (real / "sounds" / "pipe.wav").string() +
             ": it is not a regular file"},
        {"assets:\n  sounds:\n    x: {file: sounds/outside.wav}\n",
         "s.yaml:3:15: assets: sounds: x: file: 'sounds/outside.wav' leads out of the game folder"},
        {"assets:\n  sounds:\n    a: {silence: 600}\n    b: {tone: {seconds: 0.5}}\n",
         "s.yaml:4:15: assets: sounds: b: the scene's generated sounds would last 600.5 s; a scene may "
         "generate at most 600 s of sound in all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Errors(c.text), std::vector<std::string>{c.error});
        EXPECT_EQ(world.ObjectCount(), 0u);
    }
    // The temporary folder does not contain this file, so it needs its own removal.
    std::filesystem::remove(temp.Path().parent_path() / (temp.Path().filename().string() + "-outside.wav"));
    const std::vector<std::string> errors = Errors("assets:\n  sounds:\n    x: {file: sounds/broken.wav}\n");
    // Stops the test here if the list is empty, before errors[0] is read. Only the start of the
    // message and the file name are checked, leaving the decoder's own words open.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("s.yaml:3:15: assets: sounds: x: cannot decode ")) << errors[0];
    EXPECT_NE(errors[0].find("broken.wav"), std::string::npos);
}

// Covers sprites from a file and from a swatch, with and without the optional size and
// pixelsPerUnit.
TEST_F(LevelSectionsTest, SpritesAndLightingAreRead) {
    SceneContents contents = SceneLoader(world, game)
                                 .Load(R"(
assets:
  sprites:
    hand: {file: sprites/hand.png, pixelsPerUnit: 50}
    red: {swatch: {color: [1, 0, 0], size: [4, 8]}}
    dot: {swatch: {color: [0, 0, 1, 0.5]}}
lighting: {ambient: [0.1, 0.2, 0.3]}
objects:
  - name: Sign
    components: [{type: Probe, picture: hand}]
)",
                                       "s.yaml", 0);
    ASSERT_EQ(contents.sprites.size(), 3u);
    const Sprite& hand = *contents.sprites.at("hand");
    EXPECT_EQ(hand.Name(), "hand");
    EXPECT_EQ(hand.Width(), 3);
    EXPECT_EQ(hand.Height(), 2);
    EXPECT_FLOAT_EQ(hand.PixelsPerUnit(), 50);
    // The last pixel of the 3 by 2 picture. The file's alpha byte of 128 becomes 128 / 255, about
    // 0.502.
    EXPECT_EQ(hand.PixelAt(2, 1), (Color{1, 0, 0, 128 / 255.0f}));
    // Column 3 is just outside a picture 3 wide; reading there gives transparent black instead of
    // failing.
    EXPECT_EQ(hand.PixelAt(3, 0), (Color{0, 0, 0, 0}));
    EXPECT_EQ(contents.sprites.at("red")->Width(), 4);
    EXPECT_EQ(contents.sprites.at("red")->PixelAt(0, 7), Color::Red());
    // A swatch without a size is 100 pixels high.
    EXPECT_EQ(contents.sprites.at("dot")->Height(), 100);
    EXPECT_FLOAT_EQ(contents.sprites.at("dot")->PixelsPerUnit(), Sprite::kDefaultPixelsPerUnit);
    EXPECT_EQ(world.Find("Sign")->Get<Probe>()->picture, contents.sprites.at("hand"));
    EXPECT_EQ(contents.ambient, (Color{0.1f, 0.2f, 0.3f, 1}));
}

// A picture of the largest size named by eight entries is decoded once: with three more of that size
// the scene holds exactly what a scene may, and one pixel more is refused at the entry that passes it.
TEST_F(LevelSectionsTest, EntriesShareAFileAndTheScenesPixelsAreBounded) {
    // A picture of 4096 by 4096 has 16777216 pixels, and four of them make the limit of 67108864.
    // The eight wall entries count as one picture, but the three plain swatches count one by one
    // although they are alike, so the total is exactly four.
    WritePng(folder / "sprites" / "wall.png", Sprite::kMaxSide, Sprite::kMaxSide, {0, 0, 255, 255});
    std::string text = "assets:\n  sprites:\n";
    for (int i = 0; i < 8; ++i)
        text += fmt::format("    wall{}: {{file: sprites/wall.png, pixelsPerUnit: {}}}\n", i, 10 + i);
    for (int i = 0; i < 3; ++i)
        text += fmt::format("    plain{}: {{swatch: {{color: [1, 1, 1], size: [4096, 4096]}}}}\n", i);
    {
        // Kept to this block, so the scene's hold on these large pictures ends before the text is
        // loaded again.
        const SceneContents contents = SceneLoader(world, game).Load(text, "s.yaml", 0);
        ASSERT_EQ(contents.sprites.size(), 11u);
        const Sprite& first = *contents.sprites.at("wall0");
        const Sprite& last = *contents.sprites.at("wall7");
        EXPECT_EQ(last.Name(), "wall7");
        // The entries differ only in this value, 10 + 7 = 17 for the last, so sharing the pixels
        // must not mean sharing the settings.
        EXPECT_FLOAT_EQ(last.PixelsPerUnit(), 17);
        EXPECT_EQ(last.PixelAt(4095, 4095), Color::Blue());
        // The same address shows that the file's pixels are held once.
        EXPECT_EQ(last.Pixels().data(), first.Pixels().data());
    }
    text += "    dot: {swatch: {color: [1, 1, 1], size: [1, 1]}}\n";
    EXPECT_EQ(Errors(text), std::vector<std::string>{
                                "s.yaml:14:19: assets: sprites: dot: the scene's sprites would hold 67108865 "
                                "pixels; a scene may hold at most 67108864 (4 pictures of 4096 by 4096)"});
}

TEST_F(LevelSectionsTest, BadSpritesAndLightingAreErrorsWithTheirPlace) {
    const std::filesystem::path real = std::filesystem::canonical(folder);
    // A pipe without a writer would block an ordinary open, so the load has to notice that it is
    // not a regular file.
    ASSERT_EQ(::mkfifo((folder / "sprites" / "pipe.png").c_str(), 0600), 0);
    // One pixel wider than the longest allowed side, yet tiny in area, so only the check on the
    // side can refuse it.
    WritePng(folder / "sprites" / "huge.png", Sprite::kMaxSide + 1, 1, {0, 0, 0, 255});
    // An entry needs exactly one source, so naming both a file and a swatch is an error at the
    // entry itself. The limits are tried just outside the range: a side of 0 and a pixelsPerUnit
    // of 0.
    const std::pair<const char*, std::string> cases[] = {
        {"assets:\n  sprites:\n    x: {file: ../secret.png}\n",
         "s.yaml:3:15: assets: sprites: x: file: '../secret.png' is not inside the game folder"},
        {"assets:\n  sprites:\n    x: {file: sprites/pipe.png}\n",
         "s.yaml:3:15: assets: sprites: x: cannot open " + (real / "sprites" / "pipe.png").string() +
             ": it is not a regular file"},
        {"assets:\n  sprites:\n    x: {file: sprites/huge.png}\n",
         "s.yaml:3:15: assets: sprites: x: cannot decode " + (real / "sprites" / "huge.png").string() +
             ": 4097 x 1 pixels is larger than 4096 a side"},
        {"assets:\n  sprites:\n    x: {file: a.png, swatch: {color: [1, 1, 1]}}\n",
         "s.yaml:3:8: assets: sprites: x: expected {file: PATH} or {swatch: {color: [r, g, b, a], size: [w, "
         "h]}}, with an optional pixelsPerUnit"},
        {"assets:\n  sprites:\n    x: {swatch: {size: [2, 2]}}\n",
         "s.yaml:3:17: assets: sprites: x: swatch: needs a color"},
        {"assets:\n  sprites:\n    x: {swatch: {color: [1, 1, 1], size: [0, 2]}}\n",
         "s.yaml:3:42: assets: sprites: x: swatch: size: expected 2 whole numbers from 1 to 4096"},
        {"assets:\n  sprites:\n    x: {swatch: {color: [1, 1, 1]}, pixelsPerUnit: 0}\n",
         "s.yaml:3:52: assets: sprites: x: pixelsPerUnit: expected a number above 0"},
        {"assets:\n  pictures: {}\n",
         "s.yaml:2:3: assets: unknown key 'pictures' (expected sounds, sprites)"},
        {"objects:\n  - name: A\n    components: [{type: Probe, picture: nope}]\n",
         "s.yaml:3:41: A: Probe.picture: expected the name of a sprite in the scene's assets (known: none)"},
        {"lighting: {ambient: [1, 1]}\n",
         "s.yaml:1:21: lighting: ambient: expected a list of 3 or 4 numbers"},
        {"lighting: {dawn: 1}\n",
         "s.yaml:1:12: lighting: unknown key 'dawn' (expected ambient, sky, fog, sun)"},
    };
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Errors(text), std::vector<std::string>{error});
        // Holds for the case with an object too: its unknown picture keeps A from being created.
        EXPECT_EQ(world.ObjectCount(), 0u);
    }
    // Kept out of the table because only the start of this message is fixed; the rest comes from
    // decoding.
    const std::vector<std::string> errors =
        Errors("assets:\n  sprites:\n    x: {file: sprites/broken.png}\n");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("s.yaml:3:15: assets: sprites: x: cannot decode ")) << errors[0];
}

}  // namespace
}  // namespace gw
