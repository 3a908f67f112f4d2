/*
 * Feeds hand-made SDL events to WindowInput and checks what the game sees after the next World
 * frame: button clicks, slider and toggle values, looking, keys and named buttons. The fixture
 * builds a canvas with two buttons and a slider, plus a blocking panel over one button. Events are
 * handed over with a pointer mode and take effect when the world runs a frame, so the tests call
 * Frame before they look at a result.
 */
#include "window/window_input.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui_button.h"
#include "platform/ui_group.h"
#include "platform/ui_slider.h"
#include "platform/ui_toggle.h"
#include "platform/world.h"

namespace gw {
namespace {

// Counts clicks. A button's OnClick names the operation as text, so Describe must list "Add" and
// the fixture must register the type.
class Counter : public Component {
  public:
    static void Describe(TypeBuilder<Counter>& t) { t.Op("Add", &Counter::Add); }
    void Add() { ++count; }
    int count = 0;
};

// A window as large as the canvas, so that its points are canvas units. Drawn in this order: Canvas,
// Canvas/Open, Canvas/Covered, Canvas/Volume, Panel (which covers Covered but not Open).
struct WindowInputTest : ::testing::Test {
    static constexpr UiCanvas kCanvas{UIRect::kCanvasWidth, UIRect::kCanvasHeight};

    World world;
    // The world owns the service and this is a reference to it, so world has to be declared first;
    // the same goes for the objects and components below.
    WindowInput& input = world.AddService(std::make_unique<WindowInput>(world));
    SceneObject& canvas = world.CreateObject("Canvas");
    SceneObject& open = world.CreateObject("Open", &canvas.GetTransform());
    SceneObject& covered = world.CreateObject("Covered", &canvas.GetTransform());
    SceneObject& volume = world.CreateObject("Volume", &canvas.GetTransform());
    SceneObject& panel = world.CreateObject("Panel");
    Counter& opened = open.AddComponent<Counter>();
    Counter& uncovered = covered.AddComponent<Counter>();
    UISlider& slider = volume.AddComponent<UISlider>();

    WindowInputTest() {
        world.Types().Add<Counter>();
        canvas.AddComponent<UIGroup>();
        Button(open, opened, {100, 100, 200, 80});
        Button(covered, uncovered, {1000, 100, 200, 80});
        slider.rect = {100, 600, 400, 40};
        slider.maxValue = 10;
        // Spans x 900 to 1920 and y 0 to 500, which takes in Covered (x 1000 to 1200) and leaves
        // Open (x 100 to 300) free.
        panel.AddComponent<UIGroup>().rect = {900, 0, 1020, 500};
        world.Frame(1.0f / 60);
    }
    static void Button(SceneObject& object, Counter& counter, UIRect rect) {
        UIButton& button = object.AddComponent<UIButton>();
        button.rect = rect;
        button.OnClick.Add(Ref<Object>(counter), "Add");
    }
    // SDL_Event is a union, so the position goes into the member that matches the type: motion for
    // a move, button for a press or release.
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event KeyEvent(Uint32 type, SDL_Scancode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = key;
        return e;
    }
    // Press and release both arrive before the single frame, so a test can check the result as
    // soon as this returns.
    void Click(int x, int y, PointerMode mode = PointerMode::Pointer) {
        input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, x, y), mode, kCanvas);
        input.Handle(Mouse(SDL_MOUSEBUTTONUP, x, y), mode, kCanvas);
        world.Frame(1.0f / 60);
    }
};

TEST_F(WindowInputTest, AClickRunsTheButtonUnderThePointerButNotOneUnderABlockingPanel) {
    Click(150, 120);  // off the middle of Open, still on it
    EXPECT_EQ(opened.count, 1);
    Click(1100, 140);  // the middle of Covered, under the panel
    EXPECT_EQ(uncovered.count, 0);
    Click(50, 50);  // on no button
    // Still the one click from the start: neither the covered button nor the empty spot added to
    // the sum.
    EXPECT_EQ(opened.count + uncovered.count, 1);

    panel.SetActive(false);
    // The same point as before; with the panel inactive nothing lies over the button.
    Click(1100, 140);
    EXPECT_EQ(uncovered.count, 1);
}

TEST_F(WindowInputTest, WithThePointerCapturedTheLeftButtonIsFire1AndClicksNoButton) {
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 150, 120), PointerMode::Look, kCanvas);
    world.Frame(1.0f / 60);
    EXPECT_TRUE(world.GetInput().GetButtonDown("Fire1"));
    EXPECT_EQ(opened.count, 0);
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 150, 120), PointerMode::Look, kCanvas);
    world.Frame(1.0f / 60);
    EXPECT_FALSE(world.GetInput().GetButton("Fire1"));
}

// The game let the cursor go from a controller that would look: the click takes it back, and nothing else.
TEST_F(WindowInputTest, AClickThatReclaimsTheCursorIsNeitherFire1NorAClickOnTheUi) {
    Click(150, 120, PointerMode::Reclaim);
    EXPECT_TRUE(world.GetInput().CursorCaptureAsked());
    EXPECT_EQ(opened.count, 0);
    EXPECT_FALSE(world.GetInput().GetButtonDown("Fire1"));
}

