/*
 * These tests describe small component types by hand, then use those descriptions at run time to
 * read fields, call operations by name and choose between overloads. Describe fills a TypeInfo,
 * CallOperation looks the operation up there, fits the given Values to its parameters and fills
 * defaults, and the called method writes to a journal that the test compares. A call that cannot
 * be made gives an empty result and one warning, so many tests check the journal and the captured
 * log together. Action lists, subscriber lists, seeded random numbers and debug lines are tested
 * at the end, each with the same kind of small recording helper.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/action_list.h"
#include "platform/subscriber_list.h"
#include "platform/world.h"

namespace gw {
namespace {

class Navigator : public Component {
  public:
    enum class AIState { Idle, Chasing };
    // The names stand in the order of the enumerators, because a number or a name in scene data is
    // matched through this array: 1 is Chasing. A new enumerator needs its name at the same
    // position and a larger array size.
    friend constexpr auto EnumNames(AIState) { return std::array<std::string_view, 2>{"Idle", "Chasing"}; }

    bool showNavigationLogs = false;
    float rotateSpeed = 10;
    AIState currentState = AIState::Idle;
    Ref<Transform> navTarget;
    std::vector<bool> waitRequests;
    // SetState writes here what it was given after conversion, so a test can tell which values
    // reached the method and whether it ran at all.
    std::vector<std::string> calls;

    static void Describe(TypeBuilder<Navigator>& t) {
        t.Field("showNavigationLogs", &Navigator::showNavigationLogs);
        t.Field("rotateSpeed", &Navigator::rotateSpeed);
        t.Field("currentState", &Navigator::currentState);
        t.Field("navTarget", &Navigator::navTarget);
        // The registered string is the name used for lookup. It differs from the member in its
        // first letter, so FindField must be asked for "WaitRequests".
        t.Field("WaitRequests", &Navigator::waitRequests);
        // A default belongs to the description, not to the C++ method: calling SetState directly
        // still needs both arguments.
        t.Op("SetState", &Navigator::SetState, {Arg("newState"), Arg("setTargetState", true)});
        t.Op("SetTarget", &Navigator::SetTarget, {Arg("newTarget")});
        // Both defaults are written as ints although distance is a float, so a default passes
        // through the same conversion as a given argument.
        t.Op("NearestNavPosition", &Navigator::NearestNavPosition,
             {Arg("origin"), Arg("distance", 5), Arg("layermask", 1)});
    }
    void SetState(AIState state, bool setTargetState) {
        calls.push_back(std::string(EnumName(state)) + (setTargetState ? "+target" : ""));
    }
    void SetTarget(Ref<Transform> target) { navTarget = target; }
    // The result shows every argument in a place of its own. With the origin (1, 0, 0) and the
    // defaults 5 and 1 it is (6, 1, 0).
    Vec3 NearestNavPosition(Vec3 origin, float distance, int layermask) {
        return origin + Vec3(distance, float(layermask), 0);
    }
};

class Follower : public Navigator {
  public:
    int waypointIndex = 0;
    static void Describe(TypeBuilder<Follower>& t) {
        // Inherit brings in the fields and operations of Navigator; without it only waypointIndex
        // would be described here, whatever C++ inheritance says.
        t.Inherit<Navigator>();
        t.Field("waypointIndex", &Follower::waypointIndex);
    }
};

class LoudFollower : public Navigator {
  public:
    static void Describe(TypeBuilder<LoudFollower>& t) {
        t.Inherit<Navigator>();
        // Registering a name that Inherit already brought in replaces the inherited operation
        // instead of adding an overload. The method behind it has another C++ name and a different
        // default, false instead of true, so a test can see which description was used.
        t.Op("SetState", &LoudFollower::SetStateLoudly, {Arg("newState"), Arg("setTargetState", false)});
    }
    void SetStateLoudly(AIState state, bool setTargetState) {
        calls.push_back("loudly " + std::string(EnumName(state)) + (setTargetState ? "+target" : ""));
    }
};

// A contract with an operation of its own, and a component that fulfils it.
class IRingable {
  public:
    virtual ~IRingable() = default;
    virtual void Ring(int times) = 0;
    // The pointer names the pure virtual method, so a call through this description dispatches to
    // the override in the implementing class.
    static void Describe(TypeBuilder<IRingable>& t) { t.Op("Ring", &IRingable::Ring, {Arg("times", 1)}); }
};

class Bell : public Component, public IRingable {
  public:
    int rung = 0;
    void Ring(int times) override { rung += times; }
    // Bell registers no operation itself. Ring, with its default of 1, comes from the interface
    // through Implements.
    static void Describe(TypeBuilder<Bell>& t) { t.Implements<IRingable>(); }
};

class Note : public Component {};
class CodeNote : public Note {
  public:
    // Inherit also records how far CodeNote is from Note, and overload choice uses that distance
    // to prefer the nearer type.
    static void Describe(TypeBuilder<CodeNote>& t) { t.Inherit<Note>(); }
};

// Overloads told apart by the kind of their argument, as C++ would tell them.
class Board : public Component {
  public:
    std::vector<std::string> calls;
    void Show(Ref<Note>) { calls.push_back("note"); }
    void Show(Ref<CodeNote>) { calls.push_back("code note"); }
    void Move(Vec3) { calls.push_back("vector"); }
    void Move(Ref<Transform>) { calls.push_back("transform"); }
    void Count(int) { calls.push_back("int"); }
    void Count(float) { calls.push_back("float"); }
    // The two Pick overloads mirror each other on purpose. With two ints each of them needs one
    // exact match and one conversion to float, so neither is better.
    void Pick(int, float) { calls.push_back("int, float"); }
    void Pick(float, int) { calls.push_back("float, int"); }

    static void Describe(TypeBuilder<Board>& t) {
        // The cast picks one C++ overload, since the address of an overloaded method has no type
        // of its own. Both are registered under one name and form a set to choose from.
        t.Op("Show", static_cast<void (Board::*)(Ref<Note>)>(&Board::Show), {Arg("note")});
        t.Op("Show", static_cast<void (Board::*)(Ref<CodeNote>)>(&Board::Show), {Arg("codeNote")});
        t.Op("Move", static_cast<void (Board::*)(Vec3)>(&Board::Move), {Arg("position")});
        t.Op("Move", static_cast<void (Board::*)(Ref<Transform>)>(&Board::Move), {Arg("target")});
        t.Op("Count", static_cast<void (Board::*)(int)>(&Board::Count), {Arg("n")});
        t.Op("Count", static_cast<void (Board::*)(float)>(&Board::Count), {Arg("n")});
        t.Op("Pick", static_cast<void (Board::*)(int, float)>(&Board::Pick), {Arg("a"), Arg("b")});
        t.Op("Pick", static_cast<void (Board::*)(float, int)>(&Board::Pick), {Arg("a"), Arg("b")});
    }
};

// Members are built in this order and destroyed in reverse: world comes first because the
// references and the log capture depend on it. The capture comes last, so it starts after the
// object and its component exist and ends before the world does.
struct RegistryTest : ::testing::Test {
    World world;
    SceneObject& object = world.CreateObject("NPC");
    Navigator& nav = object.AddComponent<Navigator>();
    LogCapture log{world.GetLog()};
};

TEST_F(RegistryTest, FieldsCarryTheirDefaultsAndTypes) {
    const TypeInfo& type = TypeOf<Navigator>();
    EXPECT_EQ(type.name, "Navigator");
    struct Expect {
        const char* field;
        const char* type;
        Value defaultValue;
    };
    // The enumeration default is stored as its number, 0 for Idle, and the unset reference as an
    // empty RefValue rather than a missing default.
    const Expect expected[] = {
        {"showNavigationLogs", "bool", false},
        {"rotateSpeed", "float", 10.0f},
        {"currentState", "AIState", 0},
        {"navTarget", "Transform", RefValue{}},
        {"WaitRequests", "list of bool", Value::List{}},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.field);
        const FieldInfo* field = type.FindField(e.field);
        // The test must stop here on a missing field, as the next lines read through the pointer.
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->type->name, e.type);
        EXPECT_EQ(field->defaultValue, e.defaultValue);
    }
    EXPECT_EQ(type.FindField("currentState")->type->enumNames, (std::vector<std::string>{"Idle", "Chasing"}));
}

TEST_F(RegistryTest, SubclassInheritsItsBaseDescription) {
    const TypeInfo& type = TypeOf<Follower>();
    EXPECT_EQ(type.name, "Follower");
    EXPECT_NE(type.FindField("rotateSpeed"), nullptr);
    EXPECT_NE(type.FindField("waypointIndex"), nullptr);
    Follower& follower = world.CreateObject("F").AddComponent<Follower>();
    // The number 1 becomes Chasing and the second argument is left out, so "+target" proves that
    // the default of the base description came along.
    CallOperation(follower, "SetState", {{Value(1)}});
    EXPECT_EQ(follower.calls, std::vector<std::string>{"Chasing+target"});
}

// Scene data switches any component off and on, as it switches objects.
TEST_F(RegistryTest, EveryComponentTypeOffersSetEnabledOnce) {
    // A type inherits SetEnabled along with its base. LoudFollower is three levels down and must
    // still show one overload, or each call to it would have equal candidates.
    for (const TypeInfo* type : {&TypeOf<Follower>(), &TypeOf<LoudFollower>(), &TypeOf<Board>()})
        EXPECT_EQ(type->Overloads("SetEnabled").size(), 1u) << type->name;
    Follower& follower = world.CreateObject("F").AddComponent<Follower>();
    EXPECT_TRUE(CallOperation(follower, "SetEnabled", {{Value(false)}}));
    EXPECT_FALSE(follower.Enabled());
    EXPECT_TRUE(CallOperation(follower, "SetEnabled", {{Value(true)}}));
    EXPECT_TRUE(follower.Enabled());
}

TEST_F(RegistryTest, ASubclassVersionOfAnOperationReplacesItsBases) {
    const TypeInfo& type = TypeOf<LoudFollower>();
    // One overload means the inherited SetState is gone. If both were kept, a call with the same
    // arguments would fit them equally well.
    EXPECT_EQ(type.Overloads("SetState").size(), 1u);
    EXPECT_EQ(type.bases.size(), 1u);
    EXPECT_EQ(type.Distance("Navigator"), 1);
    LoudFollower& follower = world.CreateObject("F").AddComponent<LoudFollower>();
    // With setTargetState left out, the subclass default false applies, so the entry has no
    // "+target". A default left over from Navigator would add it.
    CallOperation(follower, "SetState", {{Value(1)}});
    EXPECT_EQ(follower.calls, std::vector<std::string>{"loudly Chasing"});
}

TEST_F(RegistryTest, OverloadsAreChosenByTheArgumentsGiven) {
    Board& board = world.CreateObject("Board").AddComponent<Board>();
    Note& note = world.CreateObject("Note").AddComponent<Note>();
    CodeNote& code = world.CreateObject("Code").AddComponent<CodeNote>();
    // A reference travels as the object table plus an id, not as a pointer, and the type it points
    // to is found when the call is fitted.
    auto ref = [&](Object& o) { return Value(RefValue{&world.Objects(), o.Id()}); };
    struct Case {
        const char* op;
        std::vector<Value> args;
        const char* call;
    };
    // Each case is named by the journal entry it should leave. Count(2) fits both overloads, but
    // the exact int costs less than a conversion to float; Pick(1.0f, 2) fits the second overload
    // exactly.
    const Case cases[] = {
        {"Show", {ref(note)}, "note"},
        {"Show", {ref(code)}, "code note"},  // a code note is a note too: the nearer type wins
        {"Move", {Value(Vec3(1, 2, 3))}, "vector"},
        {"Move", {ref(object.GetTransform())}, "transform"},
        {"Count", {Value(2)}, "int"},
        {"Count", {Value(2.5f)}, "float"},
        {"Pick", {Value(1.0f), Value(2)}, "float, int"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        board.calls.clear();
        EXPECT_TRUE(CallOperation(board, c.op, c.args).has_value());
        EXPECT_EQ(board.calls, std::vector<std::string>{c.call});
    }
    // A choice that succeeds must be silent, including those where a dearer overload would have
    // fitted too.
    EXPECT_TRUE(log.Entries().empty());

    board.calls.clear();
    // Two different failures follow: a string fits neither Move, while two ints fit both Pick
    // overloads at the same cost. Neither call may run a method.
    EXPECT_FALSE(CallOperation(board, "Move", {{Value("up")}}));
    EXPECT_FALSE(CallOperation(board, "Pick", {{Value(1), Value(2)}}));
    EXPECT_TRUE(board.calls.empty());
    // The warnings list the overloads in the order in which they were registered, so moving the
    // lines in Describe changes this text.
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (std::vector<std::string>{
                  "Board.Move on 'Board': no overload takes (\"up\") (overloads: Move(Vec3 position), "
                  "Move(Transform target))",
                  "Board.Pick on 'Board': two overloads take these arguments equally well (1, 2) (overloads: "
                  "Pick(int a, float b), Pick(float a, int b))"}));
}

// The one search behind calls by name and the scene file's action lists.
TEST(OverloadChoiceTest, TheCheapestFitWinsAndAnEqualOneMakesTheCallAmbiguous) {
    // An empty cost means the overload cannot take the arguments at all, which differs from a cost
    // of 0, an exact fit.
    constexpr std::optional<int> no;
    constexpr std::optional<size_t> none;
    struct Case {
        std::vector<std::optional<int>> costs;
        std::optional<size_t> best, tie;
    };
    // In {1, 1, 0} the second 1 ties with the first, then 0 beats both and must clear the tie. In
    // {0, 1, 0, 0} the best stays at the first 0, index 0, and the tie moves on to index 3.
    const Case cases[] = {
        {{}, none, none},     {{no, no}, none, none}, {{no, 2}, 1, none}, {{1, 0}, 1, none},
        {{0, 1}, 0, none},    {{1, 1, 0}, 2, none},  // a tie between worse fits is forgotten
        {{0, 1, 0, 0}, 0, 3},                        // the last as cheap is named
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.costs));
        const OverloadChoice choice = ChooseOverload(c.costs);
        EXPECT_EQ(choice.best, c.best);
        EXPECT_EQ(choice.tie, c.tie);
    }
}

TEST_F(RegistryTest, AnInterfaceIsReachedThroughItsImplementers) {
    const TypeInfo& type = TypeOf<Bell>();
    ASSERT_EQ(type.interfaces.size(), 1u);
    // The stored entry is a function that gives the interface's description, hence the call after
    // the index.
    EXPECT_EQ(type.interfaces[0]().name, "IRingable");
    EXPECT_EQ(type.Distance("IRingable"), 1);
    // An unrelated type gives an empty distance, not a large number, so it can be tested like a
    // bool.
    EXPECT_FALSE(type.Distance("Navigator"));

    Bell& bell = world.CreateObject("Bell").AddComponent<Bell>();
    // The first call adds 2 and the second adds the default 1, which makes the 3 checked below.
    EXPECT_TRUE(CallOperation(bell, "Ring", {{Value(2)}}));
    EXPECT_TRUE(CallOperation(bell, "Ring"));
    EXPECT_EQ(bell.rung, 3);

    Ref<IRingable> ringable;
    const Value asValue = RefValue{&world.Objects(), bell.Id()};
    // The cost equals the distance: Bell is one step away from IRingable, where a reference to the
    // very type would cost less.
    EXPECT_EQ(FitCost(FieldTraits<Ref<IRingable>>::Type(), asValue), 1);
    ASSERT_TRUE(FieldTraits<Ref<IRingable>>::FromValue(asValue, ringable));
    // The reference holds the id of a component but yields the IRingable part of it. Bell has two
    // bases, so that pointer may differ in address from the Component one.
    EXPECT_EQ(ringable.Get(), &bell);
    EXPECT_FALSE(FitCost(FieldTraits<Ref<IRingable>>::Type(), Value(RefValue{&world.Objects(), nav.Id()})));
    // The search goes by interface over the whole world; the fixture's Navigator must not turn up
    // in it.
    EXPECT_EQ(world.FindAll<IRingable>(), std::vector<IRingable*>{&bell});
}

TEST_F(RegistryTest, OperationsByNameFillDefaultsAndConvert) {
    struct Case {
        const char* op;
        std::vector<Value> args;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"SetState", {Value(1)}, {"Chasing+target"}},
        {"SetState", {Value(0), Value(false)}, {"Idle"}},
        {"SetState", {Value("Chasing"), Value(false)}, {"Chasing"}},  // enumerations by name too
    };
    for (const Case& c : cases) {
        nav.calls.clear();
        // Having a value means that the call was made, not that the method returned something:
        // SetState returns void.
        EXPECT_TRUE(CallOperation(nav, c.op, c.args).has_value());
        EXPECT_EQ(nav.calls, c.calls);
    }
    std::optional<Value> nearest = CallOperation(nav, "NearestNavPosition", {{Value(Vec3(1, 0, 0))}});
    ASSERT_TRUE(nearest);
    EXPECT_EQ(*nearest, Value(Vec3(6, 1, 0)));  // distance 5 and mask 1 by default, int taken as float

    CallOperation(nav, "SetTarget", {{Value(RefValue{&world.Objects(), object.GetTransform().Id()})}});
    EXPECT_EQ(nav.navTarget.Get(), &object.GetTransform());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(RegistryTest, BadCallsWriteOneWarningAndDoNothing) {
    struct Case {
        const char* op;
        std::vector<Value> args;
        const char* warning;
    };
    // A bool is refused for an enumeration although a number is accepted, so true does not slip
    // through as 1. The last case passes the scene object where its Transform is wanted: the two
    // are separate objects, and no conversion leads from one to the other.
    const Case cases[] = {
        {"Fly", {}, "Navigator on 'NPC' has no operation 'Fly'"},
        {"SetState",
         {Value("Sleeping")},
         "Navigator.SetState on 'NPC': argument 'newState' must be AIState, not \"Sleeping\""},
        {"SetState",
         {Value(true)},
         "Navigator.SetState on 'NPC': argument 'newState' must be AIState, not true"},
        {"SetState", {}, "Navigator.SetState on 'NPC': argument 'newState' is missing"},
        {"SetState",
         {Value(1), Value(true), Value(3)},
         "Navigator.SetState on 'NPC' takes 2 arguments, not 3"},
        {"SetTarget",
         {Value(RefValue{&world.Objects(), object.Id()})},
         "Navigator.SetTarget on 'NPC': argument 'newTarget' must be Transform, not reference to NPC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        // Clearing the log for each case makes the comparison below prove exactly one warning per
        // bad call.
        log.Clear();
        EXPECT_FALSE(CallOperation(nav, c.op, c.args).has_value());
        EXPECT_EQ(log.Lines(LogLevel::Warning), std::vector<std::string>{c.warning});
        EXPECT_TRUE(nav.calls.empty());
    }
}

TEST_F(RegistryTest, ActionListCallsInOrderAndSkipsTargetsThatAreGone) {
    SceneObject& door = world.CreateObject("door");
    Navigator& gone = world.CreateObject("gone").AddComponent<Navigator>();
    ActionList actions;
    // Ref<Object> lets one list hold components and scene objects side by side; each action is
    // looked up by name on its own target.
    actions.Add(Ref<Object>(&nav), "SetState", {Value(1)});
    actions.Add(Ref<Object>(&gone), "SetState", {Value(1)});
    actions.Add(Ref<Object>(&door), "SetActive", {Value(false)});
    actions.Add(Ref<Object>(&nav), "SetState", {Value(0), Value(false)});
    // The target goes away after its action was added and before the list runs. The actions behind
    // it must still be called, without a warning.
    world.DestroyNow(gone);
    actions.Invoke();
    EXPECT_EQ(nav.calls, (std::vector<std::string>{"Chasing+target", "Idle"}));
    EXPECT_FALSE(door.ActiveSelf());
    EXPECT_TRUE(log.Entries().empty());
}

// Listener has no Describe. The subscriber list takes its methods as template arguments, so
// nothing here is looked up by name.
struct Listener : Component {
    std::vector<std::string>* journal = nullptr;
    SubscriberList* list = nullptr;
    bool leaveOnRaise = false;
    void Heard() {
        journal->push_back(Name());
        // The listener leaves while the list is in the middle of raising, so the list must cope
        // with a change to itself and still reach those that follow.
        if (leaveOnRaise) list->Unsubscribe<&Listener::Heard>(*this);
    }
    void Other() { journal->push_back(Name() + "!"); }
};

TEST_F(RegistryTest, SubscriberListRaisesInOrderAndUnsubscribesByOwnerAndOperation) {
    std::vector<std::string> journal;
    SubscriberList list;
    auto make = [&](const char* name) -> Listener& {
        Listener& l = world.CreateObject(name).AddComponent<Listener>();
        l.journal = &journal;
        l.list = &list;
        return l;
    };
    Listener& a = make("a");
    Listener& b = make("b");
    Listener& c = make("c");
    list.Subscribe<&Listener::Heard>(a);
    list.Subscribe<&Listener::Other>(a);
    list.Subscribe<&Listener::Heard>(b);
    list.Subscribe<&Listener::Heard>(c);
    b.leaveOnRaise = true;
    // b removes itself during this pass, yet c, subscribed after it, is heard.
    list.Raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "a!", "b", "c"}));

    journal.clear();
    list.Unsubscribe<&Listener::Heard>(a);  // a's other operation stays
    world.DestroyNow(c);                    // gone owners are skipped
    list.Raise();
    // Of four subscriptions one is left: b removed itself, a's Heard was removed by hand and c was
    // destroyed. The entry of c must not be counted either.
    EXPECT_EQ(journal, std::vector<std::string>{"a!"});
    EXPECT_EQ(list.Count(), 1u);
}

TEST(RandomTest, SeededSequencesRepeatAndStayInRange) {
    Random a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        // The whole-number range leaves out its upper end, so 3 is the largest result. The float
        // range below may reach its upper end.
        const int n = a.Range(-3, 4);
        EXPECT_EQ(n, b.Range(-3, 4));
        EXPECT_GE(n, -3);
        EXPECT_LT(n, 4);
        const float f = a.Range(2.0f, 2.5f);
        EXPECT_EQ(f, b.Range(2.0f, 2.5f));
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 2.5f);
        EXPECT_LE(Length(a.InsideUnitSphere()), 1.0f);
        // The result is dropped on purpose. Both generators must make the same draws in the same
        // order, or they would differ from the next round on.
        b.InsideUnitSphere();
    }
    // An empty range and a reversed one both give the lower argument instead of failing.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
}

TEST(DebugDrawTest, LinesShowForTheirDurationThenExpire) {
    World world;
    std::vector<DebugLine> heard;
    world.Debug().SetListener([&](const DebugLine& l) { heard.push_back(l); });
    world.Frame(0.1f);
    world.Debug().Line({0, 0, 0}, {1, 0, 0}, Color::Red(), 0.25f);
    world.Debug().Ray({0, 0, 0}, {0, 2, 0}, Color::Green());
    // The listener hears each line as it is drawn, without waiting for a frame.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].to, Vec3(0, 2, 0));
    world.Frame(0.1f);
    EXPECT_EQ(world.Debug().Showing().size(), 1u);  // the ray was for one frame
    // By the end of these two frames 0.3 s have passed since the line was drawn, more than its
    // 0.25 s.
    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_TRUE(world.Debug().Showing().empty());
}

}  // namespace
}  // namespace gw
