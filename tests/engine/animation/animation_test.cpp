/*
 * Steps a real World through fixed frames to check two components: an Animator, which stores named
 * parameters and triggers, and an AnimationPlayer, which runs a clip clock and fires events at set
 * times. Events and triggers run action lists, which mostly call back into a Recorder that stamps
 * each note with the frame number, so expected strings such as "mid@2" pin down both order and
 * timing. Within one frame the order is OnFrame, then players advancing, then animators consuming
 * triggers, then OnLateFrame. The shared fixture adds the AnimationSystem, without which triggers
 * stay set, and captures the log so that warnings can be counted.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "platform/animation_player.h"
#include "platform/animator.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace gw {
namespace {

// Writes "note@frame" for each call, so a test sees which frame an event fired in.
class Recorder : public Component {
  public:
    // Filled in call order, so comparing the whole vector also checks the order of events that
    // fall in one frame.
    std::vector<std::string> notes;
    // Held as Ref rather than as pointers, so a victim that is already gone reads as null instead
    // of dangling.
    std::vector<Ref<Component>> victims;

    // Action lists find their target's method by these names, so the strings must match the ones
    // the tests pass to Call.
    static void Describe(TypeBuilder<Recorder>& t) {
        t.Op("Note", &Recorder::Note, {Arg("note")});
        t.Op("DestroyVictims", &Recorder::DestroyVictims);
    }
    void Note(const std::string& note) {
        notes.push_back(note + "@" + std::to_string(GetWorld().GetTime().frameCount));
    }
    // Destroys at once, while the animation phase that called it is still walking its components;
    // that is the situation the destruction tests need.
    void DestroyVictims() {
        for (const Ref<Component>& victim : victims) {
            if (Component* c = victim.Get()) GetWorld().DestroyNow(*c);
        }
    }
};

// Builds a list of one action: `op` on `target`, with `args`. It is the form both
// AnimationPlayer::events and Animator::triggerEvents hold.
ActionList Call(Component& target, std::string op, std::vector<Value> args = {}) {
    ActionList list;
    list.Add(Ref<Object>(target), std::move(op), std::move(args));
    return list;
}

// Members are initialised in the order they are declared, so `world` must stay first: the service,
// the log capture and the recorder are all made from it.
struct AnimationTest : ::testing::Test {
    World world;
    AnimationSystem& system = world.AddService(std::make_unique<AnimationSystem>(world));
    LogCapture log{world.GetLog()};
    Recorder& recorder = world.CreateObject("Recorder").AddComponent<Recorder>();

    Animator& MakeAnimator(const std::string& name) {
        Animator& animator = world.CreateObject(name).AddComponent<Animator>();
        animator.floatParameters = {"HorizontalSpeed", "DrawDirection"};
        animator.boolParameters = {"Scared", "Call"};
        animator.triggerParameters = {"Aggro", "Mace"};
        return animator;
    }
    // Event i fires at times[i], and each note becomes one event. Passing fewer notes than times
    // leaves room for a test to add its own actions, which it must do before playing, since a
    // mismatch in the counts is warned about.
    AnimationPlayer& MakePlayer(float clipLength, std::vector<float> times = {},
                                std::vector<std::string> notes = {}) {
        AnimationPlayer& player = world.CreateObject("Meter").AddComponent<AnimationPlayer>();
        player.clipLength = clipLength;
        player.eventTimes = std::move(times);
        for (const std::string& note : notes)
            player.events.push_back(Call(recorder, "Note", {note}));
        return player;
    }
    // The default step of 0.25 s is exact in binary floating point, so sums of steps land exactly
    // on event times such as 0.5 and 0.75. A step like 0.1 would bring rounding, and an event
    // could slip into the next frame.
    void Frames(int count, float dt = 0.25f) {
        for (int i = 0; i < count; ++i)
            world.Frame(dt);
    }
};

using AnimatorTest = AnimationTest;
using AnimationPlayerTest = AnimationTest;

TEST_F(AnimatorTest, ParametersKeepTheirValuesByKindAndName) {
    Animator& a = MakeAnimator("NPC");
    a.SetFloat("HorizontalSpeed", 2.5f);
    a.SetFloat("DrawDirection", 0.75f);
    a.SetBool("Call", true);
    a.SetTrigger("Mace");
    EXPECT_FLOAT_EQ(a.GetFloat("HorizontalSpeed"), 2.5f);
    EXPECT_FLOAT_EQ(a.GetFloat("DrawDirection"), 0.75f);
    EXPECT_FALSE(a.GetBool("Scared"));
    EXPECT_TRUE(a.GetBool("Call"));
    EXPECT_FALSE(a.IsTriggerSet("Aggro"));
    EXPECT_TRUE(a.IsTriggerSet("Mace"));
    a.ResetTrigger("Mace");
    EXPECT_FALSE(a.IsTriggerSet("Mace"));

    // The same calls by name, as action lists and narrative commands make them.
    const std::vector<Value> setBool{"Scared", true};
    CallOperation(a, "SetBool", setBool);
    const std::vector<Value> getBool{"Scared"};
    EXPECT_EQ(CallOperation(a, "GetBool", getBool), Value(true));
    const std::vector<Value> setFloat{"HorizontalSpeed", 4.0f};
    CallOperation(a, "SetFloat", setFloat);
    EXPECT_FLOAT_EQ(a.GetFloat("HorizontalSpeed"), 4.0f);
    const std::vector<Value> trigger{"Aggro"};
    CallOperation(a, "SetTrigger", trigger);
    EXPECT_EQ(CallOperation(a, "IsTriggerSet", trigger), Value(true));
    // Every name used above is declared with the matching kind, so neither the direct calls nor
    // those by name may warn.
    EXPECT_TRUE(log.Lines().empty());
}

// A parameter is looked up by name and kind together. A wrong kind counts as undeclared, but the
// warning then adds which kind the name does have. A failed read gives false or 0, and a failed
// write leaves the declared parameters as they were.
TEST_F(AnimatorTest, AnUndeclaredNameWarnsOncePerNameAndChangesNothing) {
    Animator& a = MakeAnimator("NPC");
    a.SetFloat("HorizontalSpeed", 1);
    a.SetBool("Scared", true);
    struct Case {
        std::function<void(Animator&)> call;
        std::string warning;
    };
    const std::vector<Case> cases = {
        {[](Animator& x) { x.SetFloat("Speed", 3); }, "Animator on 'NPC' has no float parameter 'Speed'"},
        {[](Animator& x) { EXPECT_FALSE(x.GetBool("Dead")); },
         "Animator on 'NPC' has no bool parameter 'Dead'"},
        {[](Animator& x) { x.SetTrigger("Kill"); }, "Animator on 'NPC' has no trigger parameter 'Kill'"},
        {[](Animator& x) { x.SetTrigger("Scared"); },
         "Animator on 'NPC' has no trigger parameter 'Scared' (it is a bool parameter)"},
        {[](Animator& x) { x.SetBool("HorizontalSpeed", false); },
         "Animator on 'NPC' has no bool parameter 'HorizontalSpeed' (it is a float parameter)"},
        {[](Animator& x) { EXPECT_EQ(x.GetFloat("Aggro"), 0.0f); },
         "Animator on 'NPC' has no float parameter 'Aggro' (it is a trigger parameter)"},
    };
    // All cases share one animator, which works because their six names differ. The animator
    // remembers the names it has warned about, and clearing the log does not reset that, so a new
    // case that reuses a name would log nothing and fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        log.Clear();
        for (int i = 0; i < 3; ++i)
            c.call(a);
        EXPECT_EQ(log.Lines(LogLevel::Warning), std::vector<std::string>{c.warning});
    }
    log.Clear();
    a.SetFloat("Speed", 1);  // the same name under another kind: still the one warning
    a.SetBool("Speed", true);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FLOAT_EQ(a.GetFloat("HorizontalSpeed"), 1);
    EXPECT_TRUE(a.GetBool("Scared"));
    EXPECT_FALSE(a.IsTriggerSet("Kill"));

    Animator& other = MakeAnimator("Guard");  // each animator warns for itself
    other.SetFloat("Speed", 1);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Animator on 'Guard' has no float parameter 'Speed'"});
}

// The probe looks at the trigger on both sides of the animation phase: OnFrame sees it still set,
// OnLateFrame sees it consumed and the count raised.
TEST_F(AnimatorTest, TriggersAreConsumedInTheAnimationPhaseOfTheFrameTheyWereSet) {
    struct Probe : Component {
        Ref<Animator> animator;
        bool fire = true;
        std::vector<std::string> seen;
        void OnFrame() override {
            if (fire) {
                animator->SetTrigger("Aggro");
                animator->SetTrigger("Aggro");  // twice in a frame fires once
            }
            seen.push_back(std::string("frame:") + (animator->IsTriggerSet("Aggro") ? "set" : "clear"));
        }
        void OnLateFrame() override {
            seen.push_back(std::string("late:") + (animator->IsTriggerSet("Aggro") ? "set" : "clear") +
                           std::to_string(animator->TriggerFiredCount("Aggro")));
        }
    };
    Animator& a = MakeAnimator("NPC");
    Probe& probe = world.CreateObject("Probe").AddComponent<Probe>();
    probe.animator = Ref<Animator>(a);
    EXPECT_FALSE(a.TriggerLastFiredTime("Aggro").has_value());

    Frames(2);
    // The count goes from 1 to 2 over two frames although SetTrigger ran four times, because a
    // trigger is a flag and not a queue.
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"frame:set", "late:clear1", "frame:set", "late:clear2"}));
    EXPECT_FLOAT_EQ(*a.TriggerLastFiredTime("Aggro"), 0.5f);

    probe.fire = false;
    Frames(1);
    EXPECT_EQ(a.TriggerFiredCount("Aggro"), 2);
    EXPECT_EQ(a.TriggerFiredCount("Mace"), 0);

    // Switched off, an animator keeps its trigger until it is back on.
    a.SetTrigger("Mace");
    a.SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(a.IsTriggerSet("Mace"));
    a.SetEnabled(true);
    Frames(1);
    EXPECT_FALSE(a.IsTriggerSet("Mace"));
    EXPECT_EQ(a.TriggerFiredCount("Mace"), 1);
    // Two frames with the probe firing, one without, two switched off and one back on make six
    // frames of 0.25 s, so the trigger fires at 1.5 s and not at the time it was set.
    EXPECT_FLOAT_EQ(*a.TriggerLastFiredTime("Mace"), 1.5f);
}

// Trigger events pair with triggerParameters by index: the single list belongs to Aggro at index
// 0, and Mace at index 1 fires without running anything.
TEST_F(AnimationTest, AFiredTriggerRunsItsEventsOnceInTheAnimationPhase) {
    Animator& a = MakeAnimator("Keypad");
    a.triggerEvents = {Call(recorder, "Note", {"aggro"})};  // Mace has none
    a.SetTrigger("Aggro");
    a.SetTrigger("Mace");
    EXPECT_TRUE(recorder.notes.empty());  // setting only marks the trigger
    Frames(3);
    a.SetTrigger("Mace");
    Frames(1);
    EXPECT_EQ(recorder.notes, (std::vector<std::string>{"aggro@1"}));
}

// Both triggers are set in the same frame, and Aggro's event destroys the animator before Mace's
// turn. The loop over the triggers has to notice this and stop, as going on would read a destroyed
// component.
TEST_F(AnimationTest, ATriggerEventThatDestroysItsAnimatorEndsTheRestOfItsEvents) {
    Animator& a = MakeAnimator("Doomed");
    recorder.victims = {Ref<Component>(a)};
    a.triggerEvents = {Call(recorder, "DestroyVictims"), Call(recorder, "Note", {"mace"})};
    a.SetTrigger("Aggro");
    a.SetTrigger("Mace");
    Frames(1);
    EXPECT_TRUE(recorder.notes.empty());
}

// A plain TEST with its own World, because the fixture would add the AnimationSystem. Consuming
// triggers is the system's work, so the component alone keeps its flag set and its count at 0.
TEST(AnimatorWithoutSystemTest, StoresParametersButNeverConsumesTriggers) {
    World world;
    Animator& a = world.CreateObject("NPC").AddComponent<Animator>();
    a.triggerParameters = {"Kill"};
    a.floatParameters = {"HorizontalSpeed"};
    a.SetFloat("HorizontalSpeed", 2);
    a.SetTrigger("Kill");
    world.Frame(0.25f);
    EXPECT_FLOAT_EQ(a.GetFloat("HorizontalSpeed"), 2);
    EXPECT_TRUE(a.IsTriggerSet("Kill"));
    EXPECT_EQ(a.TriggerFiredCount("Kill"), 0);
}

// Components run in the order they were made. Player a has already noted its event when b destroys
// it, c is gone before its turn, and d must still run although entries around it vanished. The
// second frame checks that the system carries on properly after the removals.
TEST_F(AnimationTest, ComponentsDestroyedDuringThePhaseAreSkippedAndTheRestStillRun) {
    // Player b's event destroys a (already advanced), c (not yet) and one animator mid-phase.
    AnimationPlayer& a = MakePlayer(1, {0}, {"a"});
    AnimationPlayer& b = MakePlayer(1, {0});
    b.events.push_back(Call(recorder, "DestroyVictims"));
    AnimationPlayer& c = MakePlayer(1, {0}, {"c"});
    AnimationPlayer& d = MakePlayer(1, {0}, {"d"});
    Animator& first = MakeAnimator("First");
    Animator& doomed = MakeAnimator("Doomed");
    Animator& last = MakeAnimator("Last");
    recorder.victims = {Ref<Component>(a), Ref<Component>(c), Ref<Component>(doomed)};
    // The plain reference `doomed` dangles once the frame has run, so the check for its
    // destruction goes through a Ref.
    const Ref<Animator> doomedRef(doomed);
    for (AnimationPlayer* p : {&a, &b, &c, &d})
        p->Play();
    for (Animator* x : {&first, &doomed, &last})
        x->SetTrigger("Aggro");

    Frames(2);
    EXPECT_EQ(recorder.notes, (std::vector<std::string>{"a@1", "d@1"}));
    EXPECT_FALSE(doomedRef);
    EXPECT_EQ(first.TriggerFiredCount("Aggro"), 1);
    EXPECT_EQ(last.TriggerFiredCount("Aggro"), 1);
    EXPECT_TRUE(log.Lines().empty());
}

// Reaching the end leaves the time at the clip's length, while Stop rewinds it to 0. Play after
// the end starts over.
TEST_F(AnimationPlayerTest, PlaysStopsAndLoops) {
    AnimationPlayer& player = MakePlayer(1);
    EXPECT_FALSE(player.IsPlaying());
    Frames(1);
    EXPECT_FLOAT_EQ(player.Time(), 0);  // nothing moves until played

    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    Frames(2);
    EXPECT_FLOAT_EQ(player.Time(), 0.5f);
    Frames(2);
    EXPECT_FALSE(player.IsPlaying());  // reached the end
    EXPECT_FLOAT_EQ(player.Time(), 1);

    player.Play();
    Frames(1);
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    Frames(1);
    EXPECT_FLOAT_EQ(player.Time(), 0);

    player.loop = true;
    player.Play();
    Frames(6);
    EXPECT_TRUE(player.IsPlaying());
    // Six frames make 1.5 s, and a loop carries the excess over its 1 s clip into the next pass,
    // which leaves 0.5.
    EXPECT_FLOAT_EQ(player.Time(), 0.5f);

    world.SetTimeScale(0);  // scaled time: a paused game holds the clip
    Frames(3);
    EXPECT_FLOAT_EQ(player.Time(), 0.5f);
}

TEST_F(AnimationPlayerTest, EventsFireAtTheirTimesOncePerPass) {
    // The times are out of order on purpose: events must fire by time and not by their place in
    // the list.
    AnimationPlayer& player = MakePlayer(1, {0.5f, 0, 1, 0.75f}, {"mid", "start", "end", "late"});
    player.Play();
    Frames(6);  // the clip ends in frame 4
    EXPECT_EQ(recorder.notes, (std::vector<std::string>{"start@1", "mid@2", "late@3", "end@4"}));

    recorder.notes.clear();
    player.loop = true;
    player.Play();
    Frames(6);  // the end of one pass and the start of the next fall in the same frame
    // The clip reaches 1 s in frame 10 and wraps to 0, so "end" and the next pass's "start" share
    // that frame. Frame 11 only moves to 0.25, where no event lies, and frame 12 reaches "mid" at
    // 0.5.
    EXPECT_EQ(recorder.notes,
              (std::vector<std::string>{"start@7", "mid@8", "late@9", "end@10", "start@10", "mid@12"}));

    // One long frame passes everything once, in time order; a replay starts from the beginning.
    recorder.notes.clear();
    player.loop = false;
    player.Play();
    world.Frame(5);
    EXPECT_EQ(recorder.notes, (std::vector<std::string>{"start@13", "mid@13", "late@13", "end@13"}));
    recorder.notes.clear();
    player.Play();
    Frames(2);
    // The player is at 0.5 s and still playing here; Play takes it back to 0, so "start" fires
    // again in frame 16 and "late" is never reached.
    player.Play();
    Frames(2);
    EXPECT_EQ(recorder.notes, (std::vector<std::string>{"start@14", "mid@15", "start@16", "mid@17"}));
}

TEST_F(AnimationPlayerTest, PlayOnEnableAndEventsThatDriveAnAnimator) {
    Animator& animator = MakeAnimator("Keypad");
    AnimationPlayer& player = world.CreateObject("Meter").AddComponent<AnimationPlayer>();
    // Switched off first, so that playOnEnable is already set when the player is enabled again and
    // that moment starts the clip.
    player.SetEnabled(false);
    player.playOnEnable = true;
    player.eventTimes = {0.25f};
    player.events = {Call(animator, "SetTrigger", {"Mace"})};
    EXPECT_FALSE(player.IsPlaying());
    player.SetEnabled(true);
    EXPECT_TRUE(player.IsPlaying());

    // Players advance before animators consume: a trigger set by an event fires the same frame.
    Frames(1);
    EXPECT_FALSE(animator.IsTriggerSet("Mace"));
    EXPECT_EQ(animator.TriggerFiredCount("Mace"), 1);
}

// The event calls Play on the very player that is firing it. The firing loop must drop the rest of
// the old pass, or it would go on with events of a pass that no longer exists.
TEST_F(AnimationPlayerTest, AnEventThatReplaysItsPlayerRestartsIt) {
    AnimationPlayer& player = MakePlayer(1, {0.5f, 0.5f}, {"first"});
    player.events.insert(player.events.begin(), Call(player, "Play"));  // the replay comes first
    player.Play();
    Frames(5);
    // Each pass stops at the replay: the event listed after it at the same time never runs.
    EXPECT_TRUE(recorder.notes.empty());
    EXPECT_TRUE(player.IsPlaying());
    // Frames 2 and 4 reach 0.5 s and restart the clip at 0, so frame 5 leaves it at 0.25.
    EXPECT_FLOAT_EQ(player.Time(), 0.25f);
}

// Bad data gives one warning per player, even over two plays, and what can still fire does. With a
// clip length of 0 the event at 0.5 s fires once per play in spite of `loop`, and is not reported
// as beyond the clip.
TEST_F(AnimationPlayerTest, BadClipDataWarnsOnce) {
    struct Case {
        float clipLength;
        std::vector<float> times;
        int events;
        std::string warning;
        std::vector<std::string> notes;  // after one play of four frames
    };
    const std::vector<Case> cases = {
        {1,
         {0.25f, 0.5f},
         1,
         "AnimationPlayer on 'Meter': eventTimes has 2 entries, events 1; the unmatched ones never fire",
         {"e0"}},
        {1,
         {2},
         1,
         "AnimationPlayer on 'Meter' has an event at 2 s, beyond its 1 s clip; it never fires",
         {}},
        {0,
         {0.5f},
         1,
         "AnimationPlayer on 'Meter' has clip length 0; it plays as an instant and never loops",
         {"e0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        AnimationPlayer& player = MakePlayer(c.clipLength, c.times);
        for (int i = 0; i < c.events; ++i)
            player.events.push_back(Call(recorder, "Note", {"e" + std::to_string(i)}));
        player.loop = true;
        log.Clear();
        recorder.notes.clear();
        for (int play = 0; play < 2; ++play) {
            player.Play();
            Frames(4);
        }
        EXPECT_EQ(log.Lines(LogLevel::Warning), std::vector<std::string>{c.warning});
        std::vector<std::string> fired;
        // Only the names matter here, so the "@frame" part is cut off.
        for (const std::string& note : recorder.notes)
            fired.push_back(note.substr(0, note.find('@')));
        std::vector<std::string> expected = c.notes;
        expected.insert(expected.end(), c.notes.begin(), c.notes.end());  // once per play
        EXPECT_EQ(fired, expected);
        // Removes the looping player before the next case; otherwise it would go on adding its
        // "e0" to the shared recorder.
        world.DestroyNow(player.GetObject());
    }
}

}  // namespace
}  // namespace gw
