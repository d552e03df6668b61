// Checks the art manifest against its SVG sources: every sprite names a file that exists,
// the names the game looks up are all there, and each SVG keeps to what the build's
// rasteriser (nanosvg) draws correctly.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The source art, not the built atlases. The manifest's `svg` paths are relative to this folder.
const fs::path kArtRoot = fs::path(VF_SOURCE_ASSETS) / "art";

// One sprite of the manifest, flattened with its atlas's name so that a failure can say where it
// is listed.
struct SpriteRef {
    std::string atlas;
    std::string name;
    std::string svg;
};

// Flattens the manifest into one list in file order. An unreadable or invalid manifest records a
// failure and gives an empty list. The checks are EXPECT because ASSERT needs a function that
// returns void. A missing key makes at() throw, which gtest reports as a failure of the calling
// test.
std::vector<SpriteRef> ReadSprites() {
    std::ifstream in(kArtRoot / "atlases.json");
    EXPECT_TRUE(in) << "cannot open " << (kArtRoot / "atlases.json");
    // The last argument turns exceptions off: bad JSON, or a stream that did not open, gives a
    // discarded value instead.
    const nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    EXPECT_FALSE(manifest.is_discarded()) << "atlases.json is not valid JSON";
    std::vector<SpriteRef> sprites;
    if (manifest.is_discarded()) return sprites;
    for (const auto& atlas : manifest.at("atlases")) {
        for (const auto& sprite : atlas.at("sprites")) {
            sprites.push_back({atlas.at("name").get<std::string>(), sprite.at("name").get<std::string>(),
                               sprite.at("svg").get<std::string>()});
        }
    }
    return sprites;
}

// A file that cannot be opened reads as an empty text, which matches none of the patterns below.
// The missing file is reported by the first test.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ArtManifest, EverySpriteNamesAnExistingSvgAndNamesAreUnique) {
    const std::vector<SpriteRef> sprites = ReadSprites();
    // Without this an empty list would pass, as the loop below would check nothing.
    ASSERT_FALSE(sprites.empty());
    std::map<std::string, std::string> seen;
    for (const SpriteRef& sprite : sprites) {
        EXPECT_TRUE(fs::is_regular_file(kArtRoot / sprite.svg))
            << "atlas '" << sprite.atlas << "', sprite '" << sprite.name << "': missing " << sprite.svg;
        // Names must be unique across all the atlases, not just within one. emplace keeps the
        // first entry when the name is already there, so `it->second` is still the earlier atlas
        // and the message can name both.
        const auto [it, fresh] = seen.emplace(sprite.name, sprite.atlas);
        EXPECT_TRUE(fresh) << "sprite '" << sprite.name << "' is in atlas '" << it->second << "' and '"
                           << sprite.atlas << "'";
    }
}

