/*
 * Tests a table that stores values in numbered slots and hands out keys made of an index and a
 * generation. Removing a value frees its slot for reuse, and the generation tells the new
 * occupant's key from stale ones. The tests cover reuse order, refusal of bad keys, destruction of
 * removed values and the walk over live ones.
 */
#include "platform/slot_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gw {
namespace {

using Names = SlotTable<std::string, struct NameTag>;

TEST(SlotTableTest, AFreedSlotIsReusedUnderANewGenerationAndItsOldHandleIsRefused) {
    Names table;
    const Names::Key a = table.Add("a");
    const Names::Key b = table.Add("b");
    // Indices start at 1, which leaves 0 for the null key.
    EXPECT_EQ(a.index, 1u);
    EXPECT_EQ(b.index, 2u);
    EXPECT_TRUE(table.Remove(a));
    const Names::Key c = table.Add("c");
    EXPECT_EQ(c.index, a.index);
    EXPECT_NE(c.generation, a.generation);

    EXPECT_FALSE(table.Contains(a));
    EXPECT_EQ(table.Find(a), nullptr);
    EXPECT_FALSE(table.Remove(a));  // and removing through it leaves the new value alone
    ASSERT_NE(table.Find(c), nullptr);
    EXPECT_EQ(*table.Find(c), "c");
    EXPECT_EQ(*table.Find(b), "b");
    EXPECT_EQ(table.LiveCount(), 2u);
}

TEST(SlotTableTest, TheMostRecentlyFreedSlotIsTakenFirst) {
    Names table;
    const Names::Key a = table.Add("a"), b = table.Add("b"), c = table.Add("c");
    table.Remove(a);
    table.Remove(c);
    // Slots 1 and 3 were freed in that order, so "d" gets 3 and "e" gets 1. With no free slot
    // left, "f" opens slot 4.
    EXPECT_EQ(table.Add("d").index, c.index);
    EXPECT_EQ(table.Add("e").index, a.index);
    EXPECT_EQ(table.Add("f").index, 4u);
    EXPECT_EQ(*table.Find(b), "b");
}

TEST(SlotTableTest, HandlesThatNameNoLiveSlotAreRefused) {
    Names table;
    const Names::Key live = table.Add("live");
    const Names::Key gone = table.Add("gone");
    table.Remove(gone);
    // The last case carries the freed slot's current key, so a matching generation is not enough:
    // the slot must also be live.
    const std::vector<std::pair<const char*, Names::Key>> cases = {
        {"null", {}},
        {"null index with a generation", {0, live.generation}},
        {"index never used", {7, 1}},
        {"live index, other generation", {live.index, live.generation + 1}},
        {"freed slot, its new generation", table.KeyAt(gone.index)},
    };
    for (const auto& [what, key] : cases) {
        EXPECT_FALSE(table.Contains(key)) << what;
        EXPECT_EQ(table.Find(key), nullptr) << what;
        EXPECT_FALSE(table.Remove(key)) << what;
    }
    EXPECT_EQ(table.LiveCount(), 1u);
}

TEST(SlotTableTest, RemovingDestroysTheValue) {
    SlotTable<std::shared_ptr<int>, struct SharedTag> table;
    const auto value = std::make_shared<int>(1);
    const auto key = table.Add(value);
    EXPECT_EQ(value.use_count(), 2);
    table.Remove(key);
    EXPECT_EQ(value.use_count(), 1);
}

TEST(SlotTableTest, TheLeakReportWalksWhatIsStillLiveInSlotOrder) {
    Names table;
    const Names::Key a = table.Add("a"), b = table.Add("b");
    table.Add("c");
    table.Remove(b);
    table.Remove(a);
    const Names::Key d = table.Add("d");  // takes a's slot
    std::vector<std::string> leaked;
    table.ForEachLive([&](Names::Key key, const std::string& name) {
        EXPECT_TRUE(table.Contains(key));
        leaked.push_back(name);
    });
    // Slot 1 now holds "d" and slot 3 holds "c", so "d" comes first although it was added later.
    EXPECT_EQ(leaked, (std::vector<std::string>{"d", "c"}));
    EXPECT_EQ(d.index, a.index);
    EXPECT_EQ(table.LiveCount(), 2u);
}

}  // namespace
}  // namespace gw
