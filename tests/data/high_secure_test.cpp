/*
 * Runs the masked number and text holders inside the engine, where a task replaces their masks as
 * game time passes. BaseUtil spawns the holders; the tests set a value, step frames and compare
 * what the getters return with the raw stored field. The value must stay the same while the field
 * changes. The last tests cover the XOR helpers, a second BaseUtil and its cipher.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "data/base_util.h"
#include "data/high_secure_int.h"
#include "data/high_secure_string.h"
#include "engine/engine.h"
#include "engine/engine_fixture.h"

namespace vf {
namespace {

class HighSecureTest : public EngineFixture {
protected:
    BaseUtil* util = nullptr;
    void SetUp() override {
        // The scope closes when SetUp() returns, so a test body finds util already created.
        engine::Engine::Construction construction(engine);
        util = engine.CreateObject("BaseUtil")->AddComponent<BaseUtil>();
    }
};

TEST_F(HighSecureTest, HoldersStartEmptyUnderTheirParentOrBaseUtil) {
    engine::GameObject* store = engine.CreateObject("Store");
    HighSecureInt* gold = util->SpawnHighSecureInt(store);
    HighSecureString* score = util->SpawnHighSecureString(nullptr);
    EXPECT_EQ(gold->gameObject().name(), "HighScureFloat");
    EXPECT_EQ(gold->gameObject().parent(), store);
    EXPECT_EQ(score->gameObject().name(), "HighScureFloat");
    // Without a given parent, the holder hangs below the BaseUtil object.
    EXPECT_EQ(score->gameObject().parent(), &util->gameObject());
    EXPECT_EQ(gold->GetInt(), 0);
    EXPECT_EQ(score->GetFloat(), 0.0f);
    EXPECT_EQ(score->GetString(), "");
}

TEST_F(HighSecureTest, IntIsRemaskedOnGameTimeAndStillReadsBack) {
    for (const int value : {-5, 0, 48210, INT_MIN, INT_MAX}) {
        HighSecureInt* gold = util->SpawnHighSecureInt();
        gold->SetInt(value);
        // A set ignores repeats, so its size counts the different masked forms seen, starting with
        // the one SetInt() stored.
        std::set<int> stored{gold->masked().DataField()};
        for (int frame = 0; frame < 600; ++frame) {  // sixty seconds
            Step(0.1);
            EXPECT_EQ(gold->GetInt(), value);
            stored.insert(gold->masked().DataField());
        }
        // A fresh mask comes at most 10 s after the last one: sixty seconds hold at least five.
        EXPECT_GE(stored.size(), 3U) << value;
    }
}

TEST_F(HighSecureTest, RemaskingStandsStillWhilePausedAndEndsWhenDisabled) {
    HighSecureInt* gold = util->SpawnHighSecureInt();
    gold->SetInt(7);
    engine.SetTimeScale(0);
    const int stored = gold->masked().DataField();
    // 200 frames of 0.1 s make 20 s, twice the longest wait for a new mask, so an unchanged field
    // means the task really stood still.
    StepFrames(200, 0.1);
    EXPECT_EQ(gold->masked().DataField(), stored);

    engine.SetTimeScale(1);
    gold->SetEnabled(false);
    StepFrames(200, 0.1);
    EXPECT_EQ(gold->masked().DataField(), stored);
    gold->SetEnabled(true);  // a new task starts
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        Step(0.1);
        seen.insert(gold->masked().DataField());
    }
    // Collection starts after the task is running again, so a second distinct entry can only come
    // from a remask.
    EXPECT_GT(seen.size(), 1U);
    EXPECT_EQ(gold->GetInt(), 7);
}

TEST_F(HighSecureTest, TextAndFloatReadBackThroughRemasks) {
    HighSecureString* text = util->SpawnHighSecureString();
    struct Case {
        float value;
        float expected;
    };
    // Text keeps seven significant digits: 1234.5678 comes back as 1234.568, while the shorter
    // values return unchanged.
    for (const Case c :
         {Case{0.0f, 0.0f}, Case{12.5f, 12.5f}, Case{1234.5678f, 1234.568f}, Case{-3.25f, -3.25f}}) {
        text->SetFloat(c.value);
        // 15 s is longer than the longest wait of 10 s, so the text is read after at least one
        // remask.
        StepFrames(150, 0.1);
        EXPECT_EQ(text->GetFloat(), c.expected) << c.value;
    }
    text->SetString("몽키 x");
    StepFrames(150, 0.1);
    EXPECT_EQ(text->GetString(), "몽키 x");
    // Text that is not a number reads as zero.
    EXPECT_EQ(text->GetFloat(), 0.0f);
    text->SetString("");
    EXPECT_EQ(text->GetString(), "");
}

TEST_F(HighSecureTest, XorHelpersAreTheirOwnInverse) {
    EXPECT_EQ(BaseUtil::XORSecureInt(BaseUtil::XORSecureInt(-5, BaseUtil::valDefaultSecureIntKey),
                                     BaseUtil::valDefaultSecureIntKey),
              -5);
    EXPECT_EQ(BaseUtil::XORSecureString(u"", u'k'), u"");
    const std::u16string masked = BaseUtil::XORSecureString(u"gold", BaseUtil::valDefaultSecureStringKey);
    EXPECT_NE(masked, u"gold");
    EXPECT_EQ(BaseUtil::XORSecureString(masked, BaseUtil::valDefaultSecureStringKey), u"gold");
}

TEST_F(HighSecureTest, SecondBaseUtilDestroysItselfAndTheCipherWorksBeforeStartUp) {
    {
        engine::Engine::Construction construction(engine);
        BaseUtil* copy = engine.CreateObject("BaseUtil")->AddComponent<BaseUtil>();
        // Not created yet: the cipher derives its key on first use.
        EXPECT_EQ(copy->AESDecrypt(copy->AESEncrypt("x")).Value(), "x");
    }
    // The copy goes away during this frame. Its pointer lives only in the block above, so it
    // cannot be used afterwards.
    Step();
    EXPECT_EQ(BaseUtil::instance(), util);
    EXPECT_EQ(engine.objectCount(), 1U);
    EXPECT_EQ(util->AESEncrypt("").size(), 24U);
}

}  // namespace
}  // namespace vf
