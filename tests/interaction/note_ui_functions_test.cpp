/*
 * Exercises the note screen: a gallery toggled by a key, and a popup that slides between a hidden
 * and a shown position with text taken from a note. Make wires the component to the fixture's
 * objects, and the first frame puts everything into its closed state, so tests run that frame
 * before acting. The popup's position, the return button, the advert count, the controller's pause
 * flag and the log are the observable results. Movements are followed frame by frame, so the
 * expected positions depend on the 0.25 s step.
 */
#include "interaction/note_ui_functions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/code_note.h"
#include "interaction/interaction_world.h"
#include "interaction/note.h"

namespace gw {
namespace {

// Makes the inherited fields settable from Make and registers the type under its base for the
// component system.
class NoteUI : public NoteUIFunctions {
  public:
    static void Describe(TypeBuilder<NoteUI>& t) { t.Inherit<NoteUIFunctions>(); }
    using NoteUIFunctions::noteDisplayMover;
    using NoteUIFunctions::noteGallery;
    using NoteUIFunctions::noteGalleryIcon;
    using NoteUIFunctions::noteHidePosition;
    using NoteUIFunctions::noteHideTime;
    using NoteUIFunctions::noteReturnButton;
    using NoteUIFunctions::noteShowPosition;
    using NoteUIFunctions::noteShowTime;
    using NoteUIFunctions::noteText;
};

constexpr Vec3 kHidden{0, -800, 0};
constexpr Vec3 kShown{0, 0, 0};

// The note UI with its gallery, icon, popup, return button and text, made in a batch so that the
// fields are set before its creation step.
struct NoteUITest : InteractionWorld {
    SceneObject& gallery = world.CreateObject("Gallery");
    SceneObject& icon = world.CreateObject("Icon");
    SceneObject& popup = world.CreateObject("Popup");
    UIButton& back = world.CreateObject("Back", &popup.GetTransform()).AddComponent<UIButton>();
    TextLabel& text = world.CreateObject("Text", &popup.GetTransform()).AddComponent<TextLabel>();

