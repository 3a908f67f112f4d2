/*
 * Exercises how the scene loader uses the type registry: records nested in components, references
 * by type or interface, and actions bound to overloaded operations. The fixture registers a few
 * small component types in its constructor, and the tests load a shared stage of objects followed
 * by an object "B" that carries a Board. Successful loads are checked through Board's fields and
 * through the list of calls its operations record. Failing loads are checked by their exact
 * message and by the world staying empty, which also lets one world serve a whole table of cases.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/files/game_config.h"
#include "engine/files/scene_loader.h"
#include "platform/action_list.h"
#include "platform/record.h"
#include "platform/sound_clip.h"
#include "support/load_errors.h"

namespace gw {
namespace {

// An interface outside the Component hierarchy, there to show that a scene reference can be typed
// by something that is not a component.
class IRingable {
  public:
    virtual ~IRingable() = default;
    virtual void Ring() = 0;
};

class Bell : public Component, public IRingable {
  public:
    int rung = 0;
    void Ring() override { ++rung; }
    // Registers the interface for Bell; C++ inheritance alone tells the registry nothing, and this
    // is what links a Ref<IRingable> to a Bell.
    static void Describe(TypeBuilder<Bell>& t) { t.Implements<IRingable>(); }
};

// Note and CodeNote form the smallest base and derived pair. They decide the reference and
// overload cases, where a CodeNote also counts as a Note.
class Note : public Component {};
class CodeNote : public Note {
  public:
    static void Describe(TypeBuilder<CodeNote>& t) { t.Inherit<Note>(); }
};

// Records as an animation of a hand would hold them: sounds and colliders tied to frames.
struct FrameSound {
    int startFrameIndex = 0;
    std::vector<std::shared_ptr<const SoundClip>> randomClips;
    static void Describe(RecordBuilder<FrameSound>& r) {
        // The lower bound is inclusive, so the default 0 is itself a valid value.
        r.Member("startFrameIndex", &FrameSound::startFrameIndex).Min(0);
        r.Member("randomClips", &FrameSound::randomClips);
    }
};

struct FrameVolume {
    int startFrameIndex = 0;
    int endFrameIndex = 0;
    Ref<Transform> col;
    static void Describe(RecordBuilder<FrameVolume>& r) {
        r.Member("startFrameIndex", &FrameVolume::startFrameIndex);
        r.Member("endFrameIndex", &FrameVolume::endFrameIndex);
        // Required has no default to fall back on: an entry without 'col' is an error at the entry
        // itself, while the two indices may be left out.
        r.Member("col", &FrameVolume::col).Required();
    }
};

// A record that holds lists of other records, which makes error paths such as
// Board.clips[1].sfx[0].startFrameIndex possible. Members left out of the file keep the
// initializers given here.
struct Clip {
    bool loop = false;
    float duration = 1;
    std::vector<FrameSound> sfx;
    std::vector<FrameVolume> frameColliders;
    static void Describe(RecordBuilder<Clip>& r) {
        r.Member("loop", &Clip::loop);
        r.Member("duration", &Clip::duration).Min(0);
        r.Member("sfx", &Clip::sfx);
        r.Member("frameColliders", &Clip::frameColliders);
    }
};

// Reached from scene data: overloads, references of every kind, records, and events with values.
class Board : public Component {
  public:
    float glow = 0.5f;
    Clip idle;
    std::vector<Clip> clips;
    Ref<Note> note;
    Ref<Component> anything;
    Ref<IRingable> ringer;
    ActionList OnClick;
    ActionListOf<float> OnSlide;
    ActionListOf<bool> OnToggle;
    // The operations below append here in the order they run, so a test can see both which
    // overload was chosen and in what sequence.
    std::vector<std::string> calls;

    void Show(Ref<Note>) { calls.push_back("note"); }
    void Show(Ref<CodeNote>) { calls.push_back("code note"); }
    void Move(Vec3) { calls.push_back("vector"); }
    void Move(Ref<Transform>) { calls.push_back("transform"); }
    // The int overload logs its value and the float one just its type, so "int 2" and "float" tell
    // the two apart.
    void Count(int n) { calls.push_back("int " + std::to_string(n)); }
    void Count(float) { calls.push_back("float"); }
    void Pick(int, float) { calls.push_back("int, float"); }
    void Pick(float, int) { calls.push_back("float, int"); }
    void Scale(float by, int times) { calls.push_back(fmt::format("scale {} x{}", by, times)); }

    static void Describe(TypeBuilder<Board>& t) {
        // Both ends belong to the range: 1 loads, while 1.5 and -0.01 are refused.
        t.Field("glow", &Board::glow).Range(0, 1);
        t.Field("idle", &Board::idle);
        t.Field("clips", &Board::clips);
        t.Field("note", &Board::note);
        t.Field("anything", &Board::anything);
        t.Field("ringer", &Board::ringer);
        t.Field("OnClick", &Board::OnClick);
        t.Field("OnSlide", &Board::OnSlide);
        t.Field("OnToggle", &Board::OnToggle);
        // Each overload is registered separately under the same name. The cast is needed because
        // &Board::Show alone names two functions and the compiler could not pick one.
        t.Op("Show", static_cast<void (Board::*)(Ref<Note>)>(&Board::Show), {Arg("note")});
        t.Op("Show", static_cast<void (Board::*)(Ref<CodeNote>)>(&Board::Show), {Arg("codeNote")});
        t.Op("Move", static_cast<void (Board::*)(Vec3)>(&Board::Move), {Arg("position")});
        t.Op("Move", static_cast<void (Board::*)(Ref<Transform>)>(&Board::Move), {Arg("target")});
        t.Op("Count", static_cast<void (Board::*)(int)>(&Board::Count), {Arg("n")});
        t.Op("Count", static_cast<void (Board::*)(float)>(&Board::Count), {Arg("n")});
        // The argument types are mirrored on purpose: whole numbers for both fit either overload
        // equally well, while one fractional number settles the choice.
        t.Op("Pick", static_cast<void (Board::*)(int, float)>(&Board::Pick), {Arg("a"), Arg("b")});
        t.Op("Pick", static_cast<void (Board::*)(float, int)>(&Board::Pick), {Arg("a"), Arg("b")});
        // The default 2 lets a caller pass just 'by', which is how a dynamic entry with a single
        // event value can call this operation.
        t.Op("Scale", &Board::Scale, {Arg("by"), Arg("times", 2)});
    }
};

// Gives each test its own world with the four types registered before any scene text is read; a
// type that is not registered would be reported as unknown.
struct SceneLoaderRegistryTest : ::testing::Test {
    World world;
    GameConfig game = GameConfig::Parse("name: Test\nlayers: {Default: 0}\nscenes: [a]\n", "game.yaml");
    SceneLoaderRegistryTest() {
        world.Types().Add<Board>();
        world.Types().Add<Bell>();
        world.Types().Add<Note>();
        world.Types().Add<CodeNote>();
    }
    void Load(const std::string& text) { SceneLoader(world, game).Load(text, "s.yaml", 1); }
    std::vector<std::string> Errors(const std::string& text) { return LoadErrors(world, game, text); }
    // Needs a successful load that created an active "B" with a Board; neither pointer is checked
    // here.
    Board& TheBoard() { return *world.Find("B")->Get<Board>(); }
};

// Objects the cases below point at; each case adds one component on "B".
constexpr const char* kStage = R"(
assets:
  sounds:
    ding: {tone: {frequency: 440, seconds: 0.1}}
    dong: {tone: {frequency: 220, seconds: 0.1}}
objects:
  - name: Plain
    components: [{type: Note}]
  - name: Code
    components: [{type: CodeNote}]
  - name: Both
    components: [{type: Note}, {type: CodeNote}]
  - name: Ringer
    components: [{type: Note}, {type: Bell}]
  - name: Spot
    position: [1, 2, 3]
)";

// Covers a record as a single field and as list elements, with values given, left out, and an
// empty {} that must produce a complete default Clip.
TEST_F(SceneLoaderRegistryTest, RecordsAreReadAloneAndInListsWithTheirDefaults) {
    Load(std::string(kStage) + R"(
  - name: B
    components:
      - type: Board
        idle: {loop: true, sfx: [{randomClips: [ding]}]}
        clips:
          - duration: 0.5
            sfx: [{startFrameIndex: 1, randomClips: [ding, dong]}, {startFrameIndex: 3}]
            frameColliders: [{startFrameIndex: 1, endFrameIndex: 2, col: Spot}]
          - {}
)");
    Board& board = TheBoard();
    EXPECT_TRUE(board.idle.loop);
    EXPECT_EQ(board.idle.duration, 1) << "a member left out keeps its default";
    ASSERT_EQ(board.idle.sfx.size(), 1u);
    EXPECT_EQ(board.idle.sfx[0].startFrameIndex, 0);
    // at(0) throws on an empty list, so a clip that was not read fails the test instead of reading
    // out of bounds.
    EXPECT_EQ(board.idle.sfx[0].randomClips.at(0)->Name(), "ding");

    ASSERT_EQ(board.clips.size(), 2u);
    const Clip& swing = board.clips[0];
    EXPECT_FALSE(swing.loop);
    EXPECT_EQ(swing.duration, 0.5f);
    ASSERT_EQ(swing.sfx.size(), 2u);
    EXPECT_EQ(swing.sfx[0].randomClips.size(), 2u);
    EXPECT_EQ(swing.sfx[1].startFrameIndex, 3);
    EXPECT_TRUE(swing.sfx[1].randomClips.empty());
    ASSERT_EQ(swing.frameColliders.size(), 1u);
    EXPECT_EQ(swing.frameColliders[0].endFrameIndex, 2);
    EXPECT_EQ(swing.frameColliders[0].col.Get(), &world.Find("Spot")->GetTransform());
    EXPECT_EQ(board.clips[1].duration, 1);

    // A copy of the object carries copies of its records, references and all.
    SceneObject& copy = world.Instantiate(*world.Find("B"));
    const Board& copied = *copy.Get<Board>();
    ASSERT_EQ(copied.clips.size(), 2u);
    // Spot lies outside the copied object, so the copy's reference must still lead to the same
    // Spot.
    EXPECT_EQ(copied.clips[0].frameColliders[0].col.Get(), &world.Find("Spot")->GetTransform());
    // Compares the shared pointers themselves: the copy shares the sound clip and does not
    // duplicate it.
    EXPECT_EQ(copied.idle.sfx[0].randomClips.at(0), board.idle.sfx[0].randomClips.at(0));
}

// Each case has exactly one mistake and expects exactly one message, so a follow-up error caused
// by the first one would fail the test too.
TEST_F(SceneLoaderRegistryTest, EachFieldKindNamesItsPlaceWhenItIsWrong) {
    struct Case {
        const char* component;
        std::string error;
    };
    // The order of checks for a typed reference shows in the cases: a Bell asked of Code fails
    // because Code has none, at the type name, while a Bell on Ringer is found and then refused as
    // not being a Note, at the whole reference. A Ref<Component> takes no plain path, because
    // nothing would say which component is meant.
    const Case cases[] = {
        // records: every error points inside the record
        {"{type: Board, clips: [{duration: -1}]}",
         "s.yaml:18:51: B: Board.clips[0].duration: expected a number of at "
         "least 0"},
        {"{type: Board, clips: [{}, {sfx: [{startFrameIndex: x}]}]}",
         "s.yaml:18:69: B: Board.clips[1].sfx[0].startFrameIndex: expected a whole number"},
        {"{type: Board, idle: {sfx: [{randomClips: [buzz]}]}}",
         "s.yaml:18:60: B: Board.idle.sfx[0].randomClips[0]: expected the name of a sound in the scene's "
         "assets "
         "(known: ding, dong)"},
        {"{type: Board, idle: {frameColliders: [{startFrameIndex: 1}]}}",
         "s.yaml:18:56: B: Board.idle.frameColliders[0]: a FrameVolume needs 'col'"},
        {"{type: Board, idle: {loops: true}}",
         "s.yaml:18:39: B: Board.idle: unknown key 'loops' (expected loop, duration, sfx, frameColliders)"},
        {"{type: Board, idle: [1]}",
         "s.yaml:18:38: B: Board.idle: expected a Clip with loop, duration, sfx, frameColliders"},
        // limits
        {"{type: Board, glow: 1.5}", "s.yaml:18:38: B: Board.glow: expected a number from 0 to 1"},
        {"{type: Board, glow: -0.01}", "s.yaml:18:38: B: Board.glow: expected a number from 0 to 1"},
        // references named by component type
        {"{type: Board, note: {object: Code, type: Bell}}",
         "s.yaml:18:59: B: Board.note: object 'Code' has no Bell"},
        {"{type: Board, note: {object: Ringer, type: Bell}}",
         "s.yaml:18:38: B: Board.note: a Bell is not a Note"},
        {"{type: Board, note: {object: Code, type: Nope}}",
         "s.yaml:18:59: B: Board.note: unknown component type 'Nope'"},
        {"{type: Board, note: {object: Code, kind: Note}}",
         "s.yaml:18:53: B: Board.note: unknown key 'kind' (expected object, type)"},
        {"{type: Board, anything: Code}",
         "s.yaml:18:42: B: Board.anything: expected the component as {object: PATH, type: TYPE}"},
        {"{type: Board, ringer: Plain}", "s.yaml:18:40: B: Board.ringer: object 'Plain' has no IRingable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        EXPECT_EQ(Errors(std::string(kStage) + "  - name: B\n    components: [" + c.component + "]\n"),
                  std::vector<std::string>{c.error});
        // A file with an error must leave no object behind, not even the valid ones of the stage;
        // the next case and the load below reuse this world.
        EXPECT_EQ(world.ObjectCount(), 0u);
    }
    Load(std::string(kStage) + "  - name: B\n    components: [{type: Board, glow: 1}]\n");
    EXPECT_EQ(TheBoard().glow, 1) << "the bounds themselves are allowed";
}

// Both carries a plain Note first and a CodeNote second, so asking for the type has to reach past
// the first match. Ringer is given as a plain path and must be resolved through the interface Bell
// registers.
TEST_F(SceneLoaderRegistryTest, ReferencesReachAnyRegisteredComponentAndInterfaces) {
    Load(std::string(kStage) + R"(
  - name: B
    components:
      - type: Board
        note: {object: Both, type: CodeNote}
        anything: {object: Ringer, type: Bell}
        ringer: Ringer
)");
    Board& board = TheBoard();
    const SceneObject& both = *world.Find("Both");
    EXPECT_EQ(board.note.Get(), both.Get<CodeNote>());
    EXPECT_NE(board.note.Get(), both.Get<Note>()) << "a plain path would give the first Note";
    EXPECT_EQ(board.anything.Get(), world.Find("Ringer")->Get<Bell>());
    ASSERT_TRUE(board.ringer);
    // IRingable is Bell's second base, so the reference needs a correctly converted pointer; the
    // call raising the bell's own counter to 1 proves that it has one.
    board.ringer->Ring();
    EXPECT_EQ(world.Find("Ringer")->Get<Bell>()->rung, 1);
}

// Overloads are chosen from the arguments in the file. Spot has no Note, but as a target for Move
// it fits the Transform overload. Code's component is a CodeNote and so fits both Show overloads,
// and the more exact one wins; for Both, the named type Note settles it. 2 prefers int, 2.5 fits
// float alone, and [1.5, 2] leaves Pick(float, int).
TEST_F(SceneLoaderRegistryTest, ActionsCallTheOverloadTheirArgumentsFit) {
    Load(std::string(kStage) + R"(
  - name: B
    components:
      - type: Board
        OnClick:
          - {target: B, op: Move, args: [[1, 2, 3]]}
          - {target: B, op: Move, args: [Spot]}
          - {target: B, op: Show, args: [Plain]}
          - {target: B, op: Show, args: [Code]}
          - {target: B, op: Show, args: [{object: Both, type: Note}]}
          - {target: B, op: Count, args: [2]}
          - {target: B, op: Count, args: [2.5]}
          - {target: {object: B, type: Board}, op: Pick, args: [1.5, 2]}
)");
    Board& board = TheBoard();
    board.OnClick.Invoke();
    EXPECT_EQ(board.calls, (std::vector<std::string>{"vector", "transform", "note", "code note", "note",
                                                     "int 2", "float", "float, int"}));
}

// A dynamic entry passes on the value given to Invoke, while an entry with args keeps its own, so
// the third OnSlide entry logs 7 and not 0.25. The entries run in file order.
TEST_F(SceneLoaderRegistryTest, DynamicEntriesReceiveTheEventsValue) {
    // Capturing starts before the load, so a warning from loading as well as from invoking would
    // be seen at the end.
    LogCapture log(world.GetLog());
    Load(std::string(kStage) + R"(
  - name: B
    components:
      - type: Board
        OnSlide:
          - {target: B, op: Count, dynamic: true}
          - {target: B, op: Scale, dynamic: true}
          - {target: B, op: Count, args: [7]}
        OnToggle:
          - {target: Spot, op: SetActive, dynamic: true}
)");
    Board& board = TheBoard();
    board.OnSlide.Invoke(0.25f);
    // The event's float picks Count(float) over Count(int). Scale gets 0.25 as 'by' and takes 2
    // for 'times' from its registered default.
    EXPECT_EQ(board.calls, (std::vector<std::string>{"float", "scale 0.25 x2", "int 7"}));
    board.OnToggle.Invoke(false);
    // Find skips inactive objects, so a null result shows that Spot was switched off. The action
    // still holds its target while Spot is inactive, which is why the next Invoke can switch it on
    // again.
    EXPECT_FALSE(world.Find("Spot") != nullptr);
    board.OnToggle.Invoke(true);
    EXPECT_TRUE(world.Find("Spot") != nullptr);
    EXPECT_TRUE(log.Lines(LogLevel::Warning).empty());
}

// Covers calls that must be refused when the file is loaded and not when the event fires: no
// overload fits, two fit equally well, or the event has no suitable value to pass.
TEST_F(SceneLoaderRegistryTest, ActionsThatNoOverloadOrEventFitsAreErrors) {
    struct Case {
        const char* field;
        std::string error;
    };
    // Pick with [1, 2] is a tie because each overload takes one number as int and the other as
    // float. Show with Both is a tie because the object offers an exact match for each overload.
    // In the last case the message names CodeNote although the file asks for Note: it reports the
    // component that was found, not the type used to look for it.
    const Case cases[] = {
        {"OnClick: [{target: B, op: Move, args: [true]}]",
         "s.yaml:18:70: B: Board.OnClick[0]: no overload takes these arguments (Move(Vec3 position), "
         "Move(Transform target))"},
        {"OnClick: [{target: B, op: Pick, args: [1, 2]}]",
         "s.yaml:18:70: B: Board.OnClick[0]: Pick(int a, float b) and Pick(float a, int b) take these "
         "arguments "
         "equally well"},
        {"OnClick: [{target: B, op: Show, args: [Both]}]",
         "s.yaml:18:70: B: Board.OnClick[0]: Show(Note note) and Show(CodeNote codeNote) take these "
         "arguments "
         "equally well"},
        {"OnClick: [{target: B, op: Count, dynamic: true}]",
         "s.yaml:18:74: B: Board.OnClick[0]: this ActionList passes no value to a dynamic entry"},
        {"OnSlide: [{target: B, op: Count, dynamic: true, args: [1]}]",
         "s.yaml:18:86: B: Board.OnSlide[0]: a dynamic entry takes the event's value, not args"},
        {"OnSlide: [{target: B, op: Move, dynamic: true}]",
         "s.yaml:18:58: B: Board.OnSlide[0]: no overload takes the event's float (Move(Vec3 position), "
         "Move(Transform target))"},
        {"OnToggle: [{target: B, op: Count, dynamic: yes please}]",
         "s.yaml:18:75: B: Board.OnToggle[0]: dynamic: expected true or false"},
        {"OnClick: [{target: B, op: Count, arg: [1]}]",
         "s.yaml:18:65: B: Board.OnClick[0]: unknown key 'arg' (expected target, op, args, dynamic)"},
        {"OnClick: [{target: {object: B, type: Note}, op: Count}]",
         "s.yaml:18:69: B: Board.OnClick[0]: object 'B' has no Note"},
        {"OnClick: [{target: {object: Code, type: Note}, op: Count}]",
         "s.yaml:18:83: B: Board.OnClick[0]: CodeNote on 'Code' has no operation 'Count'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(
            Errors(std::string(kStage) + "  - name: B\n    components: [{type: Board, " + c.field + "}]\n"),
            std::vector<std::string>{c.error});
        EXPECT_EQ(world.ObjectCount(), 0u);
    }
}

}  // namespace
}  // namespace gw
