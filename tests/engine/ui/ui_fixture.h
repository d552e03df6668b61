/*
 * Gives the UI tests a text rasteriser with predictable sizes, a draw sink that writes what it is
 * told as text, and a fixture that builds canvases, rectangles and buttons. A test creates objects
 * through the fixture, lets the engine draw into the sink or feeds it pointer events, and then
 * compares recorded lines, keys or log entries. Nothing here draws real glyphs or pixels.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_rasteriser.h"
#include "engine/ui/ui_draw_sink.h"
#include "engine/ui/ui_system.h"

// Renders every text as a box of fontSize/2 per byte by fontSize, and remembers what it was asked.
class FakeRasteriser : public engine::TextRasteriser {
public:
    // One key per rendering in order, so the count shows whether a text was rendered again.
    std::vector<engine::TextRasterKey> calls;
    bool Rasterise(const engine::TextRasterKey& key, engine::RasterisedText& out) override {
        calls.push_back(key);
        // Counts bytes, not characters, and ignores the wrap width: "abcd" at size 32 is 4 * 32 /
        // 2 = 64 wide, on one line.
        out.width = static_cast<int>(key.text.size()) * key.fontSize / 2;
        out.height = key.fontSize;
        out.rgba.assign(static_cast<size_t>(out.width * out.height * 4), 255);
        return true;
    }
};

// Writes each draw as one line, e.g. "sprite btn 10,20 30x40 fill=1" or "text Hi 0,0 32x32".
class RecordingSink : public engine::UiDrawSink {
public:
    std::vector<std::string> lines;
    // The full draws, for fields such as flipX and fillAmount that the lines leave out.
    std::vector<engine::UiSpriteDraw> sprites;
    std::vector<uint32_t> releasedTexts;
    void DrawSprite(const engine::UiSpriteDraw& d) override {
        sprites.push_back(d);
        lines.push_back("sprite " + std::string(d.sprite) + " " + Box(d.rect));
    }
    void DrawRect(const engine::UiRect& r, engine::Color) override { lines.push_back("rect " + Box(r)); }
    void DrawText(const engine::TextTexture& t, const engine::UiRect& r, engine::Color, bool, bool) override {
        // Texts are named by their cache id, as the string is not used here; colour and both flags
        // are dropped.
        lines.push_back("text " + std::to_string(t.id) + " " + Box(r));
    }
    void ReleaseText(uint32_t id) override { releasedTexts.push_back(id); }
    static std::string Box(const engine::UiRect& r) {
        // Rounds to whole pixels, so 489.9999 and 490 give the same line.
        auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
        return n(r.x) + "," + n(r.y) + " " + n(r.width) + "x" + n(r.height);
    }
};

class UiFixture : public EngineFixture {
protected:
    // Collects what AddListener returns and, as a member of the derived class, is destroyed before
    // the engine in the base.
    engine::Connections listeners;  // the test's UI listeners

    engine::GameObject* MakeCanvas(const char* name, int sortingOrder) {
        engine::GameObject* o = engine.CreateObject(name);
        o->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
        return o;
    }
    // A point-anchored rectangle at `pos` (y up from the anchors) of `size`.
    engine::RectTransform* MakeRect(const char* name, engine::GameObject* parent, engine::Vec2 pos,
                                    engine::Vec2 size) {
        engine::GameObject* o = engine.CreateObject(name, parent);
        auto* rt = o->AddComponent<engine::RectTransform>();
        // The anchors keep their defaults; a test that needs others sets them afterwards, and the
        // size and offset then count from those.
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // A button with an image: a centred rectangle whose top-left on screen is (x, y), y down.
    engine::Button* MakeButton(const char* name, engine::GameObject* parent, float x, float y, float w,
                               float h) {
        // Turns the top-left corner into an offset of the centre from (540, 960), the middle of
        // the design area, so the parent must fill it. A 100 x 100 button at (100, 100) gets
        // (-390, 810).
        auto* rt = MakeRect(name, parent, {x + w / 2 - 540, 960 - (y + h / 2)}, {w, h});
        rt->gameObject().AddComponent<engine::Image>()->SetSprite(name);
        auto* b = rt->gameObject().AddComponent<engine::Button>();
        // The listeners capture the name as a pointer, so it must outlive the button; string
        // literals do.
        listeners += b->onClick.AddListener([this, name] { log.push_back(std::string("click ") + name); });
        listeners += b->onPointerDown.AddListener(
            [this, name](const engine::PointerEvent&) { log.push_back(std::string("down ") + name); });
        listeners += b->onPointerUp.AddListener(
            [this, name](const engine::PointerEvent&) { log.push_back(std::string("up ") + name); });
        return b;
    }
    void Feed(engine::PointerEvent e) { engine.ui().pointers().Feed(e); }
};
