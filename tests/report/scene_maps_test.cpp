#include "report/scene_maps.h"

#include <gtest/gtest.h>

#include <string>

namespace gw {

namespace {

// A trace's scene name never leads a map out of its folder.
TEST(SceneMapsTest, AScenesMapIsNamedByItsPlaceAndAPlainScene) {
    struct Case {
        size_t part;
        std::string scene, file;
    };
    const Case cases[] = {
        {0, "title", "out/1-title.png"},
        {11, "kill_scene-2", "out/12-kill_scene-2.png"},
        {2, "../../etc/passwd", "out/3-______etc_passwd.png"},
        {3, "", "out/4-scene.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SceneMapFile("out", c.part, c.scene).string(), c.file) << c.scene;
    EXPECT_TRUE(NamesMapFolder("out/"));
    EXPECT_FALSE(NamesMapFolder("out/run.png"));
}

}  // namespace
}  // namespace gw
