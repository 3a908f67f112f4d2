/*
 * These tests drive coroutines owned by components through simulated frames and compare the exact
 * order in which hooks and routine steps write to a journal. StartRoutine runs a routine to its
 * first wait at once; after that, world.Frame resumes it when the wait is over. Taking the journal
 * empties it, so each comparison covers only what happened since the last one. The later tests
 * check what ends a routine or a delayed call: its own stop, replacement, deactivation or
 * destruction, but not disabling.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/world.h"

namespace gw {
namespace {

// Waits in the tests fall between multiples of this step where the exact frame matters: 0.25 s
// lies between frames 2 and 3, so rounding cannot shift the result.
constexpr float kDt = 0.1f;

class Runner : public Component {
  public:
    std::vector<std::string> journal;
    RoutineHandle slot;
    float waitSeconds = 0.25f;

    static void Describe(TypeBuilder<Runner>& t) {
        t.Op("Ping", &Runner::Ping);
        t.Op("Add", &Runner::Add, {Arg("a"), Arg("b", 10)});
    }
    // The frame number in the entry shows when the call ran as well as that it ran.
    void Ping() { journal.push_back("ping@" + std::to_string(GetWorld().GetTime().frameCount)); }
    int Add(int a, int b) { return a + b; }

    void OnFrame() override { journal.push_back("frame"); }
    void OnLateFrame() override { journal.push_back("late"); }

    // The request is taken by value, so the coroutine keeps its own copy while suspended. With
    // repeats 0 it runs from start to end without waiting.
    Routine Waits(WaitRequest request, int repeats) {
        journal.push_back("start");
        for (int i = 0; i < repeats; ++i) {
            co_await request;
            journal.push_back("resumed@" + std::to_string(GetWorld().GetTime().frameCount));
        }
        journal.push_back("end");
    }
    Routine StopsItself() {
        // This wait lets StartRoutine return, so the caller can store the handle in slot before
        // StopRoutine reads it.
        co_await Wait::NextFrame();
        journal.push_back("a");
        StopRoutine(slot);
        journal.push_back("b");  // the current step finishes
        co_await Wait::NextFrame();
        journal.push_back("never");
    }
    Routine ReplacesItself(int generation) {
        journal.push_back("gen" + std::to_string(generation));
        co_await Wait::NextFrame();
        // The replacement runs its first step inside this call, so "gen1" is written before
        // "after0". The old routine then finishes its step but does not come back from its next
        // wait, so only generation 2 writes a tail.
        if (generation < 2) RunRoutine(slot, ReplacesItself(generation + 1));
        journal.push_back("after" + std::to_string(generation));
        co_await Wait::NextFrame();
        journal.push_back("tail" + std::to_string(generation));
    }
    // This routine has no end of its own, so whenever it is gone something else must have ended
    // it.
    Routine Forever() {
        for (;;) {
            co_await Wait::NextFrame();
            journal.push_back("tick");
        }
    }

    // The exchange hands out the entries and leaves an empty journal for the next check.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

struct RoutineTest : ::testing::Test {
    World world;
    SceneObject& object = world.CreateObject("npc");
    Runner& runner = object.AddComponent<Runner>();

    std::vector<std::string> Step() {
        world.Frame(kDt);
        return runner.Take();
    }
};

using Lines = std::vector<std::string>;

TEST_F(RoutineTest, FirstStepRunsBeforeStartReturns) {
    runner.slot = runner.StartRoutine(runner.Waits(Wait::NextFrame(), 1));
    EXPECT_EQ(runner.Take(), Lines{"start"});
    EXPECT_TRUE(runner.IsRunning(runner.slot));
}

TEST_F(RoutineTest, EachWaitKindResumesAtItsMoment) {
    struct Case {
        const char* name;
        WaitRequest wait;
        std::vector<Lines> frames;  // what each following frame writes
    };
    // With frames of 0.1 s, 0.25 s is first reached at 0.3 s, in frame 3, and 0.15 s at 0.2 s, in
    // frame 2. The place of "resumed" between "frame" and "late" matters as much as its number.
    const Case cases[] = {
        {"next frame: after the frame hooks, before the late ones",
         Wait::NextFrame(),
         {{"frame", "resumed@1", "end", "late"}}},
        {"end of frame: after the late hooks of the same frame",
         Wait::EndOfFrame(),
         {{"frame", "late", "resumed@1", "end"}}},
        {"scaled seconds: the first frame whose time reaches the deadline",
         Wait::Seconds(0.25f),
         {{"frame", "late"}, {"frame", "late"}, {"frame", "resumed@3", "end", "late"}}},
        {"real seconds",
         Wait::RealSeconds(0.15f),
         {{"frame", "late"}, {"frame", "resumed@2", "end", "late"}}},
        {"zero seconds waits one frame", Wait::Seconds(0), {{"frame", "resumed@1", "end", "late"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case starts the frame count again, which the numbers after
        // "resumed@" rely on.
        World w;
        Runner& r = w.CreateObject("npc").AddComponent<Runner>();
        r.StartRoutine(r.Waits(c.wait, 1));
        EXPECT_EQ(r.Take(), Lines{"start"});
        for (const Lines& expected : c.frames) {
            w.Frame(kDt);
            EXPECT_EQ(r.Take(), expected);
        }
    }
}

TEST_F(RoutineTest, AWaitBegunInAFrameIsNotOverInThatFrame) {
    struct Starter : Component {
        Runner* runner = nullptr;
        void OnFrame() override {
            // The routine begins among the frame hooks, before the point where waiting routines
            // resume in that same frame. Its wait must still last until frame 2.
            if (runner) runner->StartRoutine(runner->Waits(Wait::NextFrame(), 1));
            // Clearing the pointer makes the hook start one routine only, not one per frame.
            runner = nullptr;
        }
    };
    object.AddComponent<Starter>().runner = &runner;
    EXPECT_EQ(Step(), (Lines{"frame", "start", "late"}));
    EXPECT_EQ(Step(), (Lines{"frame", "resumed@2", "end", "late"}));
}

// A first step stands for its frame until its wait ends. Started from a physics step (as a trigger starts
// the death sequence), it steps by the frame's scaled time, while the physics hook keeps its own.
TEST_F(RoutineTest, AFirstStepStartedInAPhysicsStepSeesTheFramesTime) {
    struct Stepper : Component {
        std::vector<float> deltas;  // what the routine's steps and the starting hook saw, in order
        Routine Steps() {
            for (int i = 0; i < 2; ++i) {
                deltas.push_back(GetWorld().GetTime().delta);
                co_await Wait::NextFrame();
            }
        }
        void OnPhysicsStep() override {
            // The first frame has two physics steps; once the list is filled, the second does
            // nothing.
            if (deltas.empty()) {
                // The routine's first step runs inside this call, so its delta is stored before
                // the hook's own. The hook reading 0.02 afterwards shows that physics time was put
                // back.
                StartRoutine(Steps());
                deltas.push_back(GetWorld().GetTime().delta);
            }
        }
    };
    Stepper& stepper = object.AddComponent<Stepper>();
    world.SetTimeScale(0.5f);
    world.Frame(kDt);  // two physics steps of 0.02 s in 0.05 s of scaled time
    world.Frame(0.08f);
    // The values are 0.1 * 0.5 for the first step, 0.02 for the hook and 0.08 * 0.5 for the
    // resumed step.
    EXPECT_EQ(stepper.deltas, (std::vector<float>{0.05f, 0.02f, 0.04f}));
}

TEST_F(RoutineTest, ScaledWaitNeverEndsWhileTimeIsStoppedButRealWaitDoes) {
    world.SetTimeScale(0);
    runner.StartRoutine(runner.Waits(Wait::Seconds(0.1f), 1));
    runner.StartRoutine(runner.Waits(Wait::RealSeconds(0.1f), 1));
    runner.Take();
    // Ten real seconds pass here while scaled time stands still, so the one "end" belongs to the
    // real wait.
    for (int i = 0; i < 100; ++i)
        world.Frame(kDt);
    const Lines lines = runner.Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "end"), 1);
    world.SetTimeScale(1);
    // One frame at normal speed brings the 0.1 s the scaled wait still needs; it was held up, not
    // dropped.
    world.Frame(kDt);
    EXPECT_EQ(std::count(runner.journal.begin(), runner.journal.end(), "end"), 1);
}

TEST_F(RoutineTest, RoutineThatStopsItselfFinishesItsStepAndEnds) {
    runner.slot = runner.StartRoutine(runner.StopsItself());
    // The stop takes effect at the next wait: "b" is still written, "never" is not.
    EXPECT_EQ(Step(), (Lines{"frame", "a", "b", "late"}));
    EXPECT_FALSE(runner.IsRunning(runner.slot));
    EXPECT_EQ(Step(), (Lines{"frame", "late"}));
}

TEST_F(RoutineTest, RoutineThatStartsItsReplacementIntoItsOwnSlot) {
    // RunRoutine fills the slot itself, and each generation puts its successor there. Generation 2
    // starts none, so it runs on to its tail in the fourth frame.
    runner.RunRoutine(runner.slot, runner.ReplacesItself(0));
    EXPECT_EQ(runner.Take(), Lines{"gen0"});
    EXPECT_EQ(Step(), (Lines{"frame", "gen1", "after0", "late"}));
    EXPECT_EQ(Step(), (Lines{"frame", "gen2", "after1", "late"}));
    EXPECT_EQ(Step(), (Lines{"frame", "after2", "late"}));
    EXPECT_EQ(Step(), (Lines{"frame", "tail2", "late"}));
    EXPECT_EQ(world.LiveRoutineCount(), 0u);
}

TEST_F(RoutineTest, DeactivationAndDestructionEndRoutinesDisablingDoesNot) {
    RoutineHandle handle = runner.StartRoutine(runner.Forever());
    runner.SetEnabled(false);
    world.Frame(kDt);
    EXPECT_EQ(runner.Take(), Lines{"tick"});  // disabled: no frame hooks, routine goes on
    runner.SetEnabled(true);
    object.SetActive(false);
    // Deactivation ends the routine at once, not at the next frame.
    EXPECT_FALSE(runner.IsRunning(handle));
    world.Frame(kDt);
    EXPECT_TRUE(runner.Take().empty());
    // The object must be active again before a routine can start; the old one does not return with
    // it.
    object.SetActive(true);
    runner.StartRoutine(runner.Forever());
    world.DestroyNow(runner);
    EXPECT_EQ(world.LiveRoutineCount(), 0u);
}

TEST_F(RoutineTest, StaleHandleDoesNothing) {
    // With no repeats the routine is over before StartRoutine returns, so this handle is stale
    // from the beginning.
    RoutineHandle ended = runner.StartRoutine(runner.Waits(Wait::NextFrame(), 0));
    EXPECT_FALSE(runner.IsRunning(ended));
    RoutineHandle live = runner.StartRoutine(runner.Forever());  // may reuse the freed slot
    runner.StopRoutine(ended);
    // An empty handle is accepted too and stops nothing.
    runner.StopRoutine(RoutineHandle{});
    EXPECT_TRUE(runner.IsRunning(live));
    // Another component cannot stop this one's routine.
    Runner& other = world.CreateObject("other").AddComponent<Runner>();
    other.StopRoutine(live);
    EXPECT_TRUE(runner.IsRunning(live));
}

TEST_F(RoutineTest, RefusedOnAnInactiveObject) {
    LogCapture log(world.GetLog());
    object.SetActive(false);
    // A refused start returns a handle that tests as false.
    EXPECT_FALSE(runner.StartRoutine(runner.Forever()));
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              Lines{"Runner on 'npc': a routine cannot start while the object is inactive"});
}

TEST_F(RoutineTest, DelayedNamedCallRunsOnceAfterScaledSeconds) {
    LogCapture log(world.GetLog());
    runner.Invoke("Ping", 0.25f);
    // An unknown name is reported when the call is requested, not a second later when it would be
    // due.
    runner.Invoke("Pong", 1);
    EXPECT_EQ(log.Lines(LogLevel::Warning), Lines{"Runner on 'npc' has no operation 'Pong'"});
    // Five frames go past the due frame, 3, so a call that repeated would show up in the second
    // count.
    for (int i = 0; i < 5; ++i)
        world.Frame(kDt);
    const Lines lines = runner.Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ping@3"), 1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.starts_with("ping"); }), 1);
}

TEST_F(RoutineTest, DelayedCallsEndOnDeactivationAsRoutinesDoAndOutliveDisabling) {
    LogCapture log(world.GetLog());
    auto pings = [this](int frames) {
        long count = 0;
        for (int i = 0; i < frames; ++i) {
            const Lines lines = Step();
            count += std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.starts_with("ping"); });
        }
        return count;
    };
    // A delay of 0.15 s is due in the second frame, so three frames are enough to see the call or
    // its absence.
    runner.Invoke("Ping", 0.15f);
    runner.SetEnabled(false);
    EXPECT_EQ(pings(3), 1);
    runner.SetEnabled(true);

    runner.Invoke("Ping", 0.15f);
    object.SetActive(false);
    object.SetActive(true);  // back before it was due: the call stays dropped
    EXPECT_EQ(pings(3), 0);

    object.SetActive(false);
    // This call is refused on the spot, so making the object active again brings nothing back.
    runner.Invoke("Ping", 0.15f);
    object.SetActive(true);
    EXPECT_EQ(pings(3), 0);
    // The single warning is for the refused call; the one dropped by deactivation above went
    // silently.
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              Lines{"Runner on 'npc': 'Ping' cannot be called later while the object is inactive"});
}

}  // namespace
}  // namespace gw