TEST_F(WindowInputTest, TheMouseLooksWithThePlayersSensitivityAndMayBeInverted) {
    SDL_Event moved = Mouse(SDL_MOUSEMOTION, 0, 0);
    moved.motion.xrel = 10;
    moved.motion.yrel = 20;  // down the screen
    // With sensitivity 1 the move of 10 and 20 becomes a look of 1 and -2: a tenth of the
    // movement, with y turned over because screen y grows downward. Inverting keeps the sign, so
    // 0.5 gives 0.5 and 1.
    const struct {
        float sensitivity;
        bool inverted;
        Vec2 look;
    } cases[] = {{1, false, {1, -2}}, {2, false, {2, -4}}, {0.5f, true, {0.5f, 1}}};
    for (const auto& c : cases) {
        input.SetLook(c.sensitivity, c.inverted);
        input.Handle(moved, PointerMode::Look, kCanvas);
        // Were this move counted too, the first case would give 2 and -4 instead of 1 and -2.
        input.Handle(moved, PointerMode::Pointer, kCanvas);  // a pointer's move turns nobody
        world.Frame(1.0f / 60);
        EXPECT_FLOAT_EQ(world.GetInput().Look().x, c.look.x);
        EXPECT_FLOAT_EQ(world.GetInput().Look().y, c.look.y);
    }
}

// The UI takes a frame's clicks button by button; clicks go one a frame so that they keep their order.
TEST_F(WindowInputTest, ClicksBetweenTwoFramesReachTheUiOneAFrameInTheirOrder) {
    panel.SetActive(false);
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 1100, 140), PointerMode::Pointer, kCanvas);
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 1100, 140), PointerMode::Pointer, kCanvas);
    // Queued behind the mouse click on Covered, so Open's count must stay 0 after the first frame
    // and rise in the second.
    input.Click(*open.Get<UIButton>());  // from the keyboard's focus
    world.Frame(1.0f / 60);
    EXPECT_EQ(uncovered.count, 1);
    EXPECT_EQ(opened.count, 0);
    world.Frame(1.0f / 60);
    EXPECT_EQ(opened.count, 1);
}

TEST_F(WindowInputTest, ASliderFollowsThePointerFromThePressOn) {
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 200, 620), PointerMode::Pointer, kCanvas);
    world.Frame(1.0f / 60);
    // The press is 100 units into a slider 400 wide whose maximum is 10: 100 / 400 * 10 = 2.5.
    EXPECT_FLOAT_EQ(slider.GetValue(), 2.5f);
    input.Handle(Mouse(SDL_MOUSEMOTION, 900, 620), PointerMode::Pointer, kCanvas);  // dragged past its end
    world.Frame(1.0f / 60);
    // x 900 lies beyond the right end at 500, so the value stops at the maximum.
    EXPECT_FLOAT_EQ(slider.GetValue(), 10);
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 900, 620), PointerMode::Pointer, kCanvas);
    input.Handle(Mouse(SDL_MOUSEMOTION, 100, 620), PointerMode::Pointer,
                 kCanvas);  // let go: no longer dragged
    // x 100 is the slider's left end; had the drag gone on, the value would have dropped from 10.
    world.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(slider.GetValue(), 10);

    slider.interactable = false;
    // This point gave 2.5 earlier, so an unchanged 10 shows that a slider that is not interactable
    // ignores the press.
    Click(200, 620);
    EXPECT_FLOAT_EQ(slider.GetValue(), 10);
}

TEST_F(WindowInputTest, AClickFlipsTheToggleUnderThePointerButNotOneUnderABlockingPanel) {
    UIToggle& free = world.CreateObject("Mute", &canvas.GetTransform()).AddComponent<UIToggle>();
    free.rect = {100, 300, 60, 60};
    UIToggle& hidden = world.CreateObject("Subtitles", &canvas.GetTransform()).AddComponent<UIToggle>();
    hidden.rect = {1000, 300, 60, 60};
    world.Frame(1.0f / 60);
    Click(110, 310);
    EXPECT_TRUE(free.IsOn());
    // The middle of Subtitles (x 1000 to 1060, y 300 to 360), well inside the panel's area.
    Click(1030, 330);  // the panel is drawn over it
    EXPECT_FALSE(hidden.IsOn());
    Click(130, 330);
    EXPECT_FALSE(free.IsOn());
}

TEST_F(WindowInputTest, KeysReachTouchInputInOrderAndWasdMoves) {
    // Tapped between two frames: down in the next, and no longer held.
    input.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_E), PointerMode::Pointer, kCanvas);
    input.Handle(KeyEvent(SDL_KEYUP, SDL_SCANCODE_E), PointerMode::Pointer, kCanvas);
    input.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W), PointerMode::Pointer, kCanvas);
    input.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A), PointerMode::Pointer, kCanvas);
    input.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_TAB), PointerMode::Pointer, kCanvas);
    world.Frame(1.0f / 60);
    // A reference, so the checks after ReleaseAll see the state of the later frame.
    const TouchInput& touch = world.GetInput();
    EXPECT_TRUE(touch.GetKeyDown(Key::E));
    EXPECT_FALSE(touch.GetKey(Key::E));
    // A gives -1 across and W gives 1 forward; both are still held, as no release was sent for
    // them.
    EXPECT_EQ(touch.Move(), Vec2(-1, 1));
    EXPECT_TRUE(touch.GetButtonDown("Inventory"));

    // W, A and Tab never get a key-up event here, so without this call they would stay held.
    input.ReleaseAll();  // the window lost the keyboard
    world.Frame(1.0f / 60);
    EXPECT_EQ(touch.Move(), Vec2(0));
    EXPECT_FALSE(touch.GetButton("Inventory"));
}

}  // namespace
}  // namespace gw