TEST(ArtManifest, HoldsEverySpriteTheGameLooksUp) {
    // Atlas name to the sprites it must hold. The check goes one way: a sprite in the manifest
    // that is not listed here passes. Moving a listed sprite to another atlas or renaming it means
    // changing this table too.
    const std::map<std::string, std::vector<std::string>> required = {
        {"game",
         {"monkey_hang_0",  "monkey_hang_1", "monkey_jump_0", "monkey_jump_1", "monkey_hit_0", "monkey_hit_1",
          "monkey_preview", "rope_line",     "rope_top",      "coin_gold",     "coin_silver",  "coin_bronze",
          "item_time",      "spear_shaft",   "spear_head",    "spear_base",    "blade_0",      "rail_line",
          "rail_end",       "launcher_0",    "launcher_1",    "launcher_2",    "arrow"}},
        {"characters_squirrel",
         {"squirrel_hang_0", "squirrel_hang_1", "squirrel_jump_0", "squirrel_jump_1", "squirrel_hit_0",
          "squirrel_hit_1"}},
        {"characters_sloth",
         {"sloth_hang_0", "sloth_hang_1", "sloth_jump_0", "sloth_jump_1", "sloth_hit_0", "sloth_hit_1"}},
        {"characters_cat",
         {"cat_hang_0", "cat_hang_1", "cat_jump_0", "cat_jump_1", "cat_hit_0", "cat_hit_1"}},
        {"characters_ninja",
         {"ninja_hang_0", "ninja_hang_1", "ninja_jump_0", "ninja_jump_1", "ninja_hit_0", "ninja_hit_1"}},
        {"characters_explorer",
         {"explorer_hang_0", "explorer_hang_1", "explorer_jump_0", "explorer_jump_1", "explorer_hit_0",
          "explorer_hit_1"}},
        {"characters_robot",
         {"robot_hang_0", "robot_hang_1", "robot_jump_0", "robot_jump_1", "robot_hit_0", "robot_hit_1"}},
        {"characters_dragon",
         {"dragon_hang_0", "dragon_hang_1", "dragon_jump_0", "dragon_jump_1", "dragon_hit_0",
          "dragon_hit_1"}},
        {"previews",
         {"squirrel_preview", "sloth_preview", "cat_preview", "ninja_preview", "explorer_preview",
          "robot_preview", "dragon_preview"}},
        {"background", {"bg_far", "bg_near"}},
        {"menu",
         {// home screen and settings
          "menu_btn_start", "icon_characters", "icon_shop", "icon_leaderboard", "icon_social",
          "icon_settings", "icon_credits", "icon_coupon", "badge_free_gold", "icon_music_on",
          "icon_music_off", "icon_sound_on", "icon_sound_off", "icon_language", "icon_cloud_save",
          "icon_cloud_load", "toggle_on", "toggle_off", "panel_header",
          // characters, draw and shop
          "gacha_box", "gacha_box_open", "rarity_frame_0", "rarity_frame_1", "rarity_frame_2",
          "rarity_frame_3", "lock_icon", "video_icon", "star_burst", "character_focus", "character_unknown",
          "icon_heart", "icon_panel", "coin_pile", "btn_gacha", "btn_gacha_pressed", "btn_free_gold",
          "btn_free_gold_pressed", "btn_free_gold_waiting"}},
        {"shared", {"loading_bg", "loading_spinner", "ad_panel"}},
        {"ui",
         {"digit_0", "digit_1", "digit_2", "digit_3", "digit_4", "digit_5", "digit_6", "digit_7", "digit_8",
          "digit_9", "digit_dot", "digit_m", "digit_comma", "hud_coin", "dialog_frame", "btn_wide",
          "btn_wide_pressed", "icon_close", "logo"}},
        {"hud",
         {"count_1", "count_2", "count_3", "hud_timebar_frame", "hud_timebar_fill", "btn_left",
          "btn_left_held", "btn_right", "btn_right_held", "btn_jump", "btn_jump_held", "btn_grab",
          "btn_grab_held", "btn_pause", "warning_time", "warning_damaged"}},
    };
    // Turns the manifest round to look up an atlas by sprite name. For a repeated name the last
    // entry wins here; the test above reports the repeat.
    std::map<std::string, std::string> atlasOf;
    for (const SpriteRef& sprite : ReadSprites()) atlasOf[sprite.name] = sprite.atlas;
    for (const auto& [atlas, names] : required) {
        for (const std::string& name : names) {
            const auto it = atlasOf.find(name);
            if (it == atlasOf.end()) {
                // Missing and misplaced sprites fail differently: "coin_gold" listed under "ui"
                // would be found, but fail the comparison with "game". Neither failure is fatal,
                // so one run lists them all.
                ADD_FAILURE() << "sprite '" << name << "' is missing from the manifest";
            } else {
                EXPECT_EQ(it->second, atlas) << "sprite '" << name << "'";
            }
        }
    }
}

// nanosvg skips these elements (or draws them wrongly) without an error, so a sprite
// using one would silently lose parts of its picture.
TEST(ArtManifest, SvgsUseOnlyWhatTheRasteriserDraws) {
    // Each label is for the message and each pattern for the search. The blank or '>' after the
    // name keeps longer names out: "<text x=" matches, "<textPath" does not.
    const std::vector<std::pair<std::string, std::regex>> forbidden = {
        {"<style>", std::regex("<style[\\s>]")},     {"<filter>", std::regex("<filter[\\s>]")},
        {"<mask>", std::regex("<mask[\\s>]")},       {"<clipPath>", std::regex("<clipPath[\\s>]")},
        {"<pattern>", std::regex("<pattern[\\s>]")}, {"<text>", std::regex("<text[\\s>]")},
        {"<image>", std::regex("<image[\\s>]")},     {"<use>", std::regex("<use[\\s>]")},
    };
    // Bounding-box gradient coordinates must be percentages: plain fractions make
    // nanosvg paint the whole shape with the last stop.
    const std::regex gradient("<(linear|radial)Gradient\\b[^>]*>");
    // Matches a coordinate whose value is a bare number from quote to quote. x1="0.5" is caught
    // and so is x1="0", while x1="50%" passes because the '%' stands before the closing quote.
    const std::regex fraction("\\b(x1|y1|x2|y2|cx|cy|r|fx|fy)=\"-?[0-9.]+\"");
    for (const SpriteRef& sprite : ReadSprites()) {
        // Kept in a named string because the regex iterators below point into it.
        const std::string text = ReadFile(kArtRoot / sprite.svg);
        for (const auto& [label, pattern] : forbidden) {
            EXPECT_FALSE(std::regex_search(text, pattern)) << sprite.svg << " uses " << label;
        }
        // Visits each opening gradient tag in turn; a default-made iterator marks the end. The
        // pattern's [^>]* also crosses line breaks, so a tag written over several lines is taken
        // whole.
        for (auto it = std::sregex_iterator(text.begin(), text.end(), gradient); it != std::sregex_iterator();
             ++it) {
            const std::string tag = it->str();
            // Such a gradient uses the drawing's own coordinates, where plain numbers are right. A
            // tag that does not say so falls back to the bounding box, SVG's default, and is
            // checked.
            if (tag.find("userSpaceOnUse") != std::string::npos) continue;
            EXPECT_FALSE(std::regex_search(tag, fraction)) << sprite.svg << ": " << tag;
        }
    }
}

}  // namespace
