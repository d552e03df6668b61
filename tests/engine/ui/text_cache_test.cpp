#include "engine/ui/text_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "ui_fixture.h"

namespace {

engine::TextRasterKey Key(const std::string& text) {
    engine::TextRasterKey key;
    key.text = text;
    key.fontSize = 32;
    return key;
}

class TextCacheTest : public ::testing::Test {
protected:
    void SetUp() override { cache.SetRasteriser(&rasteriser); }
    FakeRasteriser rasteriser;  // a box 16 wide per byte, 32 high
    engine::TextCache cache;
};

TEST_F(TextCacheTest, ATextGoingBackToAnEarlierKeyTakesItsRenderingFromAnySlot) {
    const uint32_t a = cache.Acquire();
    const uint32_t b = cache.Acquire();
    const engine::TextTexture first = *cache.Get(a, Key("+5 s"));
    cache.Get(a, Key("-15 s"));
    const engine::TextTexture back = *cache.Get(a, Key("+5 s"));
    EXPECT_EQ(cache.renderCount(), 2u);
    EXPECT_EQ(back.version, first.version);
    EXPECT_EQ(back.width, 4 * 16);

    const engine::TextTexture other = *cache.Get(b, Key("-15 s"));
    EXPECT_EQ(cache.renderCount(), 2u) << "the other slot takes the rendering the first one left";
    EXPECT_EQ(other.width, 5 * 16);
    EXPECT_NE(other.version, back.version);
    EXPECT_EQ(cache.Get(a, Key("+5 s"))->width, 4 * 16) << "the first slot still shows its own";

    const engine::TextTexture fresh = *cache.Get(b, Key("+10 s"));
    EXPECT_EQ(cache.renderCount(), 3u);
    EXPECT_NE(fresh.version, first.version);
    EXPECT_NE(fresh.version, other.version);
}

TEST_F(TextCacheTest, OnlyAFewSmallRenderingsAreKept) {
    const uint32_t id = cache.Acquire();
    const std::string large(200, 'x');  // 3200 x 32 pixels: more than a kept rendering may hold
    cache.Get(id, Key(large));
    cache.Get(id, Key("a"));
    cache.Get(id, Key(large));
    EXPECT_EQ(cache.renderCount(), 3u);

    // "a" is kept until as many other renderings as are kept came after it.
    for (std::size_t i = 0; i <= engine::TextCache::kKeptRenderings; ++i)
        cache.Get(id, Key(std::to_string(i)));
    const uint64_t before = cache.renderCount();
    cache.Get(id, Key("a"));
    EXPECT_EQ(cache.renderCount(), before + 1) << "the oldest kept rendering made room";
    cache.Get(id, Key("1"));
    EXPECT_EQ(cache.renderCount(), before + 1);
}

}  // namespace
