/*
 * Checks when the text cache renders a text and when it reuses a rendering. Slots come from
 * Acquire, Get shows a key in a slot, and renderCount tells whether that needed the rasteriser.
 * Two stores shared by the slots are covered: a few small renderings that slots have left, and
 * renderings warmed ahead, which last until their owner is released. Warm only queues a key, so
 * RenderWarmed must run before WarmedAt has anything to give.
 */
#include "engine/ui/text_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "ui_fixture.h"

namespace {

// Size 32 makes the fake's boxes 16 wide per byte, so widths below read as byte count times 16;
// the other fields keep their defaults.
engine::TextRasterKey Key(const std::string& text) {
    engine::TextRasterKey key;
    key.text = text;
    key.fontSize = 32;
    return key;
}

class TextCacheTest : public ::testing::Test {
protected:
    void SetUp() override { cache.SetRasteriser(&rasteriser); }
    // Declared before the cache, which holds a pointer to it, so it is destroyed after the cache.
    FakeRasteriser rasteriser;  // a box 16 wide per byte, 32 high
    engine::TextCache cache;
};

TEST_F(TextCacheTest, ATextGoingBackToAnEarlierKeyTakesItsRenderingFromAnySlot) {
    const uint32_t a = cache.Acquire();
    const uint32_t b = cache.Acquire();
    // Copied, not kept as a pointer, because the same slot shows other texts before the versions
    // are compared.
    const engine::TextTexture first = *cache.Get(a, Key("+5 s"));
    cache.Get(a, Key("-15 s"));
    const engine::TextTexture back = *cache.Get(a, Key("+5 s"));
    EXPECT_EQ(cache.renderCount(), 2u);
    // An equal version means the same rendering came back, not a new one with the same pixels.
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
    // The large text is rendered twice: it was too big to be kept when "a" took the slot.
    EXPECT_EQ(cache.renderCount(), 3u);

    // "a" is kept until as many other renderings as are kept came after it.
    for (std::size_t i = 0; i <= engine::TextCache::kKeptRenderings; ++i)
        cache.Get(id, Key(std::to_string(i)));
    const uint64_t before = cache.renderCount();
    cache.Get(id, Key("a"));
    EXPECT_EQ(cache.renderCount(), before + 1) << "the oldest kept rendering made room";
    // Showing "a" again pushed the last number into the kept ones and "0" out, so "1" is now the
    // oldest and still there.
    cache.Get(id, Key("1"));
    EXPECT_EQ(cache.renderCount(), before + 1);
}

TEST_F(TextCacheTest, AWarmedTextIsShownLaterByAnySlotWithoutRendering) {
    const uint32_t owner = cache.Acquire();
    const uint32_t a = cache.Acquire();
    const uint32_t b = cache.Acquire();
    cache.Warm(owner, Key("+5 s"));
    cache.Warm(a, Key("+5 s"));
    EXPECT_EQ(cache.renderCount(), 0u) << "rendered at the next UI pass";
    EXPECT_EQ(cache.WarmedAt(0), nullptr);
    cache.RenderWarmed();
    // The second pass finds nothing left to render, and the two Warm calls for one key share a
    // single entry.
    cache.RenderWarmed();
    EXPECT_EQ(cache.renderCount(), 1u) << "once, however often it is warmed";
    EXPECT_EQ(cache.WarmedAt(1), nullptr);
    const engine::TextTexture* warmed = cache.WarmedAt(0);
    ASSERT_NE(warmed, nullptr);

    // Other texts come and go, more than the few kept renderings: the warmed one stays.
    for (std::size_t i = 0; i <= 2 * engine::TextCache::kKeptRenderings; ++i)
        cache.Get(a, Key(std::to_string(i)));
    const uint64_t before = cache.renderCount();
    const engine::TextTexture shownA = *cache.Get(a, Key("+5 s"));
    const engine::TextTexture shownB = *cache.Get(b, Key("+5 s"));
    EXPECT_EQ(cache.renderCount(), before) << "both slots show the warmed rendering";
    EXPECT_EQ(shownA.version, warmed->version);
    EXPECT_EQ(shownB.version, warmed->version);
    EXPECT_EQ(shownA.rgba, warmed->rgba);
    EXPECT_EQ(shownB.id, b);
    EXPECT_EQ(shownB.width, 4 * 16);

    cache.Get(a, Key("-15 s"));
    cache.Get(a, Key("+5 s"));
    EXPECT_EQ(cache.renderCount(), before + 1) << "moving away and back renders only the other text";

    const uint64_t changes = cache.warmedChanges();
    // Slot a warmed the same key too, but the entry belongs to the slot that warmed it first and
    // goes with that one.
    cache.Release(owner);  // its warmed renderings go with it
    EXPECT_NE(cache.warmedChanges(), changes);
    EXPECT_EQ(cache.WarmedAt(0), nullptr);
    const engine::TextTexture again = *cache.Get(b, Key("+5 s"));
    EXPECT_EQ(cache.renderCount(), before + 2) << "a slot that showed it renders its own";
    EXPECT_NE(again.version, warmed->version);
    EXPECT_EQ(again.width, 4 * 16);
}

// A warmed rendering is taken only for the very key it was made for: a text in another language
// (face), size, weight or width renders its own.
TEST_F(TextCacheTest, OnlyTheSameKeyTakesAWarmedRendering) {
    struct Case {
        const char* what;
        void (*change)(engine::TextRasterKey&);
        // Renderings needed beyond the one made by warming: 0 when the changed key still matches,
        // 1 when it does not.
        uint64_t renders;
    };
    const Case cases[] = {
        {"the same key", [](engine::TextRasterKey&) {}, 0},
        {"another face", [](engine::TextRasterKey& k) { k.face = engine::FontFace::Korean; }, 1},
        {"another size", [](engine::TextRasterKey& k) { k.fontSize = 64; }, 1},
        {"bold", [](engine::TextRasterKey& k) { k.bold = true; }, 1},
        {"another wrap width", [](engine::TextRasterKey& k) { k.wrapWidth = 300; }, 1},
        {"another string", [](engine::TextRasterKey& k) { k.text = "+5 sec"; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new cache per case keeps renderings of earlier cases from answering the Get.
        engine::TextCache texts;
        texts.SetRasteriser(&rasteriser);
        const uint32_t owner = texts.Acquire();
        engine::TextRasterKey warmed = Key("+5 s");
        // A width other than the default makes the wrap case differ by value, 300 against 400, not
        // just by being set.
        warmed.wrapWidth = 400;
        texts.Warm(owner, warmed);
        texts.RenderWarmed();
        engine::TextRasterKey shown = warmed;
        c.change(shown);
        const engine::TextTexture* texture = texts.Get(texts.Acquire(), shown);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texts.renderCount(), 1 + c.renders);
        // The version must agree with the count: shared exactly when nothing was rendered.
        EXPECT_EQ(texture->version == texts.WarmedAt(0)->version, c.renders == 0);
    }
}

}  // namespace
