/*
 * Sends window messages to the light properties dialog's procedure and checks what the edits do to
 * the selected light. A test calls Select, then Open, because the procedure works on the global
 * selectedLight; it then scrolls and clicks, and reads the light's fields, the controls recorded
 * in dialog_, the new log text and the rebuild marks. Edits that mark a light set lightmapDirty if
 * it is static and its own dlmDirty if it is dynamic. The result the dialog ends with is separate
 * from those marks: 1 if the range changed while it was open, otherwise 0.
 */
#include "editing/light_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "graphics/device_context.h"
#include "platform/color_choice.h"
#include "platform/window_messages.h"
#include "resources/light_dialog_resource.h"
#include "support/built_context.h"
#include "support/lit_level.h"
#include "support/recording_dialog.h"
#include "world/level_lightmaps.h"
#include "world/light_lifetime.h"
#include "world/lights_fixture.h"
#include "world/lights_init.h"

namespace {

using platform::BST_CHECKED;
using platform::BST_UNCHECKED;

// One lightmap quad from (0, 0) to (4, 4) facing up; lights just above it reach its lightmap,
// lights far away reach nothing. The dialog is driven as the window system would drive it.
class LightDialogTest : public LightsTest {
protected:
    // The order matters: the level and its lightmap data must exist before the lights are set up,
    // since lights point into the lightmaps. The quad is the one object in the level, so
    // lightmapDirty[0] is the mark that the tests watch.
    void SetUp() override {
        ASSERT_TRUE(context_.built());
        LevelBuilder builder;
        builder.AddTexture("lm0");
        builder.AddObject(LightmapQuad(0, 0, 4, 4, 0, 0));
        level_ = std::make_unique<LoadedLevel>(builder);
        ASSERT_EQ(BuildLightmapInfo(), 1);
        LightsTest::SetUp();
        ASSERT_EQ(LightsInit(), 1);
    }
    void TearDown() override {
        LightsTest::TearDown();  // lights go before the lightmaps they point into
        level_.reset();
    }

    // A selected light above the quad (or far from it), with nothing marked yet.
    Light& Select(uint32_t isDynamic, bool reachesLightmap = true) {
        // near is one unit above the middle of the quad. far is thousands of units away, well
        // beyond the range of 150 that the tests find on a new light.
        const float near[3] = {2, 2, 1}, far[3] = {5000, 5000, 5000};
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so
        // do not compile in a function that returns a reference.
        EXPECT_EQ(CreateLightAtCamera(reachesLightmap ? near : far, isDynamic), 1);
        Light& light = *selectedLight;
        // Both marks are cleared after the creation, so that one found set later came from the
        // dialog. Each call creates another light and returns that one, so a reference from an
        // earlier call no longer names the light being edited.
        light.dlmDirty = 0;
        lightmapDirty[0] = 0;
        return light;
    }

    // This does not replace dialog_. A test that opens more than once assigns a new
    // RecordingDialog first, or else has to allow for results piling up from the earlier openings.
    int64_t Open() { return LightPropertiesDialog(dialog_, platform::WM_INITDIALOG, 0, 0); }
    int64_t Click(uint32_t id) {
        return LightPropertiesDialog(dialog_, platform::WM_COMMAND, id, 0);
    }
    // The scroll code goes in the low 16 bits of wParam and the thumb in the high 16, so 65535 is
    // the largest thumb a message can carry. The range bar is the target unless another id is
    // given.
    int64_t Scroll(uint32_t code, uint32_t thumb = 0, uint32_t bar = kRangeScrollBar) {
        return LightPropertiesDialog(dialog_, platform::WM_HSCROLL, (thumb << 16) | code, bar);
    }
    // at() needs an entry, so this works only after Open has placed the thumb.
    int32_t BarPosition() { return dialog_.scrollPositions.at(kRangeScrollBar); }
    // size is a length taken from the same log earlier in the test; substr throws if it lies past
    // the end.
    std::string LogSince(size_t size) const { return context_.Log().substr(size); }
    FakeWindowState& Window() { return context_.system().state; }

