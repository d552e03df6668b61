/*
 * Checks the order in which draw commands come out, the clip index each one carries, and how float
 * colours become bytes. Commands are added to a list and read back through Sorted. The texture
 * field serves as a tag where identity matters.
 */
#include "engine/draw_list.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace engine {
namespace {

TEST(DrawList, SortsBySignedKeyKeepingSubmissionOrderForTies) {
    // {sortKey, tag}; the tag is carried in the texture field.
    const std::vector<std::pair<int32_t, int32_t>> submitted = {{3, 0},       {-5, 1}, {INT_MAX, 2}, {-5, 3},
                                                                {INT_MIN, 4}, {0, 5},  {3, 6},       {-1, 7}};
    // Keys ascend as INT_MIN, -5, -5, -1, 0, 3, 3, INT_MAX; tags 1 and 3 share -5 and stay in that
    // order.
    const std::vector<int32_t> expectedTags = {4, 1, 3, 7, 5, 0, 6, 2};
    DrawList list(4);  // smaller than the frame: the list grows as needed
    for (const auto& [key, tag] : submitted) {
        DrawCommand c;
        c.sortKey = key;
        c.texture = tag;
        list.Add(c);
    }
    list.Sort();
    ASSERT_EQ(list.Size(), expectedTags.size());
    for (std::size_t i = 0; i < expectedTags.size(); ++i)
        EXPECT_EQ(list.Sorted(i).texture, expectedTags[i]) << i;
}

TEST(DrawList, ClipAppliesToLaterCommandsUntilCleared) {
    DrawList list(8);
    list.Add({});
    list.SetClip({1, 2, 3, 4});
    list.Add({});
    list.ClearClip();
    list.Add({});
    EXPECT_EQ(list.Sorted(0).clip, -1);
    // The first clip set gets index 0, and -1 means none.
    ASSERT_EQ(list.Sorted(1).clip, 0);
    EXPECT_FLOAT_EQ(list.Clip(0).w, 3.0f);
    EXPECT_EQ(list.Sorted(2).clip, -1);
    list.Clear();
    list.Add({});
    EXPECT_EQ(list.Sorted(0).clip, -1);
}

TEST(DrawList, PacksColoursWithRoundingAndClamping) {
    const PackedColor c = PackColor({0.5f, -1.0f, 2.0f, 1.0f});
    // 0.5 * 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(c.r, 128);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 255);
    EXPECT_EQ(c.a, 255);
}

}  // namespace
}  // namespace engine
