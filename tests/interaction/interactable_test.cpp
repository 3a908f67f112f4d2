/*
 * Checks when a press of E reaches an interactable and what state it leaves behind. Most tests
 * call the trigger hooks by hand with a body's collider, press keys through the input feed and
 * read a counter joined to OnInteract; the last one lets physics report the player's moves
 * instead. A frame has to run after Make and before the hooks, since that first frame hides the
 * prompt and gives the missing-UI warning. The note UI, the prompt and the counter are shared by
 * the doors of a test, so the table tests reset or destroy what a case leaves behind.
 */
#include "interaction/interactable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/interaction_world.h"
#include "interaction/note.h"
#include "interaction/note_ui_functions.h"
#include "platform/ui_button.h"

namespace gw {
namespace {

// Opens the range state, the tag list and the prompt list to the tests, which set them before the
// first frame and read them after a hook.
class Door : public Interactable {
  public:
    static void Describe(TypeBuilder<Door>& t) { t.Inherit<Interactable>(); }
    using Interactable::interactorInRange;
    using Interactable::interactorTags;
    using Interactable::interactPromptObjects;
    using Interactable::lastColliderInRange;
    using Interactable::notes;
};

// Make is a template that sets interactorTags and notes on whatever type it builds, so both have
// to be public here too.
class Letter : public Note {
  public:
    static void Describe(TypeBuilder<Letter>& t) { t.Inherit<Note>(); }
    using Note::interactorTags;
    using Note::notes;
    using Note::uiNote;
};

// An interactable door with a prompt and a counter on its OnInteract, the scene's note UI beside it.
struct InteractableTest : InteractionWorld {
    NoteUIFunctions& ui = world.CreateObject("NoteUI").AddComponent<NoteUIFunctions>();
    SceneObject& prompt = world.CreateObject("Prompt");
    CallCounter& counter = Counter();

