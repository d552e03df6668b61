/*
 * Checks how a number is spread over a row of digit slots and which slots stay hidden. Make builds
 * a component with its slots and limits, SetNumber changes the value, and Shown turns the slots
 * into a string for comparison. Slot 0 holds the lowest digit, so the strings read backwards: 57
 * in four slots is "75--".
 */
#include "framework/sprite_number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_fixture.h"

namespace vf {
namespace {

class SpriteNumberTest : public EngineFixture {
protected:
    SpriteNumber* Make(int slots, int minimumView, int decimalCount) {
        // Lives until the return, so the slots and both limits are set within its scope.
        engine::Engine::Construction construction(engine);
        auto* number = engine.CreateObject("Number")->AddComponent<SpriteNumber>();
        number->CreateSlots(slots, 60.0f);
        number->m_MinimumView = minimumView;
        number->m_DecimalCount = decimalCount;
        return number;
    }
    // Slot by slot from slot 0: the digit shown, or '-' for a hidden slot.
    static std::string Shown(const SpriteNumber& number) {
        std::string shown;
        for (const auto& piece : number.m_NumberPiece) {
            if (!piece->enabled()) {
                shown += '-';
                continue;
            }
            const std::string& sprite = piece->spriteName();
            // Six characters of prefix and one digit make seven; any other name gives '?' and
            // fails the comparison visibly.
            shown += sprite.size() == 7 && sprite.starts_with("digit_") ? sprite.back() : '?';
        }
        return shown;
    }
};

TEST_F(SpriteNumberTest, ShowsDigitsFromTheLowestSlot) {
    struct Case {
        const char* name;
        int slots;
        int minimumView;
        int decimalCount;
        std::vector<double> numbers;  // shown in order; the last one is checked
        const char* shown;
    };
    // With one decimal place 12.3 is shown as 123, lowest digit first. 987654 keeps its low four
    // digits, 7654. 1e12 is limited to the largest int, 2147483647, whose last three digits 647
    // read back as "746".
    const Case cases[] = {
        {"zero", 4, 1, 0, {0}, "0---"},
        {"two digits", 4, 1, 0, {57}, "75--"},
        {"leading zeros", 4, 3, 0, {57}, "750-"},
        {"shorter after longer", 4, 4, 0, {1234, 57}, "7500"},
        {"longer than the slots", 4, 1, 0, {987654}, "4567"},
        {"fraction cut", 4, 1, 0, {0.9}, "0---"},
        {"negative like zero", 4, 1, 0, {-5}, "0---"},
        {"one decimal place", 4, 1, 1, {12.3}, "321-"},
        {"minimum beyond the slots", 2, 5, 0, {7}, "70"},
        {"beyond the int range", 3, 1, 0, {1e12}, "746"},
    };
    for (const Case& c : cases) {
        SpriteNumber* number = Make(c.slots, c.minimumView, c.decimalCount);
        for (const double n : c.numbers) number->SetNumber(n);
        EXPECT_EQ(Shown(*number), c.shown) << c.name;
    }
}

TEST_F(SpriteNumberTest, CreationShowsZeroAndHiddenSlotsComeBack) {
    SpriteNumber* number = Make(3, 1, 0);
    EXPECT_EQ(Shown(*number), "0--");
    number->SetNumber(420);
    EXPECT_EQ(Shown(*number), "024");
    number->SetNumber(3);
    // Slots switched on for 420 have to be hidden again, so each call must set both states.
    EXPECT_EQ(Shown(*number), "3--");
}

}  // namespace
}  // namespace vf