    BuiltContext context_;
    std::unique_ptr<LoadedLevel> level_;
    RecordingDialog dialog_;
};

TEST_F(LightDialogTest, OpeningShowsTheLightsRangeFalloffAndShadows) {
    // What the light holds, followed by what the controls should show for it.
    struct Case {
        float range;
        uint32_t falloff;
        uint32_t castShadows;
        int32_t position;
        uint32_t none, linear, quadratic;
    };
    // A fraction is cut off and not rounded: 150.9 opens at 150 and 2.5 at 2. A falloff of 7
    // matches none of the modes, so no radio is checked, and opening does not fall back to a
    // default one.
    const Case cases[] = {
        {150.0f, FalloffNone, 1, 150, BST_CHECKED, BST_UNCHECKED, BST_UNCHECKED},
        {150.9f, FalloffLinear, 0, 150, BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED},
        {2.5f, FalloffQuadratic, 1, 2, BST_UNCHECKED, BST_UNCHECKED, BST_CHECKED},
        {1000.0f, 7, 0, 1000, BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED},
    };
    Light& light = Select(0);
    for (const Case& c : cases) {
        light.range = c.range;
        light.falloff = c.falloff;
        light.castShadows = c.castShadows;
        // The same light serves all the rows, but the recording is replaced, so that a check state
        // left from the previous row cannot pass for this one.
        dialog_ = RecordingDialog();
        EXPECT_EQ(Open(), 1);
        EXPECT_EQ(dialog_.enabledScrollBars,
                  (std::vector<uint32_t>{kRangeScrollBar, kRadiusScrollBar}));
        EXPECT_EQ(dialog_.scrollRanges.at(kRangeScrollBar), (std::pair<int32_t, int32_t>(1, 1000)));
        EXPECT_EQ(BarPosition(), c.position) << c.range;
        EXPECT_EQ(dialog_.checks.at(kNoFalloffRadio), c.none) << c.falloff;
        EXPECT_EQ(dialog_.checks.at(kLinearFalloffRadio), c.linear) << c.falloff;
        EXPECT_EQ(dialog_.checks.at(kQuadraticFalloffRadio), c.quadratic) << c.falloff;
        // BST_UNCHECKED is 0 and BST_CHECKED is 1, so the light's flag can be compared with the
        // check state directly.
        EXPECT_EQ(dialog_.checks.at(kCastShadowsCheckBox), c.castShadows);
        EXPECT_FALSE(dialog_.ended());
    }
}

TEST_F(LightDialogTest, TwoPageRightsFrom150GiveRange170AndResultOne) {
    Light& light = Select(0);
    ASSERT_EQ(light.range, 150.0f);
    Open();
    const size_t logged = context_.Log().size();
    EXPECT_EQ(Scroll(platform::SB_PAGERIGHT), 1);
    EXPECT_EQ(Scroll(platform::SB_PAGERIGHT), 1);
    // Two pages of 10 from 150.
    EXPECT_EQ(BarPosition(), 170);
    EXPECT_EQ(light.range, 170.0f);
    // rangeSquared has to move together with range: 170 * 170 = 28900. An edit that set the range
    // alone would leave the two at odds.
    EXPECT_EQ(light.rangeSquared, 28900.0f);
    // Each scroll that changes the range logs a line of its own, so the stop at 160 shows as well
    // as the final 170.
    EXPECT_EQ(LogSince(logged), "Light range = 160.000000\nLight range = 170.000000\n");
    EXPECT_EQ(lightmapDirty[0], 0u) << "the caller's target build marks, not the range edit";
    EXPECT_EQ(Click(platform::IDOK), 1);
    EXPECT_EQ(dialog_.results, std::vector<int64_t>{1});
}

TEST_F(LightDialogTest, EveryScrollCodeStaysWithinOneToThousand) {
    struct Case {
        float range;
        uint32_t code;
        uint32_t thumb;
        int32_t position;  // and the new range when it differs from the old
    };
    // One message is sent per row. Steps are 1 and 10, held to the ends of the bar: 5 - 10 gives
    // 1, and 995 + 10 gives 1000. SB_THUMBTRACK arrives while the thumb is still being dragged and
    // does not move the position; SB_THUMBPOSITION, sent when it is dropped, does.
    const Case cases[] = {
        {150, platform::SB_LINELEFT, 0, 149},
        {150, platform::SB_LINERIGHT, 0, 151},
        {150, platform::SB_PAGELEFT, 0, 140},
        {150, platform::SB_THUMBPOSITION, 733, 733},
        {150, platform::SB_THUMBTRACK, 733, 150},
        {150, platform::SB_LEFT, 0, 150},
        {150, platform::SB_RIGHT, 0, 150},
        {150, 8, 0, 150},  // end of scroll
        {1, platform::SB_LINELEFT, 0, 1},
        {5, platform::SB_PAGELEFT, 0, 1},
        {1000, platform::SB_LINERIGHT, 0, 1000},
        {995, platform::SB_PAGERIGHT, 0, 1000},
        {150, platform::SB_THUMBPOSITION, 0, 1},
        {150, platform::SB_THUMBPOSITION, 65535, 1000},
        // A fractional range becomes the bar's whole number at the first scroll message.
        {150.5f, platform::SB_THUMBTRACK, 0, 150},
        // A range that no position holds starts at the nearer end of the bar.
        {1e20f, platform::SB_LINERIGHT, 0, 1000},
        {-1e20f, platform::SB_LINELEFT, 0, 1},
        {std::numeric_limits<float>::quiet_NaN(), platform::SB_THUMBTRACK, 0, 1},
    };
    Light& light = Select(0);
    for (const Case& c : cases) {
        light.range = c.range;
        // 12345 is not the square of a whole number, so no position could produce it. Finding it
        // again below proves that rangeSquared was not written.
        light.rangeSquared = 12345;
        dialog_ = RecordingDialog();
        // Casting 1e20 or NaN straight to int32_t is undefined in C++, so those rows need the
        // range bounded before it becomes a position: 1e20 counts as 1000, and -1e20 and NaN count
        // as 1.
        Open();
        const size_t logged = context_.Log().size();
        EXPECT_EQ(Scroll(c.code, c.thumb), 1);
        EXPECT_EQ(BarPosition(), c.position) << c.range << " code " << c.code;
        // NaN equals nothing, so its row counts as a change and the range becomes 1. The row with
        // 150.5 counts too: its message moves nothing, yet the bar's 150 is written back to the
        // light.
        const bool changes = !(static_cast<float>(c.position) == c.range);
        if (changes) {
            EXPECT_EQ(light.range, static_cast<float>(c.position)) << c.range << " code " << c.code;
            // A position is at most 1000, so the product is at most 1000000, which both int32_t
            // and float hold exactly.
            EXPECT_EQ(light.rangeSquared, static_cast<float>(c.position * c.position));
            EXPECT_EQ(LogSince(logged),
                      "Light range = " + std::to_string(c.position) + ".000000\n");
        } else {
            EXPECT_EQ(light.rangeSquared, 12345.0f) << c.range << " code " << c.code;
            EXPECT_EQ(LogSince(logged), "");
        }
        // The result must agree with the log: 1 where a range was written, 0 where nothing was.
        Click(platform::IDOK);
        EXPECT_EQ(dialog_.results, std::vector<int64_t>{changes ? 1 : 0})
            << c.range << " code " << c.code;
    }
}

TEST_F(LightDialogTest, OnlyOkEndsAndOnlyARangeChangeMakesTheResultOne) {
    Light& light = Select(0);
    Open();
    // A return of 0 means that the message was not handled. Windows turns Escape into an IDCANCEL
    // command, so this click is what Escape would send.
    EXPECT_EQ(Click(platform::IDCANCEL), 0) << "Escape is not handled";
    EXPECT_EQ(Scroll(platform::SB_LINERIGHT, 0, 1012), 0) << "another bar's scroll";
    // The same number in wParam means OK only under WM_COMMAND; with another message it must not
    // close the dialog.
    EXPECT_EQ(LightPropertiesDialog(dialog_, platform::WM_KEYDOWN, platform::IDOK, 0), 0);
    EXPECT_FALSE(dialog_.ended());
    EXPECT_EQ(light.range, 150.0f);
    Click(platform::IDOK);
    EXPECT_EQ(dialog_.results, std::vector<int64_t>{0});

    // Away and back: the range is what it was, but it changed on the way.
    dialog_ = RecordingDialog();
    Open();
    Scroll(platform::SB_LINERIGHT);
    Scroll(platform::SB_LINELEFT);
    EXPECT_EQ(light.range, 150.0f);
    Click(platform::IDOK);
    EXPECT_EQ(dialog_.results, std::vector<int64_t>{1});

    // Each opening starts over.
    dialog_ = RecordingDialog();
    Open();
    Click(platform::IDOK);
    EXPECT_EQ(dialog_.results, std::vector<int64_t>{0});
}

TEST_F(LightDialogTest, FalloffAndShadowEditsMarkTheLightEvenWithoutAChange) {
    struct Case {
        uint32_t isDynamic;
        bool reachesLightmap;
        uint32_t lightmapMarked, dlmMarked;
    };
    // A static light near the quad marks the lightmap, a dynamic one marks itself, and a static
    // one out of reach has nothing to mark.
    for (const Case& c : {Case{0, true, 1, 0}, Case{1, true, 0, 1}, Case{0, false, 0, 0}}) {
        Light& light = Select(c.isDynamic, c.reachesLightmap);
        ASSERT_EQ(light.falloff, FalloffQuadratic);
        Open();
        // The radio already checked, clicked again.
        EXPECT_EQ(Click(kQuadraticFalloffRadio), 1);
        // The value stays the same, yet the marks below are expected. The falloff radios do not
        // compare old with new, unlike the radius, cone and sun bars, which mark nothing when the
        // number stays as it was.
        EXPECT_EQ(light.falloff, FalloffQuadratic);
        EXPECT_EQ(lightmapDirty[0], c.lightmapMarked) << c.isDynamic << c.reachesLightmap;
        EXPECT_EQ(light.dlmDirty, c.dlmMarked) << c.isDynamic << c.reachesLightmap;

        const uint32_t radios[] = {kNoFalloffRadio, kLinearFalloffRadio, kQuadraticFalloffRadio};
        // The array is indexed by the falloff value itself, so mode is both the button to click
        // and the number expected in the light.
        for (uint32_t mode = 0; mode < 3; ++mode) {
            // Cleared before each click, so that a mark left by the last one cannot pass for a new
            // one.
            light.dlmDirty = 0;
            lightmapDirty[0] = 0;
            Click(radios[mode]);
            EXPECT_EQ(light.falloff, mode);
            for (uint32_t other = 0; other < 3; ++other) {
                // All three states are compared, so a click that checked the new radio without
                // clearing the old one would fail here.
                EXPECT_EQ(dialog_.checks.at(radios[other]),
                          other == mode ? BST_CHECKED : BST_UNCHECKED);
            }
            EXPECT_EQ(lightmapDirty[0], c.lightmapMarked);
            EXPECT_EQ(light.dlmDirty, c.dlmMarked);
        }

        // The check box toggles the flag. The light casts shadows when created, so the first click
        // has to give 0 and the second brings it back to 1.
        for (uint32_t shadows : {0u, 1u}) {
            light.dlmDirty = 0;
            lightmapDirty[0] = 0;
            EXPECT_EQ(Click(kCastShadowsCheckBox), 1);
            EXPECT_EQ(light.castShadows, shadows);
            EXPECT_EQ(dialog_.checks.at(kCastShadowsCheckBox), shadows);
            EXPECT_EQ(lightmapDirty[0], c.lightmapMarked);
            EXPECT_EQ(light.dlmDirty, c.dlmMarked);
        }
        Click(platform::IDOK);
        // dialog_ is not replaced in this loop, so results grows by one entry a pass and back() is
        // the one from this OK. It is 0 because falloff and shadow edits are not range changes,
        // whatever they mark.
        EXPECT_EQ(dialog_.results.back(), 0);
    }
}

TEST_F(LightDialogTest, PickColorStartsFromTheLightsColourAndACancelChangesNothing) {
    Light& light = Select(1);
    light.color[0] = 10, light.color[1] = 20, light.color[2] = 30;  // blue, green, red
    FakeWindowState& window = Window();
    // The first click gets a cancel; the second gets red 0xEF, green 0xCD and blue 0xAB.
    window.colorAnswers = {std::nullopt, platform::ColorRef(0xEF, 0xCD, 0xAB)};
    Open();

    EXPECT_EQ(Click(kPickColorButton), 1);
    ASSERT_EQ(window.colorRequests.size(), 1u);
    // A COLORREF keeps red in its lowest byte, while the light stores blue first. Red 30, green 20
    // and blue 10 therefore give 0x1E + 0x1400 + 0x0A0000 = 0x0A141E.
    EXPECT_EQ(window.colorRequests[0].rgbResult, 0x000A141Eu);
    EXPECT_EQ(window.colorRequests[0].flags, 0x103u);
    EXPECT_EQ(window.colorRequests[0].customColors, std::vector<uint32_t>(16, 0));
    EXPECT_EQ(light.color[0], 10);
    EXPECT_EQ(light.color[2], 30);
    EXPECT_EQ(light.dlmDirty, 0u) << "a cancel marks nothing";

    EXPECT_EQ(Click(kPickColorButton), 1);
    // The order is turned round again on the way back. Copying the COLORREF's bytes from the
    // lowest up would swap red and blue.
    EXPECT_EQ(light.color[0], 0xAB);
    EXPECT_EQ(light.color[1], 0xCD);
    EXPECT_EQ(light.color[2], 0xEF);
    EXPECT_EQ(light.dlmDirty, 1u);
    EXPECT_EQ(lightmapDirty[0], 0u);
    Click(platform::IDOK);
    EXPECT_EQ(dialog_.results, std::vector<int64_t>{0});
}

TEST_F(LightDialogTest, AColourForAStaticLightMarksItsLightmaps) {
    Light& light = Select(0);
    Window().colorAnswers = {platform::ColorRef(1, 2, 3)};
    Open();
    Click(kPickColorButton);
    // Blue, the last argument of ColorRef, lands in color[0]. The light is static, so the mark
    // goes to the lightmap and not to the light.
    EXPECT_EQ(light.color[0], 3);
    EXPECT_EQ(lightmapDirty[0], 1u);
    EXPECT_EQ(light.dlmDirty, 0u);
}

TEST_F(LightDialogTest, TheRadiusBarOpensAtTheLightsRadiusWithinZeroToAHundred) {
    struct Case {
        float radius;
        int32_t position;
    };
    // Unlike the range, a radius may be 0, so -3 and NaN open at 0 and not at 1. Anything above
    // the bar opens at 100: for a light of radius 640 the thumb does not show the true radius.
    const Case cases[] = {
        {0.0f, 0},    {2.5f, 2},    {100.0f, 100}, {640.0f, 100},
        {-3.0f, 0},   {1e20f, 100}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    Light& light = Select(0);
    for (const Case& c : cases) {
        light.radius = c.radius;
        dialog_ = RecordingDialog();
        Open();
        EXPECT_EQ(dialog_.scrollRanges.at(kRadiusScrollBar), (std::pair<int32_t, int32_t>(0, 100)));
        EXPECT_EQ(dialog_.scrollPositions.at(kRadiusScrollBar), c.position) << c.radius;
        // A radius written to the wrong bar would show here, as the range is still 150 in all
        // these rows.
        EXPECT_EQ(BarPosition(), 150) << "the range bar is its own";
    }
}

TEST_F(LightDialogTest, ARadiusScrollSetsTheRadiusLogsItAndMarksTheLight) {
    struct Case {
        uint32_t isDynamic;
        float radius;
        uint32_t code;
        uint32_t thumb;
        int32_t position;  // the new radius, when it differs from the old
    };
    // The last two rows start from radii that the bar cannot hold. 2.5 stands at 2, and even a
    // message that moves nothing writes that 2 back. 640 stands at 100, so one line to the left
    // gives 99 and not 639.
    const Case cases[] = {
        {0, 0, platform::SB_LINERIGHT, 0, 1},
        {0, 0, platform::SB_PAGERIGHT, 0, 10},
        {1, 0, platform::SB_PAGERIGHT, 0, 10},
        {0, 0, platform::SB_LINELEFT, 0, 0},
        {0, 95, platform::SB_PAGERIGHT, 0, 100},
        {0, 5, platform::SB_PAGELEFT, 0, 0},
        {1, 20, platform::SB_THUMBPOSITION, 42, 42},
        {0, 20, platform::SB_THUMBPOSITION, 65535, 100},
        {0, 20, platform::SB_THUMBTRACK, 42, 20},
        // A radius between whole units becomes the bar's whole number at the first message.
        {0, 2.5f, platform::SB_THUMBTRACK, 0, 2},
        {1, 640, platform::SB_LINELEFT, 0, 99},
    };
    for (const Case& c : cases) {
        Light& light = Select(c.isDynamic);
        light.radius = c.radius;
        // Remembered to show further down that scrolling this bar leaves the range alone.
        const float range = light.range;
        dialog_ = RecordingDialog();
        Open();
        const size_t logged = context_.Log().size();
        EXPECT_EQ(Scroll(c.code, c.thumb, kRadiusScrollBar), 1);
        EXPECT_EQ(dialog_.scrollPositions.at(kRadiusScrollBar), c.position) << c.radius;
        EXPECT_EQ(light.radius, static_cast<float>(c.position)) << c.radius << " code " << c.code;
        // A scroll that ends on the same number is silent: a line to the left at radius 0 logs
        // nothing and sets no mark.
        const bool changes = static_cast<float>(c.position) != c.radius;
        EXPECT_EQ(LogSince(logged),
                  changes ? "Light radius = " + std::to_string(c.position) + ".000000\n" : "")
            << c.radius << " code " << c.code;
        // The radius edit sets the mark itself, whereas a range edit leaves the marking to the
        // caller. That is also why the result below stays 0.
        EXPECT_EQ(lightmapDirty[0], changes && !c.isDynamic ? 1u : 0u) << c.radius;
        EXPECT_EQ(light.dlmDirty, changes && c.isDynamic ? 1u : 0u) << c.radius;
        EXPECT_EQ(light.range, range);
        Click(platform::IDOK);
        EXPECT_EQ(dialog_.results, std::vector<int64_t>{0}) << "the targets stay for a radius";
    }
}

TEST_F(LightDialogTest, ASpotLightsConeBarsSetItsAnglesAndKeepInnerWithinOuter) {
    // The new angles are both the thumb positions and the whole degrees expected in the light.
    // Both are listed for each row because moving one bar can move the other.
    struct Case {
        uint32_t isDynamic;
        float inner, outer;  // as the light has them
        uint32_t bar;
        uint32_t code;
        uint32_t thumb;
        int32_t newInner, newOuter;
    };
    const uint32_t in = kSpotInnerScrollBar, out = kSpotOuterScrollBar;
    // The bar being moved wins, and the other follows when the two would cross: the inner angle
    // set to 45 takes an outer one of 30 up to 45, and the outer angle set to 10 brings an inner
    // one of 20 down to 10. The outer bar begins at 1, so a thumb of 0 becomes 1 and takes the
    // inner angle to 1 with it. A page is 10 degrees, so 88 would go to 98 and is held to 90.
    const Case cases[] = {
        {0, 20, 30, in, platform::SB_LINERIGHT, 0, 21, 30},
        {1, 20, 30, in, platform::SB_THUMBPOSITION, 25, 25, 30},
        {0, 20, 30, in, platform::SB_THUMBPOSITION, 45, 45, 45},   // the outer one follows
        {0, 20, 30, out, platform::SB_THUMBPOSITION, 10, 10, 10},  // the inner one follows
        {0, 20, 30, out, platform::SB_THUMBPOSITION, 0, 1, 1},     // the cone stays open
        {0, 0, 1, in, platform::SB_LINELEFT, 0, 0, 1},
        {0, 85, 88, out, platform::SB_PAGERIGHT, 0, 85, 90},
        {0, 20, 30, out, platform::SB_THUMBTRACK, 50, 20, 30},
        // Angles between whole degrees become the bars' whole numbers at the first message.
        {0, 20.5f, 30.25f, in, platform::SB_THUMBTRACK, 0, 20, 30},
    };
    for (const Case& c : cases) {
        Light& light = Select(c.isDynamic);
        light.spot = SpotCone{true, {0, 0, -1}, c.inner, c.outer};
        dialog_ = RecordingDialog();
        Open();
        // The cast drops the fraction as the dialog does, so 20.5 and 30.25 open at 20 and 30.
        EXPECT_EQ(dialog_.scrollPositions.at(in), static_cast<int32_t>(c.inner));
        EXPECT_EQ(dialog_.scrollPositions.at(out), static_cast<int32_t>(c.outer));
        EXPECT_EQ(dialog_.scrollRanges.at(in), (std::pair<int32_t, int32_t>{0, 90}));
        EXPECT_EQ(dialog_.scrollRanges.at(out), (std::pair<int32_t, int32_t>{1, 90}));
        EXPECT_EQ(dialog_.disabledScrollBars, std::vector<uint32_t>{kSunDiameterScrollBar})
            << "a spot has no sun's disc";
        const size_t logged = context_.Log().size();
        EXPECT_EQ(Scroll(c.code, c.thumb, c.bar), 1);
        const std::string what = std::to_string(c.inner) + " to " + std::to_string(c.outer) +
                                 ", code " + std::to_string(c.code);
        EXPECT_EQ(dialog_.scrollPositions.at(in), c.newInner) << what;
        EXPECT_EQ(dialog_.scrollPositions.at(out), c.newOuter) << what;
        EXPECT_EQ(light.spot.innerDegrees, static_cast<float>(c.newInner)) << what;
        EXPECT_EQ(light.spot.outerDegrees, static_cast<float>(c.newOuter)) << what;
        // A change to either angle is enough. One log line gives both angles, so a bar that takes
        // the other along still logs once.
        const bool changes =
            static_cast<float>(c.newInner) != c.inner || static_cast<float>(c.newOuter) != c.outer;
        EXPECT_EQ(LogSince(logged), changes ? "Spot cone = " + std::to_string(c.newInner) +
                                                  ".000000 to " + std::to_string(c.newOuter) +
                                                  ".000000 degrees\n"
                                            : "")
            << what;
        EXPECT_EQ(lightmapDirty[0], changes && !c.isDynamic ? 1u : 0u) << what;
        EXPECT_EQ(light.dlmDirty, changes && c.isDynamic ? 1u : 0u) << what;
        EXPECT_TRUE(light.spot.on);
        Click(platform::IDOK);
        EXPECT_EQ(dialog_.results, std::vector<int64_t>{0}) << what;
    }
}

TEST_F(LightDialogTest, APointLightsConeBarsAreDisabledAndMoveNothing) {
    Light& light = Select(0);
    Open();
    EXPECT_EQ(dialog_.disabledScrollBars,
              (std::vector<uint32_t>{kSpotInnerScrollBar, kSpotOuterScrollBar,
                                     kSunDiameterScrollBar}));
    // The falloff radios stay usable for a point light; a sun, in the next test, has them
    // disabled.
    EXPECT_TRUE(dialog_.disabledButtons.empty());
    const size_t logged = context_.Log().size();
    // Windows takes no mouse or keyboard input for a disabled bar, but the message is sent here
    // anyway to show that the procedure itself checks for a spot. It answers 1, handled, and
    // changes nothing.
    EXPECT_EQ(Scroll(platform::SB_THUMBPOSITION, 40, kSpotOuterScrollBar), 1);
    EXPECT_EQ(Scroll(platform::SB_PAGERIGHT, 0, kSpotInnerScrollBar), 1);
    EXPECT_FALSE(light.spot.on);
    EXPECT_EQ(light.spot.outerDegrees, 0.0f);
    EXPECT_EQ(LogSince(logged), "");
    EXPECT_EQ(lightmapDirty[0], 0u);
}

TEST_F(LightDialogTest, ASunsDiameterBarSetsItsDiscInTenthsOfADegreeAndTheRestStaysStill) {
    const uint32_t sun = kSunDiameterScrollBar;
    struct Case {
        float diameter;
        uint32_t code, thumb;
        int32_t opened, moved;  // bar positions
    };
    // Positions are tenths of a degree, so a line is 0.1 and a page is 1 degree. 0.53 is 5.3
    // tenths and opens at 5; one line to the right makes that 6, or 0.6 degrees. 9.5 opens at 95,
    // where a page would reach 105 and is held to 100.
    const Case cases[] = {
        {0.53f, platform::SB_LINERIGHT, 0, 5, 6},
        {0.0f, platform::SB_LINELEFT, 0, 0, 0},
        {2.0f, platform::SB_PAGERIGHT, 0, 20, 30},
        {9.5f, platform::SB_PAGERIGHT, 0, 95, 100},
        {10.0f, platform::SB_THUMBPOSITION, 25, 100, 25},
        {0.5f, platform::SB_THUMBTRACK, 50, 5, 5},  // the thumb moves on its own
    };
    for (const Case& c : cases) {
        Light& light = Select(0);
        light.sun = SunDisc{true, 0, -60, c.diameter};
        dialog_ = RecordingDialog();
        Open();
        // The lists are compared whole, so a bar enabled by mistake alongside the sun's own would
        // fail here, not just a missing one.
        EXPECT_EQ(dialog_.enabledScrollBars, std::vector<uint32_t>{sun});
        EXPECT_EQ(dialog_.disabledScrollBars,
                  (std::vector<uint32_t>{kRangeScrollBar, kRadiusScrollBar, kSpotInnerScrollBar,
                                         kSpotOuterScrollBar}));
        EXPECT_EQ(dialog_.disabledButtons, (std::vector<uint32_t>{kNoFalloffRadio,
                                                                 kLinearFalloffRadio,
                                                                 kQuadraticFalloffRadio}));
        EXPECT_EQ(dialog_.scrollRanges.at(sun), (std::pair<int32_t, int32_t>{0, 100}));
        EXPECT_EQ(dialog_.scrollPositions.at(sun), c.opened) << c.diameter;
        const size_t logged = context_.Log().size();
        EXPECT_EQ(Scroll(c.code, c.thumb, sun), 1);
        EXPECT_EQ(dialog_.scrollPositions.at(sun), c.moved) << c.diameter;
        // The comparison below is exact, so the dialog has to arrive at the same float as this
        // division. Multiplying by 0.1f instead can differ in the last bit.
        const float expected = static_cast<float>(c.moved) / 10.0f;
        const bool changes = expected != c.diameter;
        EXPECT_EQ(light.sun.diameterDegrees, changes ? expected : c.diameter) << c.diameter;
        // find gives 0 when the new text begins with the message and npos when there is none, so
        // the test against 0 matches changes either way. The number in the message is not
        // compared.
        EXPECT_EQ(LogSince(logged).find("Sun diameter = ") == 0, changes) << c.diameter;
        EXPECT_EQ(lightmapDirty[0], changes ? 1u : 0u) << c.diameter;
        // Cleared so that the last check of the pass sees only marks made by the range, radius and
        // falloff messages that follow.
        lightmapDirty[0] = 0;
        // A sun's range, radius and falloff stay as they are.
        const float range = light.range, radius = light.radius;
        const uint32_t falloff = light.falloff;
        EXPECT_EQ(Scroll(platform::SB_PAGERIGHT, 0, kRangeScrollBar), 1);
        EXPECT_EQ(Scroll(platform::SB_PAGERIGHT, 0, kRadiusScrollBar), 1);
        // Picks a falloff that the light does not have. Clicking the current one would leave the
        // value the same even if the click took effect.
        Click(falloff == FalloffLinear ? kNoFalloffRadio : kLinearFalloffRadio);
        EXPECT_EQ(light.range, range);
        EXPECT_EQ(light.radius, radius);
        EXPECT_EQ(light.falloff, falloff);
        EXPECT_EQ(lightmapDirty[0], 0u) << c.diameter;
        Click(platform::IDOK);
        EXPECT_EQ(dialog_.results, std::vector<int64_t>{0}) << "the range never changed";
        light.sun = SunDisc{};
    }
}

// Ids and sizes are written out as numbers in this test and not taken from the named constants, so
// renumbering a control in the resource fails here.
TEST(LightDialogResource, CaptionNoCloseBoxAndControlsInTheirPlaces) {
    const platform::DialogTemplate& dialog = LightDialogTemplate();
    EXPECT_EQ(kLightDialogId, 116u);
    EXPECT_STREQ(dialog.caption, "Lumaren");
    EXPECT_STREQ(dialog.fontName, "MS Sans Serif");
    EXPECT_EQ(dialog.fontPointSize, 8);
    EXPECT_EQ(dialog.width, 228);
    EXPECT_EQ(dialog.height, 209);
    // Without a system menu there is no close box, which fits a procedure that leaves IDCANCEL
    // unhandled and ends on OK.
    EXPECT_FALSE(dialog.systemMenu);
    using platform::ControlKind;
    struct Expected {
        ControlKind kind;
        uint32_t id;
        int x, y, width, height;
        std::string text;
    };
    // Rows follow the template's order. In a Win32 dialog that is also the order in which Tab
    // reaches the controls, so moving a row changes more than the list.
    const Expected expected[] = {
        {ControlKind::GroupBox, platform::IDC_STATIC, 7, 7, 214, 164,
         "Attributes for selected light"},
        {ControlKind::PushButton, 1011, 29, 26, 162, 14, "Pick Color"},
        {ControlKind::StaticText, platform::IDC_STATIC, 19, 54, 36, 8, "Light range"},
        {ControlKind::HorizontalScrollBar, 1013, 73, 53, 122, 11, ""},
        {ControlKind::StaticText, platform::IDC_STATIC, 19, 70, 40, 8, "Light radius"},
        {ControlKind::HorizontalScrollBar, 1014, 73, 69, 122, 11, ""},
        {ControlKind::AutoRadioButtonTextLeft, 1018, 100, 95, 44, 10, "No falloff"},
        {ControlKind::AutoRadioButtonTextLeft, 1019, 90, 108, 54, 10, "Linear falloff"},
        {ControlKind::AutoRadioButtonTextLeft, 1020, 82, 121, 61, 10, "Qadratic falloff"},
        {ControlKind::AutoCheckBoxTextLeft, 1021, 83, 147, 60, 10, "Cast shadows"},
        {ControlKind::StaticText, platform::IDC_STATIC, 152, 95, 60, 8, "Spot inner angle"},
        {ControlKind::HorizontalScrollBar, 1022, 152, 105, 60, 11, ""},
        {ControlKind::StaticText, platform::IDC_STATIC, 152, 121, 60, 8, "Spot outer angle"},
        {ControlKind::HorizontalScrollBar, 1023, 152, 131, 60, 11, ""},
        {ControlKind::StaticText, platform::IDC_STATIC, 152, 145, 60, 8, "Sun diameter"},
        {ControlKind::HorizontalScrollBar, 1024, 152, 155, 60, 11, ""},
        {ControlKind::DefaultPushButton, 1, 87, 188, 50, 14, "OK"},
    };
    // ASSERT, so that a wrong count stops the test before the loop can index past the end of the
    // controls.
    ASSERT_EQ(dialog.controls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const platform::DialogControl& control = dialog.controls[i];
        const Expected& e = expected[i];
        EXPECT_EQ(control.kind, e.kind) << i;
        EXPECT_EQ(control.id, e.id) << i;
        EXPECT_EQ(control.x, e.x) << i;
        EXPECT_EQ(control.y, e.y) << i;
        EXPECT_EQ(control.width, e.width) << i;
        EXPECT_EQ(control.height, e.height) << i;
        EXPECT_EQ(control.text, e.text) << i;
    }
}

}  // namespace
