/*
 * Tests the place a world keeps for one instance of a component type: the first live claimant
 * holds it, others are refused, and destroying the holder frees it. Holders are read back through
 * Get, which yields null while the place is empty. The second test shows that a claim in one world
 * is invisible in another.
 */
#include <gtest/gtest.h>

#include "platform/ui_group.h"
#include "platform/world.h"

namespace gw {
namespace {

TEST(SingleInstancesTest, TheFirstLiveClaimantHoldsThePlaceUntilItIsDestroyed) {
    World world;
    UIGroup& first = world.CreateObject("First").AddComponent<UIGroup>();
    UIGroup& second = world.CreateObject("Second").AddComponent<UIGroup>();
    SingleInstances& instances = world.Instances();
    // Both groups exist by now, yet the place is empty, because adding a component claims nothing.
    EXPECT_EQ(instances.Get<UIGroup>().Get(), nullptr);
    EXPECT_TRUE(instances.Claim(first));
    EXPECT_TRUE(instances.Claim(first)) << "claiming again is harmless";
    EXPECT_FALSE(instances.Claim(second));
    EXPECT_EQ(instances.Get<UIGroup>().Get(), &first);

    world.DestroyNow(first.GetObject());
    EXPECT_EQ(instances.Get<UIGroup>().Get(), nullptr) << "a destroyed instance no longer counts";
    EXPECT_TRUE(instances.Claim(second));
    EXPECT_EQ(instances.Get<UIGroup>().Get(), &second);
}

TEST(SingleInstancesTest, EachWorldKeepsItsOwn) {
    World a;
    World b;
    UIGroup& inA = a.CreateObject("Overlay").AddComponent<UIGroup>();
    UIGroup& inB = b.CreateObject("Overlay").AddComponent<UIGroup>();
    EXPECT_TRUE(a.Instances().Claim(inA));
    EXPECT_EQ(b.Instances().Get<UIGroup>().Get(), nullptr);
    EXPECT_TRUE(b.Instances().Claim(inB));
    EXPECT_EQ(a.Instances().Get<UIGroup>().Get(), &inA);
    EXPECT_EQ(b.Instances().Get<UIGroup>().Get(), &inB);
}

}  // namespace
}  // namespace gw
