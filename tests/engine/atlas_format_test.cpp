/*
 * Feeds JSON text to ParseAtlas and checks the line between errors that reject the whole atlas and
 * errors that cost a single frame. An unusable image, size or frames table clears ok; a bad frame
 * is left out with an error while ok stays true and its neighbour is kept.
 */
#include "engine/atlas_format.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Both fragments must occur in the same error, so a file and a frame named in two separate
// messages do not count. Leaving b out tests a alone, since a search for empty text succeeds at
// position 0.
bool AnyErrorMentions(const AtlasParseResult& result, const std::string& a, const std::string& b = {}) {
    for (const std::string& e : result.errors) {
        if (e.find(a) != std::string::npos && e.find(b) != std::string::npos) return true;
    }
    return false;
}

TEST(AtlasFormat, ReadsFramesWithDefaults) {
    const AtlasParseResult r = ParseAtlas(R"({"image":"game.png","width":64,"height":32,"frames":{
        "hero":{"x":2,"y":4,"w":10,"h":12,"pivotX":0.25,"pivotY":0,"drawWidth":100,"drawHeight":120.5},
        "dot":{"x":0,"y":0,"w":3,"h":5}}})",
                                          "game.json");
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(r.atlas.image, "game.png");
    ASSERT_EQ(r.atlas.frames.size(), 2u);
    // Frames are picked by name, so the test does not depend on the order in which the parser
    // stores them.
    const AtlasFrameDesc& hero = r.atlas.frames[0].name == "hero" ? r.atlas.frames[0] : r.atlas.frames[1];
    const AtlasFrameDesc& dot = r.atlas.frames[0].name == "dot" ? r.atlas.frames[0] : r.atlas.frames[1];
    EXPECT_EQ(hero.source.x, 2);
    EXPECT_EQ(hero.source.y, 4);
    EXPECT_EQ(hero.source.w, 10);
    EXPECT_EQ(hero.source.h, 12);
    EXPECT_FLOAT_EQ(hero.pivot.x, 0.25f);
    EXPECT_FLOAT_EQ(hero.pivot.y, 0.0f);
    EXPECT_FLOAT_EQ(hero.drawSize.x, 100.0f);
    EXPECT_FLOAT_EQ(hero.drawSize.y, 120.5f);
    // Unset pivot is the centre; unset draw size is the source size.
    EXPECT_FLOAT_EQ(dot.pivot.x, 0.5f);
    EXPECT_FLOAT_EQ(dot.pivot.y, 0.5f);
    EXPECT_FLOAT_EQ(dot.drawSize.x, 3.0f);
    EXPECT_FLOAT_EQ(dot.drawSize.y, 5.0f);
}

TEST(AtlasFormat, UnusableFilesAreRejectedNamingTheFile) {
    const char* const cases[] = {
        "",
        "{\"image\":\"a.png\",\"width\":8,",
        "[1,2,3]",
        R"({"width":8,"height":8,"frames":{}})",
        R"({"image":"","width":8,"height":8,"frames":{}})",
        R"({"image":"a.png","width":"8","height":8,"frames":{}})",
        R"({"image":"a.png","width":0,"height":8,"frames":{}})",
        R"({"image":"a.png","width":8,"height":8})",
        R"({"image":"a.png","width":8,"height":8,"frames":[]})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const AtlasParseResult r = ParseAtlas(text, "ui/menu.json");
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(AnyErrorMentions(r, "ui/menu.json"));
    }
}

TEST(AtlasFormat, BadFramesAreSkippedAndTheRestKept) {
    // The image is 8 by 8, so x 6 with w 4 ends at 10 and is out. In 32 bits, 2147483647 +
    // 2147483647 would wrap to -2 and pass a check against 8, and 4294967296 would be cut to 0.
    const char* const badFrames[] = {
        R"("bad":{"x":0,"y":0,"w":4})",
        R"("bad":{"x":"0","y":0,"w":4,"h":4})",
        R"("bad":{"x":0.5,"y":0,"w":4,"h":4})",
        R"("bad":{"x":6,"y":0,"w":4,"h":4})",
        R"("bad":{"x":0,"y":-1,"w":4,"h":4})",
        R"("bad":{"x":0,"y":0,"w":0,"h":4})",
        R"("bad":7)",
        // Sums that would wrap a 32-bit int back inside the image, and ints beyond 32 bits.
        R"("bad":{"x":2147483647,"y":0,"w":2147483647,"h":4})",
        R"("bad":{"x":4,"y":2147483000,"w":4,"h":2000})",
        R"("bad":{"x":4294967296,"y":0,"w":4,"h":4})",
        R"("bad":{"x":0,"y":0,"w":4,"h":18446744073709551615})",
    };
    for (const char* bad : badFrames) {
        SCOPED_TRACE(bad);
        // The good frame ends at 4 + 4 = 8, exactly on the image's edge, which must still be
        // accepted.
        const std::string text = std::string(R"({"image":"a.png","width":8,"height":8,"frames":{)") + bad +
                                 R"(,"good":{"x":4,"y":4,"w":4,"h":4}}})";
        const AtlasParseResult r = ParseAtlas(text, "fx.json");
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.atlas.frames.size(), 1u);
        EXPECT_EQ(r.atlas.frames[0].name, "good");
        // The quotes are part of the search, so the error has to give the frame's name in quotes.
        EXPECT_TRUE(AnyErrorMentions(r, "fx.json", "\"bad\""));
    }
}

}  // namespace
}  // namespace engine
