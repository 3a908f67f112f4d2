#include "presentation/sprite_color_animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/world.h"
#include "support/scene_text.h"

namespace gw {
namespace {

constexpr float kDt = 0.125f;  // exact in binary: blends reach their end colour

struct SpriteColorAnimatorTest : ::testing::Test {
    World world;
    LogCapture log{world.GetLog()};

    SpriteColorAnimatorTest() {
        world.Types().Add<SpriteRenderer>();
        world.Types().Add<UIImage>();
        world.Types().Add<SpriteColorAnimator>();
    }
    // A sign and a UI image tinted by one animator with these fields.
    void Load(const std::string& fields) {
        LoadSceneText(world, R"(
objects:
  - name: Sign
    components: [{type: SpriteRenderer}]
  - name: Badge
    components: [{type: UIImage}]
  - name: Cycler
    components:
      - {type: SpriteColorAnimator, Sprites: [Sign], Images: [Badge], )" +
                                 fields + "}\n");
    }
    Color Sign() const { return world.Find("Sign")->Get<SpriteRenderer>()->color; }
    Color Badge() const { return world.Find("Badge")->Get<UIImage>()->color; }
};

// Red to clear blue in 1 s, held 0.5 s, back to red: the colour at chosen frames, both tinted alike. The
// blend started at load has no frame time yet, so it shows red once more.
TEST_F(SpriteColorAnimatorTest, ItBlendsHoldsAndGoesRoundTheListWithoutEnd) {
    Load("ColorList: [[1, 0, 0, 1], [0, 0, 1, 0]], colorTransitionTime: 1, colorHoldTime: 0.5");
    struct Moment {
        int frame;  // frames run so far
        Color color;
        int index;
    };
    const Moment moments[] = {
        {0, {1, 0, 0, 1}, 0},
        {1, {1, 0, 0, 1}, 0},
        {2, {0.875f, 0, 0.125f, 0.875f}, 0},
        {5, {0.5f, 0, 0.5f, 0.5f}, 0},
        {9, {0, 0, 1, 0}, 0},
        {13, {0, 0, 1, 0}, 0},
        {14, {0, 0, 1, 0}, 1},
        {15, {0.125f, 0, 0.875f, 0.125f}, 1},
        {22, {1, 0, 0, 1}, 1},
        {26, {1, 0, 0, 1}, 1},
        {27, {1, 0, 0, 1}, 0},
        {28, {0.875f, 0, 0.125f, 0.875f}, 0},
    };
    int ran = 0;
    for (const Moment& m : moments) {
        for (; ran < m.frame; ++ran)
            world.Frame(kDt);
        EXPECT_EQ(Sign(), m.color) << m.frame;
        EXPECT_EQ(Badge(), m.color) << m.frame;
        EXPECT_EQ(world.Find("Cycler")->Get<SpriteColorAnimator>()->CurrentColorIndex(), m.index) << m.frame;
    }
    EXPECT_TRUE(log.Lines().empty());
}

// Zero times: each blend shows its start colour for a frame and the zero hold takes the next one; the
// cycle never spins within a frame.
TEST_F(SpriteColorAnimatorTest, ZeroTimesStepOneColourEveryOtherFrame) {
    Load("ColorList: [[1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 1]], colorTransitionTime: 0, colorHoldTime: 0");
    std::vector<Color> seen{Sign()};
    for (int frame = 0; frame < 6; ++frame) {
        world.Frame(kDt);
        seen.push_back(Sign());
    }
    const Color r = Color::Red(), g = Color::Green(), b = Color::Blue();
    EXPECT_EQ(seen, (std::vector<Color>{r, r, g, g, b, b, r}));
}

TEST_F(SpriteColorAnimatorTest, FewerThanTwoColoursSayItAndChangeNothing) {
    for (const char* list : {"ColorList: []", "ColorList: [[1, 0, 0, 1]]"}) {
        World fresh;
        fresh.Types().Add<SpriteRenderer>();
        fresh.Types().Add<SpriteColorAnimator>();
        LogCapture freshLog(fresh.GetLog());
        LoadSceneText(fresh, std::string(R"(
objects:
  - name: Sign
    components:
      - {type: SpriteRenderer, color: [0.5, 0.5, 0.5, 1]}
      - {type: SpriteColorAnimator, Sprites: [Sign], )") +
                                 list + "}\n");
        fresh.Frame(kDt);
        EXPECT_EQ(fresh.Find("Sign")->Get<SpriteRenderer>()->color, (Color{0.5f, 0.5f, 0.5f, 1})) << list;
        EXPECT_EQ(freshLog.Lines(),
                  std::vector<std::string>{"Sign doesn't have enough colors to animate, dummy."});
    }
}

// Enabled again, it goes on from the colour it reached, as one cycle: routines outlive a disabled
// component, and a second cycle would fight the first over the tint.
TEST_F(SpriteColorAnimatorTest, EnabledAgainItGoesOnFromWhereItWasAsOneCycle) {
    Load("ColorList: [[1, 0, 0, 1], [0, 0, 1, 1], [0, 1, 0, 1]], colorTransitionTime: 0.5");
    SpriteColorAnimator& cycler = *world.Find("Cycler")->Get<SpriteColorAnimator>();
    for (int frame = 0; frame < 8; ++frame)
        world.Frame(kDt);
    EXPECT_EQ(cycler.CurrentColorIndex(), 1);
    EXPECT_EQ(Sign(), (Color{0, 0.25f, 0.75f, 1}));
    cycler.SetEnabled(false);
    cycler.SetEnabled(true);
    EXPECT_EQ(Sign(), Color::Blue());  // the blend from blue starts again
    EXPECT_EQ(world.LiveRoutineCount(), 1u);
    for (int frame = 0; frame < 3; ++frame)
        world.Frame(kDt);
    EXPECT_EQ(Sign(), (Color{0, 0.75f, 0.25f, 1}));
}

}  // namespace
}  // namespace gw
