/*
 * Tests that an action list which leads back to itself while running is not entered a second time.
 * Each case loads a small scene whose lists form a loop, starts one of them, and lets a Tally on
 * the Count object add up the actions that ran. The total proves that the actions after the
 * refused call still ran once, and the log must hold a single warning naming the list that was
 * reached again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/game_config.h"
#include "platform/action_list.h"
#include "platform/ui_button.h"
#include "platform/world.h"
#include "support/load_errors.h"

namespace gw {
namespace {

// Adds what action lists pass it; Relay runs its own list, as a game component raising an event does.
class Tally : public Component {
  public:
    // The names given here are the ones the scene text uses. Add's argument defaults to 1, which
    // is what an entry without args adds.
    static void Describe(TypeBuilder<Tally>& t) {
        t.Field("OnRelay", &Tally::OnRelay);
        t.Op("Add", &Tally::Add, {Arg("by", 1)});
        t.Op("Relay", &Tally::Relay);
    }
    void Add(int by) { total += by; }
    void Relay() { OnRelay.Invoke(); }
    ActionList OnRelay;
    int total = 0;
};

TEST(ActionListCycleTest, AListReachedAgainWhileItRunsGoesNoDeeperAndTheOuterListCarriesOn) {
    struct Case {
        const char* name;
        std::string scene;
        std::string start;  // the name of the object whose list is invoked first
        int total;
        std::string warning;
    };
    // In the two-button case, Ping's list clicks Pong, whose list clicks Ping again. Ping's list
    // is already running, so that click is refused with a warning. Pong's list goes on and adds
    // 10, then Ping's adds 1, giving 11.
    const Case cases[] = {
        {"a button that clicks itself",
         "objects:\n"
         "  - name: Canvas\n"
         "    children:\n"
         "      - name: Echo\n"
         "        components:\n"
         "          - type: UIButton\n"
         "            OnClick: [{target: Canvas/Echo, op: Click}, {target: Count, op: Add}]\n",
         "Echo", 1, "Canvas/Echo: UIButton.OnClick"},
        {"two buttons that click each other",
         "objects:\n"
         "  - name: Ping\n"
         "    components:\n"
         "      - type: UIButton\n"
         "        OnClick: [{target: Pong, op: Click}, {target: Count, op: Add}]\n"
         "  - name: Pong\n"
         "    components:\n"
         "      - type: UIButton\n"
         "        OnClick: [{target: Ping, op: Click}, {target: Count, op: Add, args: [10]}]\n",
         "Ping", 11, "Ping: UIButton.OnClick"},
        {"an operation that raises the list it was called from",
         "objects:\n"
         "  - name: Relay\n"
         "    components:\n"
         "      - type: Tally\n"
         "        OnRelay: [{target: Relay, op: Relay}, {target: Count, op: Add, args: [3]}]\n",
         "Relay", 3, "Relay: Tally.OnRelay"},
    };
    const GameConfig game = GameConfig::Parse("name: T\nlayers: {Default: 0}\nscenes: [a]\n", "game.yaml");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.Types().Add<UIButton>();
        world.Types().Add<Tally>();
        LogCapture log(world.GetLog());
        // Every scene gets the same Count object appended, since all the lists target it. Loading
        // must report no errors, or a total could be wrong merely because a target was not found.
        ASSERT_EQ(LoadErrors(world, game, c.scene + "  - name: Count\n    components: [{type: Tally}]\n"),
                  std::vector<std::string>{});
        SceneObject* start = world.Find(c.start);
        ASSERT_NE(start, nullptr);
        // The starting object carries either a button or a Tally, and each has its own way of
        // invoking its list.
        if (UIButton* button = start->Get<UIButton>()) {
            button->Click();
        } else {
            start->Get<Tally>()->Relay();
        }
        const SceneObject* count = world.Find("Count");
        EXPECT_EQ(count->Get<Tally>()->total, c.total);
        EXPECT_EQ(log.Lines(LogLevel::Warning),
                  std::vector<std::string>{"action list " + c.warning +
                                           " is already being invoked, so it is not invoked again"});
    }
}

}  // namespace
}  // namespace gw
