/*
 * Drives popups through a real PopupManager, one engine frame at a time. A popup registered before
 * the manager's first frame is initialised and hidden there; opening puts it on the manager's
 * stack, which sets its sorting values and decides who receives Escape. With a frame object it
 * opens and closes through a scale animation, and without one it does so at once.
 */
#include "framework/popup.h"

#include "engine/engine_fixture.h"
#include "engine/ui/canvas.h"
#include "framework/popup_manager.h"

namespace {

// Counts the callbacks and then passes each one on to Popup, so the popup behaves as usual while
// it is observed.
class CountingPopup : public vf::Popup {
public:
    int escapes = 0, openEnds = 0, closeEnds = 0;
    void CloseByESC() override {
        ++escapes;
        Popup::CloseByESC();
    }
    void OnOpenEnd() override {
        ++openEnds;
        Popup::OnOpenEnd();
    }
    void OnCloseEnd() override {
        ++closeEnds;
        Popup::OnCloseEnd();
    }
};

class PopupTest : public EngineFixture {
protected:
    // Call this before Begin(), since the manager reads m_InitPopup on its first frame. A popup
    // without a frame has nothing to animate.
    CountingPopup* Add(bool withFrame, bool closeByEscape = true) {
        engine::GameObject* o = engine.CreateObject("Popup", managerObject);
        auto* p = o->AddComponent<CountingPopup>();
        p->m_Canvas = o->AddComponent<engine::Canvas>();
        p->m_IsCloseByEscape = closeByEscape;
        if (withFrame) {
            p->m_FrameTransform = engine.CreateObject("Frame", o);
            // An uneven scale other than 1 shows whether the animation returns to the scale set in
            // the scene or just to 1.
            p->m_FrameTransform->SetLocalScale({0.9f, 1.1f, 1});
        }
        manager->m_InitPopup.push_back(p);
        return p;
    }
    void Begin() { Step(); }  // the manager initialises its popups on its first frame
    // The key is down for exactly one step and released afterwards, so the next call counts as a
    // new press.
    void PressEscape() {
        engine.input().KeyDown(engine::Key::Escape);
        Step();
        engine.input().KeyUp(engine::Key::Escape);
    }

    void SetUp() override {
        managerObject = engine.CreateObject("PopupManager");
        manager = managerObject->AddComponent<vf::PopupManager>();
        manager->m_PopupOpenScaleCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
        manager->m_PopupCloseScaleCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    }
    engine::GameObject* managerObject = nullptr;
    vf::PopupManager* manager = nullptr;
};

TEST_F(PopupTest, OpeningTwicePushesOnceAndSortsByStackLevel) {
    auto* a = Add(true);
    auto* b = Add(false);
    Begin();
    EXPECT_FALSE(a->gameObject().activeSelf());
    a->Open();
    a->Open();
    b->Open();
    EXPECT_EQ(manager->openPopupCount(), 2);
    // The first level gets distance 9 and order 1, the second 8 and 2: each level comes one unit
    // closer and sorts one higher. The repeated Open used up no level.
    EXPECT_FLOAT_EQ(a->m_Canvas->planeDistance(), 9);
    EXPECT_EQ(a->m_Canvas->sortingOrder(), 1);
    EXPECT_FLOAT_EQ(b->m_Canvas->planeDistance(), 8);
    EXPECT_EQ(b->m_Canvas->sortingOrder(), 2);
}

TEST_F(PopupTest, AnimationTakesAFifthOfARealSecondEvenPausedAndEndsAtTheSceneScale) {
    auto* a = Add(true);
    Begin();
    // With game time stopped, the animation can advance on real time alone.
    engine.SetTimeScale(0);
    a->Open();
    StepFrames(10);  // with the step made on opening, 11/12 of 0.2 s
    EXPECT_EQ(a->openEnds, 0);
    EXPECT_LT(a->m_FrameTransform->localScale().x, 0.9f);
    // Twelve frames of 1/60 s make 0.2 s, so these two steps carry the total from 11 to 13 frames,
    // just past the end.
    StepFrames(2);
    EXPECT_EQ(a->openEnds, 1);
    EXPECT_EQ(a->m_FrameTransform->localScale(), (engine::Vec3{0.9f, 1.1f, 1}));
    a->Close();
    StepFrames(13);
    EXPECT_EQ(a->closeEnds, 1);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(a->m_FrameTransform->localScale(), (engine::Vec3{0.9f, 1.1f, 1}));
    EXPECT_EQ(manager->openPopupCount(), 0);
}

TEST_F(PopupTest, ACloseWhileOpeningIsIgnored) {
    auto* a = Add(true);
    Begin();
    a->Open();
    Step();
    a->Close();
    // Twenty frames outlast the opening, so the early Close was dropped and not saved for later.
    StepFrames(20);
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_EQ(a->closeEnds, 0);
    EXPECT_EQ(manager->openPopupCount(), 1);
}

TEST_F(PopupTest, FramelessPopupsOpenAndCloseAtOnceThroughTheStack) {
    auto* a = Add(false);
    Begin();
    a->Open();
    // No frame is stepped between the call and the check, so the callback must run inside Open()
    // itself.
    EXPECT_EQ(a->openEnds, 1);
    EXPECT_TRUE(manager->isAnyPopupOpened());
    a->Close();
    EXPECT_EQ(a->closeEnds, 1);
    EXPECT_FALSE(manager->isAnyPopupOpened());
}

TEST_F(PopupTest, EscapeGoesToTheTopmostPopupOnly) {
    auto* bottom = Add(false, true);
    auto* top = Add(false, false);
    Begin();
    PressEscape();  // empty stack: nothing happens
    bottom->Open();
    top->Open();
    PressEscape();
    // The top popup refuses Escape but still uses it up; the press does not fall through to the
    // one below.
    EXPECT_EQ(top->escapes, 0);
    EXPECT_EQ(bottom->escapes, 0);
    EXPECT_EQ(manager->openPopupCount(), 2);
    top->Close();
    PressEscape();
    EXPECT_EQ(bottom->escapes, 1);
    EXPECT_EQ(manager->openPopupCount(), 0);
}

TEST_F(PopupTest, ClosingTheBottomOfTwoKeepsTheOtherSortValues) {
    auto* a = Add(false);
    auto* b = Add(false);
    Begin();
    a->Open();
    b->Open();
    a->Close();
    EXPECT_EQ(manager->openPopupCount(), 1);
    EXPECT_EQ(manager->m_OpenPopup[0], b);
    // The values given on opening stay as they are: b keeps level 2 although it is now alone on
    // the stack.
    EXPECT_EQ(b->m_Canvas->sortingOrder(), 2);
    EXPECT_FLOAT_EQ(b->m_Canvas->planeDistance(), 8);
}

}  // namespace