    // The batch holds back the creation step until it goes out of scope at the return, by which
    // time the references, positions and times are in place. Set after creation, they would come
    // too late for that step.
    NoteUI& Make(float showTime = 1, float hideTime = 0.5f) {
        SceneObject& object = world.CreateObject("NoteUI");
        World::CreationBatch batch(world);
        NoteUI& ui = object.AddComponent<NoteUI>();
        ui.noteGallery = gallery;
        ui.noteGalleryIcon = icon;
        ui.noteDisplayMover = popup.GetTransform();
        ui.noteReturnButton = back;
        ui.noteText = text;
        ui.noteShowPosition = kShown;
        ui.noteHidePosition = kHidden;
        ui.noteShowTime = showTime;
        ui.noteHideTime = hideTime;
        return ui;
    }
    Vec3 PopupAt() const { return popup.GetTransform().LocalPosition(); }
};

TEST_F(NoteUITest, TheFirstFrameClosesTheGalleryHidesThePopupAndLeavesThePlayerRunning) {
    // A position that is neither end of the slide, so finding the popup at kHidden proves that the
    // first frame moved it there.
    popup.GetTransform().SetLocalPosition({5, 5, 5});
    Make();
    world.Frame(kDt);
    EXPECT_FALSE(gallery.ActiveSelf());
    EXPECT_TRUE(icon.ActiveSelf());
    EXPECT_EQ(PopupAt(), kHidden);
    EXPECT_FALSE(back.interactable);
    EXPECT_FALSE(controller.controllerPauseState);
    EXPECT_TRUE(log.Lines(LogLevel::Warning).empty());
}

// Odd presses open and even ones close. The advert count equals the press number, so closing the
// gallery asks for an advert just as opening does; the third press shows that a full cycle returns
// to the same behaviour.
TEST_F(NoteUITest, KeyCAsksForAnAdvertAndAlternatesTheGalleryThePauseAndTheFlag) {
    NoteUI& ui = Make();
    world.Frame(kDt);
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        Press(Key::C);
        const bool open = press % 2 == 1;
        EXPECT_EQ(ads.Count(AdBridge::Advert::Native), press);
        EXPECT_EQ(ui.GalleryVisible(), open);
        EXPECT_EQ(gallery.ActiveSelf(), open);
        EXPECT_EQ(icon.ActiveSelf(), !open);
        EXPECT_EQ(ui.notesActive, open);
        EXPECT_EQ(controller.controllerPauseState, open) << "paused exactly while the gallery shows";
        EXPECT_TRUE(world.GetScreen().CursorVisible()) << "ControllerPause shows the cursor both ways";
    }
}

// Starting a movement first finishes the one in progress. The hide covers 800 units in 0.5 s, so
// one 0.25 s frame puts the popup at -400; the show then jumps to -800 and climbs 200 a frame
// through -600, -400 and -200 to 0. It does not resume from -400 or shorten its time.
TEST_F(NoteUITest, AShowDuringAHideSnapsToTheHiddenEndThenTakesTheWholeShowTime) {
    NoteUI& ui = Make(1, 0.5f);
    world.Frame(kDt);
    ui.SetNoteVisibility(true);
    ui.AnimateNote(false);  // hides over 0.5 s
    EXPECT_EQ(PopupAt(), kShown) << "the first step shows the start";
    world.Frame(kDt);
    EXPECT_EQ(PopupAt(), (kShown + kHidden) * 0.5f);

    ui.AnimateNote(true);
    EXPECT_EQ(PopupAt(), kHidden) << "snapped to the end of the cancelled hide, then started from there";
    EXPECT_TRUE(back.interactable);
    const float start = Now();
    std::vector<float> ys;
    // Ends on exact equality, which works because the last step puts the popup on kShown itself,
    // and quarter-second frames add up in float without rounding.
    while (PopupAt() != kShown) {
        world.Frame(kDt);
        ys.push_back(PopupAt().y);
    }
    EXPECT_EQ(Now() - start, 1.0f) << "the full show time";
    EXPECT_EQ(ys, (std::vector<float>{-600, -400, -200, 0}));
}

// Even with zero duration the end is not reached inside the call: the start is placed at once and
// the end one frame later.
TEST_F(NoteUITest, AMoveOfNoTimeShowsTheStartThenTheEnd) {
    NoteUI& ui = Make(0, 0);
    world.Frame(kDt);
    ui.AnimateNote(true);
    EXPECT_EQ(PopupAt(), kHidden);
    world.Frame(kDt);
    EXPECT_EQ(PopupAt(), kShown);
}

// The snap applies to finished movements too. The popup is pushed to an unrelated place after the
// show, and both a direct placement and a new slide must ignore that place.
TEST_F(NoteUITest, EveryPlacementAfterAMovementSnapsToThatMovementsEnd) {
    NoteUI& ui = Make(1, 0.5f);
    world.Frame(kDt);
    ui.AnimateNote(true);
    RunTo(Now() + 2);  // the show has ended
    popup.GetTransform().SetLocalPosition({1, 2, 3});
    ui.SetNoteVisibility(false);
    EXPECT_EQ(PopupAt(), kHidden);
    EXPECT_FALSE(back.interactable);
    ui.AnimateNote(false);
    EXPECT_EQ(PopupAt(), kShown) << "a hide starts from the shown position, wherever the popup was";
}

TEST_F(NoteUITest, APlainNoteAsksForAnAdvertAndACodeNoteShowsItsComposedText) {
    NoteUI& ui = Make();
    world.Frame(kDt);
    SceneObject& letters = world.CreateObject("Letters");
    Note& note = letters.AddComponent<Note>();
    note.text = "Dear diary";
    CodeNote& code = letters.AddComponent<CodeNote>();
    // Differs from FinalText on purpose, so showing the raw text instead of the composed one would
    // fail the test.
    code.text = "plain words";
    code.FinalText = "I ate <b>4</b> pies today";

    ui.SetNoteTextFromNote(Ref<Note>(note));
    EXPECT_EQ(text.Text(), "Dear diary");
    EXPECT_EQ(ads.Count(AdBridge::Advert::Native), 1);
    ui.SetNoteTextFromNote(Ref<CodeNote>(code));
    EXPECT_EQ(text.Text(), "I ate <b>4</b> pies today");
    EXPECT_EQ(ads.Count(AdBridge::Advert::Native), 1) << "no advert for a code note";

    // Scene data reaches the same overloads: a code note picks its own.
    ActionList clicks;
    clicks.Add(Ref<Object>(ui), "SetNoteTextFromNote", {FieldTraits<Ref<Note>>::ToValue(note)});
    clicks.Add(Ref<Object>(ui), "SetNoteTextFromNote", {FieldTraits<Ref<CodeNote>>::ToValue(code)});
    clicks.Invoke();
    EXPECT_EQ(text.Text(), "I ate <b>4</b> pies today");
    EXPECT_EQ(ads.Count(AdBridge::Advert::Native), 2);
}

TEST_F(NoteUITest, WithoutAControllerTheGalleryStillOpensAfterOneWarning) {
    // Done before Make, so the UI has no controller to find at creation or later.
    world.DestroyNow(player);
    NoteUI& ui = Make();
    world.Frame(kDt);
    // Two presses open and close the gallery, then a direct call opens it again; three toggles and
    // still a single warning, so the absence is reported once and not per toggle.
    Press(Key::C);
    Press(Key::C);
    EXPECT_FALSE(ui.GalleryVisible());
    ui.SetGalleryVisibility(true);
    EXPECT_TRUE(gallery.ActiveSelf());
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              std::vector<std::string>{
                  "NoteUI found no FirstPersonController: the note gallery does not pause the player"});
}

}  // namespace
}  // namespace gw
