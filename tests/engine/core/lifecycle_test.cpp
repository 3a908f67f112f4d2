/*
 * Records component hooks in a journal and checks their exact order through creation, frames,
 * activation, reparenting and destruction; further tests cover references, searches and copying of
 * object trees. Creation hooks run as soon as no creation batch holds them back, while the frame
 * hooks need a call to Frame. A test usually adds journaled components, takes the journal to drop
 * the entries it does not care about, acts, and takes it again. Fields a creation hook reads must
 * therefore be set while a batch is open.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/world.h"

namespace gw {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Writes every hook it receives as "name:Hook" into a journal the test owns.
class Journaled : public Component {
  public:
    std::vector<std::string>* journal = nullptr;
    bool notePhysics = false;  // physics steps fall on some frames only
    void Note(const char* hook) {
        // A hook that arrives before the journal is set leaves no trace, which is why Add sets it
        // inside a batch.
        if (journal) journal->push_back(Name() + ":" + hook);
    }
    void OnCreate() override { Note("Create"); }
    void OnEnabled() override { Note("Enabled"); }
    void OnDisabled() override { Note("Disabled"); }
    void OnFirstFrame() override { Note("FirstFrame"); }
    void OnFrame() override { Note("Frame"); }
    void OnLateFrame() override { Note("LateFrame"); }
    void OnPhysicsStep() override {
        if (notePhysics) Note("PhysicsStep");
    }
    void OnDestroyed() override { Note("Destroyed"); }
};

class Companion : public Component {};
class NeedsCompanion : public Component {
  public:
    // Declares the dependency on the type, so adding this component to an object brings a
    // Companion along if it has none.
    static void Describe(TypeBuilder<NeedsCompanion>& t) { t.Requires<Companion>(); }
};

struct LifecycleTest : ::testing::Test {
    std::vector<std::string> journal;  // outlives the world, whose teardown still writes to it
    World world;

    // The local batch closes on return, after both fields are set, and lets the creation hooks
    // run. Under a batch the caller already holds open, they wait for that outer one instead, so
    // the caller can still change the component.
    Journaled& Add(SceneObject& object, bool notePhysics = false) {
        World::CreationBatch batch(world);  // the journal is set before the creation step
        auto& j = object.AddComponent<Journaled>();
        j.journal = &journal;
        j.notePhysics = notePhysics;
        return j;
    }
    // Empties the journal as it hands it over, so each expectation sees only the hooks since the
    // last call.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

TEST_F(LifecycleTest, SceneCreationStepsAllRunBeforeAnyFirstFrameStep) {
    {
        World::CreationBatch batch(world);
        Add(world.CreateObject("a"), true);
        SceneObject& b = world.CreateObject("b");
        Add(b, true);
        Add(world.CreateObject("c", &b.GetTransform()), true);
        EXPECT_TRUE(journal.empty());  // nothing before the batch ends: fields can be set first
    }
    // Each component gets Create and Enabled as a pair before the next one has its turn, in the
    // order they were added.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Create", "a:Enabled", "b:Create", "b:Enabled", "c:Create",
                                                "c:Enabled"}));
    world.Frame(0.025f);  // one physics step
    // A frame goes phase by phase across all components. Every FirstFrame comes before the physics
    // step, so a step never meets a component that has not started.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"a:FirstFrame", "b:FirstFrame", "c:FirstFrame", "a:PhysicsStep",
                                        "b:PhysicsStep", "c:PhysicsStep", "a:Frame", "b:Frame", "c:Frame",
                                        "a:LateFrame", "b:LateFrame", "c:LateFrame"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringAFrameStartsInTheNextFrame) {
    Add(world.CreateObject("a"));
    Take();
    world.Frame(kDt);
    Take();
    struct Adder : Component {
        LifecycleTest* test = nullptr;
        bool done = false;
        void OnFrame() override {
            // The new component gets Create and Enabled inside this call, but no frame hook until
            // the next frame, not even the LateFrame still to come in this one.
            if (!done) test->Add(GetWorld().CreateObject("late"));
            done = true;
        }
    };
    world.CreateObject("adder").AddComponent<Adder>().test = this;
    world.Frame(kDt);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Frame", "late:Create", "late:Enabled", "a:LateFrame"}));
    world.Frame(kDt);
    EXPECT_EQ(Take(), (std::vector<std::string>{"late:FirstFrame", "a:Frame", "late:Frame", "a:LateFrame",
                                                "late:LateFrame"}));
}

TEST_F(LifecycleTest, AComponentAddedByACreationStepIsCreatedAtOnceInsideThatStep) {
    // The test pointer is null until the caller sets it, so a Builder has to be added under a
    // batch: without one OnCreate would run inside AddComponent and use the null pointer.
    struct Builder : Component {
        LifecycleTest* test = nullptr;
        void OnCreate() override {
            test->journal.push_back("builder:Create");
            // The outer batch is already running its creation steps here, so Add's own batch does
            // not queue behind them: a's hooks run before this call returns and ahead of b, which
            // was waiting first.
            test->Add(GetObject());
            test->journal.push_back("builder:Added");
        }
    };
    {
        World::CreationBatch batch(world);
        SceneObject& a = world.CreateObject("a");
        a.AddComponent<Builder>().test = this;
        Add(world.CreateObject("b"));
    }
    EXPECT_EQ(Take(), (std::vector<std::string>{"builder:Create", "a:Create", "a:Enabled", "builder:Added",
                                                "b:Create", "b:Enabled"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsItsCreationStepOnFirstActivation) {
    SceneObject& parent = world.CreateObject("parent");
    parent.SetActive(false);
    SceneObject& child = world.CreateObject("child", &parent.GetTransform());
    Add(child);
    // The child's own flag is still on; the parent's alone keeps it inactive and holds back its
    // creation.
    EXPECT_FALSE(child.ActiveInHierarchy());
    world.Frame(kDt);
    EXPECT_TRUE(Take().empty());
    parent.SetActive(true);
    // Activation runs the held hooks within SetActive; no frame is needed.
    EXPECT_EQ(Take(), (std::vector<std::string>{"child:Create", "child:Enabled"}));
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"child:Disabled", "child:Enabled"}));  // created once only
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabledOrStarted) {
    SceneObject& object = world.CreateObject("a");
    {
        World::CreationBatch batch(world);
        // The outer batch matters: without it Add would run the Enabled hook before it returned,
        // and SetEnabled(false) would come too late.
        Add(object).SetEnabled(false);
    }
    world.Frame(kDt);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Create"}));
    object.Get<Journaled>()->SetEnabled(true);
    world.Frame(kDt);
    // Being disabled put FirstFrame off rather than dropping it, so it comes in the first frame
    // after the component is enabled.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Enabled", "a:FirstFrame", "a:Frame", "a:LateFrame"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    SceneObject& object = world.CreateObject("a");
    SceneObject& child = world.CreateObject("child", &object.GetTransform());
    Journaled& j = Add(object);
    Ref<SceneObject> objectRef(object);
    Ref<Journaled> componentRef(j);
    Ref<SceneObject> childRef(child);
    world.Frame(kDt);
    Take();

    // Called between frames, so the object still takes part in the whole next frame before it
    // goes, as the Frame and LateFrame entries below show.
    world.Destroy(object);
    EXPECT_TRUE(objectRef);  // still there until the frame ends
    EXPECT_TRUE(componentRef);
    world.Frame(kDt);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Frame", "a:LateFrame", "a:Disabled", "a:Destroyed"}));
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    // The child was never destroyed by name; it goes with its parent.
    EXPECT_FALSE(childRef);
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyNowAndComponentDestroy) {
    SceneObject& object = world.CreateObject("a");
    Journaled& j = Add(object);
    Ref<Journaled> ref(j);
    Take();
    // The hooks have run and the component is gone when this returns, so j must not be used from
    // here on. The checks go through ref and the object, which itself stays alive.
    world.DestroyNow(j);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Disabled", "a:Destroyed"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.Get<Journaled>(), nullptr);
    world.Frame(kDt);
    EXPECT_TRUE(Take().empty());

    // The capture has to be in place before the refused call to catch its warning.
    LogCapture log(world.GetLog());
    world.Destroy(object.GetTransform());
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              std::vector<std::string>{"'a': a transform goes only with its object"});
}

TEST_F(LifecycleTest, RefToAReusedSlotStaysEmpty) {
    Ref<SceneObject> stale(world.CreateObject("old"));
    world.DestroyNow(*stale);
    world.Frame(kDt);
    SceneObject& fresh = world.CreateObject("new");  // may take the freed slot
    // If the new object does take the slot, a reference that matched on the slot alone would come
    // alive again and point at the wrong object.
    EXPECT_FALSE(stale);
    EXPECT_FALSE(stale == Ref<SceneObject>(fresh));
}

TEST_F(LifecycleTest, RequiredCompanionsAreAddedFirstAndOnlyOnce) {
    SceneObject& object = world.CreateObject("a");
    object.AddComponent<NeedsCompanion>();
    object.AddComponent<NeedsCompanion>();
    auto all = object.Components();
    // The second NeedsCompanion finds the Companion that the first one brought and adds no other.
    // The size is asserted because the lines below index into the list.
    ASSERT_EQ(all.size(), 4u);  // transform, companion, two requirers
    EXPECT_NE(dynamic_cast<Companion*>(all[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<NeedsCompanion*>(all[2].get()), nullptr);
}

TEST_F(LifecycleTest, FindingObjectsAndComponents) {
    SceneObject& root = world.CreateObject("root");
    SceneObject& hidden = world.CreateObject("hidden", &root.GetTransform());
    SceneObject& shown = world.CreateObject("shown", &root.GetTransform());
    hidden.SetTag("Player");
    shown.SetTag("Player");
    // The hidden object comes first among the children, so a search that forgot to skip inactive
    // objects would return it instead of the shown one.
    hidden.SetActive(false);
    Companion& inHidden = hidden.AddComponent<Companion>();
    Companion& inShown = shown.AddComponent<Companion>();

    EXPECT_EQ(world.FindWithTag("Player"), &shown);  // inactive objects are not found
    EXPECT_EQ(world.Find("shown"), &shown);
    EXPECT_EQ(world.Find("hidden"), nullptr);
    EXPECT_EQ(world.FindFirst<Companion>(), &inShown);
    EXPECT_EQ(root.GetInChildren<Companion>(), &inShown);
    EXPECT_EQ(root.GetInChildren<Companion>(true), &inHidden);
    EXPECT_EQ(root.GetAllInChildren<Companion>(true).size(), 2u);
    EXPECT_EQ(root.GetTransform().Find("shown"), &shown.GetTransform());
    EXPECT_EQ(shown.Path(), "root/shown");
}

TEST_F(LifecycleTest, FindAllListsActiveComponentsInHierarchyOrder) {
    SceneObject& a = world.CreateObject("a");
    SceneObject& b = world.CreateObject("b");
    SceneObject& off = world.CreateObject("off");
    off.SetActive(false);
    SceneObject& offChild = world.CreateObject("offChild", &a.GetTransform());
    offChild.SetActive(false);
    SceneObject& lateChild = world.CreateObject("lateChild", &a.GetTransform());  // made after b
    // Components are added in a different order from the hierarchy, b first and a last, so the
    // expected list cannot come from the order of adding, nor from the order in which the objects
    // were made.
    Companion& inB = b.AddComponent<Companion>();
    Companion& inLateChild = lateChild.AddComponent<Companion>();
    Companion& inA = a.AddComponent<Companion>();
    Companion& secondInA = a.AddComponent<Companion>();
    off.AddComponent<Companion>();
    offChild.AddComponent<Companion>();
    secondInA.SetEnabled(false);  // a disabled component on an active object is still there

    EXPECT_EQ(world.FindAll<Companion>(), (std::vector<Companion*>{&inA, &secondInA, &inLateChild, &inB}));
    // Only a, lateChild and b count; the two inactive objects drop out with their transforms as
    // well.
    EXPECT_EQ(world.FindAll<Component>().size(), 7u) << "four companions and three transforms";
    // Takes lateChild along with its parent, which leaves only the component on b.
    world.DestroyNow(a);
    EXPECT_EQ(world.FindAll<Companion>(), std::vector<Companion*>{&inB});
}

TEST_F(LifecycleTest, InstantiateCopiesTheTreeAndPointsInnerReferencesAtTheCopies) {
    struct Holder : Component {
        Ref<SceneObject> inner, outer;
        float speed = 1;
        // Lists by name the three fields that the test expects to find in the copy.
        static void Describe(TypeBuilder<Holder>& t) {
            t.Field("inner", &Holder::inner);
            t.Field("outer", &Holder::outer);
            t.Field("speed", &Holder::speed);
        }
    };
    SceneObject& outside = world.CreateObject("outside");
    SceneObject& original = world.CreateObject("template");
    original.GetTransform().SetPosition({1, 2, 3});
    SceneObject& arm = world.CreateObject("arm", &original.GetTransform());
    // Switched off so that the test can see the flag carried over to the copied arm.
    arm.SetActive(false);
    Holder& holder = original.AddComponent<Holder>();
    holder.inner = Ref<SceneObject>(arm);
    holder.outer = Ref<SceneObject>(outside);
    holder.speed = 7;

    SceneObject& copy = world.Instantiate(original);
    Holder* copied = copy.Get<Holder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->speed, 7);
    // Only references into the copied tree are redirected; one that points outside it still names
    // the same object.
    EXPECT_EQ(copied->outer.Get(), &outside);
    ASSERT_NE(copied->inner.Get(), nullptr);
    EXPECT_NE(copied->inner.Get(), &arm);
    // Being different from the original arm is not enough: the reference has to lead to the arm
    // under this very copy.
    EXPECT_EQ(copied->inner->GetTransform().Parent(), &copy.GetTransform());
    EXPECT_FALSE(copied->inner->ActiveSelf());
    EXPECT_EQ(copy.GetTransform().Position(), Vec3(1, 2, 3));
}

// The copy is made of the tree as it was before copying began, wherever it is put.
TEST_F(LifecycleTest, InstantiateUnderTheOriginalOrItsChildCopiesTheTreeOnce) {
    SceneObject& original = world.CreateObject("root");
    SceneObject& child = world.CreateObject("child", &original.GetTransform());

    SceneObject& underSelf = world.Instantiate(original, &original.GetTransform());
    // Two objects were there and two are copied. If the new copy counted as a child of the
    // original while copying went on, it would be copied into itself.
    EXPECT_EQ(world.ObjectCount(), 4u);
    ASSERT_EQ(underSelf.GetTransform().Children().size(), 1u);
    EXPECT_EQ(underSelf.GetTransform().Children()[0]->GetObject().Name(), "child");
    EXPECT_TRUE(underSelf.GetTransform().Children()[0]->Children().empty());

    SceneObject& underChild = world.Instantiate(original, &child.GetTransform());
    EXPECT_EQ(world.ObjectCount(), 8u);  // the four there were, copied once
    // By now the original has two children, the child and the first copy, and both are in this
    // copy. The copy itself, placed under the child, is not.
    EXPECT_EQ(underChild.GetTransform().Children().size(), 2u);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenFirstFlagsThenHooks) {
    SceneObject& parent = world.CreateObject("parent");
    SceneObject& child = world.CreateObject("child", &parent.GetTransform());
    struct Checker : Component {
        bool sawInactive = false;
        // The flag is read inside the hook: it must already say inactive, so a hook can rely on
        // the new state of the hierarchy.
        void OnDisabled() override { sawInactive = !GetObject().ActiveInHierarchy(); }
    };
    Checker& checker = child.AddComponent<Checker>();
    parent.SetActive(false);
    EXPECT_TRUE(checker.sawInactive);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // Deactivating the parent leaves the child's own flag on, so the child comes back when the
    // parent does.
    EXPECT_TRUE(child.ActiveSelf());
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDeactivates) {
    SceneObject& off = world.CreateObject("off");
    off.SetActive(false);
    SceneObject& mover = world.CreateObject("mover");
    Add(mover);
    Take();
    mover.GetTransform().SetParent(&off.GetTransform());
    EXPECT_FALSE(mover.ActiveInHierarchy());
    // The hook runs within SetParent, with no frame in between.
    EXPECT_EQ(Take(), std::vector<std::string>{"mover:Disabled"});
    // mover is already below off, so the call is refused and returns false.
    EXPECT_FALSE(off.GetTransform().SetParent(&mover.GetTransform()));  // no cycles
}

// A creation step that fails (out of memory) reaches the caller as its exception; a batch that an
// exception leaves runs no step on what it holds.
TEST_F(LifecycleTest, AnExceptionFromACreationStepOrInsideABatchReachesTheCaller) {
    struct Failing : Component {
        void OnCreate() override { throw std::bad_alloc(); }
    };
    // Both components wait in the batch, so the exception is thrown while the batch closes at the
    // end of the block, not from AddComponent.
    EXPECT_THROW(
        {
            World::CreationBatch batch(world);
            world.CreateObject("fails").AddComponent<Failing>();
            Add(world.CreateObject("after"));
        },
        std::bad_alloc);
    EXPECT_TRUE(Take().empty());  // the component after the failing one stays uncreated

    // The batch is now closed by an exception already in flight. Running the failing step here
    // would throw a second one during unwinding, which ends the program through std::terminate.
    EXPECT_THROW(
        {
            World::CreationBatch batch(world);
            world.CreateObject("fails too").AddComponent<Failing>();
            Add(world.CreateObject("held"));
            throw std::runtime_error("load failed");
        },
        std::runtime_error);
    EXPECT_TRUE(Take().empty());

    // Hooks that run at once show that neither failed batch still counts as open, and a journal
    // with no other entries shows that nothing left over from them is created now.
    Add(world.CreateObject("later"));  // the world goes on as before
    EXPECT_EQ(Take(), (std::vector<std::string>{"later:Create", "later:Enabled"}));
}

}  // namespace
}  // namespace gw