    template <class T = Door>
    T& Make(std::vector<std::string> tags = {"Player"}, bool withNotes = true) {
        SceneObject& object = world.CreateObject("Door");
        object.GetTransform().SetPosition({0, 1, 20});  // away from the player: tests call the hooks
        object.AddComponent<BoxCollider>().isTrigger = true;
        T& door = object.AddComponent<T>();
        door.interactorTags = std::move(tags);
        if (withNotes) door.notes = ui;
        // Letter does not open interactPromptObjects, so this line may be compiled for Door alone;
        // a plain if would still have to compile for Letter.
        if constexpr (std::is_same_v<T, Door>) door.interactPromptObjects = {prompt};
        door.OnInteract.Add(Ref<Object>(counter), "Count");
        return door;
    }
    // The object must already have a collider, since the result of Get is dereferenced unchecked.
    // Those from Body have a box and the player has a capsule.
    Collider& ColliderOf(SceneObject& object) { return *object.Get<Collider>(); }
};

TEST_F(InteractableTest, TheBodyThatEnteredLastEndsTheRangeWhenItLeaves) {
    Door& door = Make();
    world.Frame(kDt);
    EXPECT_FALSE(prompt.ActiveSelf()) << "hidden before the first frame";
    SceneObject& first = Body("First", "Player");
    SceneObject& second = Body("Second", "Player");
    // The second entry replaces the first as the last collider in range. The first one's exit then
    // finds a different collider and is ignored, while the second one's exit ends the range; no
    // count of bodies inside is kept.
    door.OnTriggerEntered(ColliderOf(first));
    door.OnTriggerEntered(ColliderOf(second));
    EXPECT_TRUE(prompt.ActiveSelf());

    door.OnTriggerExited(ColliderOf(first));
    EXPECT_TRUE(door.interactorInRange) << "the first one's exit changes nothing";
    EXPECT_TRUE(prompt.ActiveSelf());
    door.OnTriggerExited(ColliderOf(second));
    EXPECT_FALSE(door.interactorInRange) << "out of range although the first is still inside";
    EXPECT_FALSE(prompt.ActiveSelf());
    Press(Key::E);
    EXPECT_EQ(counter.count, 0);
}

TEST_F(InteractableTest, OnlyAnExactListedTagComesInRange) {
    struct Case {
        const char* name;
        std::vector<std::string> tags;
        std::string bodyTag;
        bool inRange;
    };
    const Case cases[] = {
        {"listed", {"Player"}, "Player", true},
        {"another tag", {"Player"}, "NPC", false},
        {"case differs", {"Player"}, "player", false},
        {"empty list", {}, "Player", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Door& door = Make(c.tags);
        world.Frame(kDt);
        SceneObject& body = Body("Visitor", c.bodyTag);
        door.OnTriggerEntered(ColliderOf(body));
        EXPECT_EQ(door.interactorInRange, c.inRange);
        EXPECT_EQ(prompt.ActiveSelf(), c.inRange);
        // The counter outlives the cases, so it starts from zero for each row.
        counter.count = 0;
        Press(Key::E);
        EXPECT_EQ(counter.count, c.inRange ? 1 : 0);
        // A door left in range would answer E in the next case as well and raise the shared
        // counter.
        world.DestroyNow(door.GetObject());
        world.DestroyNow(body);
        prompt.SetActive(false);
    }
}

TEST_F(InteractableTest, TheAfterStepDecidesWhetherTheNextPressInteractsAgain) {
    using Mode = Interactable::AfterInteractionMode;
    struct Case {
        Mode mode;
        int interactions;  // after three presses in range
        bool objectActive;
        bool componentEnabled;
        bool destroyed;
    };
    const Case cases[] = {
        {Mode::DoNothing, 3, true, true, false},
        {Mode::DisableSceneObject, 1, false, true, false},
        {Mode::DisableScript, 1, true, false, false},
        {Mode::Destroy, 1, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.mode)));
        Door& door = Make();
        door.AfterInteraction = c.mode;
        // Taken before the presses, because in the Destroy case the reference `door` no longer
        // names a living component afterwards. The Ref tests as empty then, which is how the
        // destruction is seen.
        Ref<Door> ref(door);
        Ref<SceneObject> object(door.GetObject());
        world.Frame(kDt);
        door.OnTriggerEntered(ColliderOf(player));
        counter.count = 0;
        // Three presses tell the modes apart: DoNothing counts 3, while the other modes take
        // effect after the first press and stay at 1.
        for (int i = 0; i < 3; ++i)
            Press(Key::E);
        EXPECT_EQ(counter.count, c.interactions);
        EXPECT_EQ(!ref, c.destroyed);
        // The expected active and enabled states in the Destroy row are not read, as there is no
        // component left to ask.
        if (!c.destroyed) {
            EXPECT_EQ(object->ActiveSelf(), c.objectActive);
            EXPECT_EQ(ref->Enabled(), c.componentEnabled);
            world.DestroyNow(*object);
        }
    }
}

TEST_F(InteractableTest, OnlyAGalleryOpenedWithKeyCBlocksTheInteraction) {
    Door& door = Make();
    world.Frame(kDt);
    door.OnTriggerEntered(ColliderOf(player));

    // The block follows the notesActive flag, not what is on screen. Opening by button leaves the
    // flag false, C sets it, closing by button leaves it true, and the next C clears it while
    // showing the gallery. So E works twice with the gallery visible and is refused once with it
    // hidden.
    ui.SetGalleryVisibility(true);  // a scene button
    Press(Key::E);
    EXPECT_EQ(counter.count, 1) << "a gallery opened by a button does not block";
    ui.SetGalleryVisibility(false);

    Press(Key::C);
    EXPECT_TRUE(ui.notesActive);
    Press(Key::E);
    EXPECT_EQ(counter.count, 1) << "blocked while opened with C";

    ui.ToggleGalleryVisibility();  // closed by a scene button: the flag stays
    EXPECT_FALSE(ui.GalleryVisible());
    EXPECT_TRUE(ui.notesActive);
    Press(Key::E);
    EXPECT_EQ(counter.count, 1) << "still blocked after a button closed it";

    Press(Key::C);  // reopens the gallery and clears the flag
    EXPECT_TRUE(ui.GalleryVisible());
    EXPECT_FALSE(ui.notesActive);
    Press(Key::E);
    EXPECT_EQ(counter.count, 2);
}

TEST_F(InteractableTest, ReadingANoteAgainCallsItsCallbacksAgainAndKeepsItsEntryClickable) {
    UIButton& entry = world.CreateObject("Entry").AddComponent<UIButton>();
    Letter& note = Make<Letter>();
    // Joined before the first frame, because that frame is what makes the entry unclickable until
    // the note is read.
    note.uiNote = entry;
    world.Frame(kDt);
    EXPECT_FALSE(entry.interactable) << "unread notes are not clickable";
    note.OnTriggerEntered(ColliderOf(player));
    Press(Key::E);
    EXPECT_TRUE(entry.interactable);
    Press(Key::E);
    EXPECT_EQ(counter.count, 2);
    EXPECT_TRUE(entry.interactable);
}

TEST_F(InteractableTest, ForceInteractionRunsByNameWithoutKeyOrRange) {
    Door& door = Make();
    // No collider has entered, so the count of 1 comes from the command alone. The disabled
    // component shows that the after step runs on this path too.
    door.AfterInteraction = Interactable::AfterInteractionMode::DisableScript;
    world.Frame(kDt);
    ActionList force;
    force.Add(Ref<Object>(door), "Force Interaction");
    force.Invoke();
    EXPECT_EQ(counter.count, 1);
    EXPECT_FALSE(door.Enabled());
}

TEST_F(InteractableTest, WithoutANoteUIItInteractsAndWarnsOnceAtItsFirstFrame) {
    Door& door = Make({"Player"}, false);
    world.Frame(kDt);
    // The second frame would bring a second warning if the check ran every frame.
    world.Frame(kDt);
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              std::vector<std::string>{
                  "Door has no note UI (notes): the note gallery does not block its interaction"});
    door.OnTriggerEntered(ColliderOf(player));
    // C still sets the flag on the scene's note UI, but this door holds no reference to it and so
    // has nothing to block it.
    Press(Key::C);  // the gallery opened with C does not reach it
    Press(Key::E);
    EXPECT_EQ(counter.count, 1);
}

// The trigger volume with real bodies: the player walking in and out moves the range.
TEST_F(InteractableTest, ThePlayerWalkingThroughTheVolumeComesInAndGoesOutOfRange) {
    // No hook is called here. One frame after each change of position is enough for physics to
    // report the entry or the exit, so a frame has to follow every move.
    Door& door = Make();
    door.GetTransform().SetPosition({0, 1, 3});
    world.Frame(kDt);
    EXPECT_FALSE(door.interactorInRange);
    player.GetTransform().SetPosition({0, 1, 3});
    world.Frame(kDt);
    EXPECT_TRUE(door.interactorInRange);
    EXPECT_TRUE(prompt.ActiveSelf());
    player.GetTransform().SetPosition({0, 1, -5});
    world.Frame(kDt);
    EXPECT_FALSE(door.interactorInRange);
}

}  // namespace
}  // namespace gw
