#include "app/out_of_memory.h"

#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>
#include <RecastAlloc.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim_command.h"
#include "platform/world.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// More than any machine has to give.
constexpr size_t kTooMuch = size_t(1) << 50;

// Asks for too much on its third frame, well into the run.
class Hoarder : public Component {
  public:
    void OnFrame() override {
        if (++frames_ == 3) hoard_.resize(kTooMuch);
    }

  private:
    int frames_ = 0;
    std::vector<char> hoard_;
};

void RunOutDuringAFrame() {
    TempFolder folder;
    SimOptions options;
    options.game = folder.Write("game.yaml", "name: T\nscenes: [x]\n");
    folder.Write("scenes/x.scene.yaml", "objects:\n  - name: A\n    components: [{type: Hoarder}]\n");
    options.scene = "x";
    options.seconds = 1;
    options.trace = (folder.Path() / "run.jsonl").string();
    options.registerTypes = [](TypeRegistry& types) { types.Add<Hoarder>(); };
    std::ostringstream out, err;
    RunSim(options, out, err);
}

// Memory that runs out, during a run's frame or inside a library that would use a null pointer unchecked,
// ends the program with one line and exit status 1: no abort, no crash, no teardown that needs more.
TEST(OutOfMemoryTest, EndsTheProgramWithOneLine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reports an allocation this large itself";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer reports an allocation this large itself";
#endif
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* where;
        std::function<void()> runOut;
    } cases[] = {
        {"a frame", RunOutDuringAFrame},
        {"Bullet", [] { btAlignedAlloc(kTooMuch, 16); }},
        {"Recast", [] { rcAlloc(kTooMuch, RC_ALLOC_PERM); }},
        {"Detour", [] { dtAlloc(kTooMuch, DT_ALLOC_PERM); }},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                EndProgramWhenOutOfMemory();
                c.runOut();
            },
            ::testing::ExitedWithCode(1), "^grimwalk: out of memory\n$")
            << c.where;
    }
}

}  // namespace
}  // namespace gw
