// The bake settings dialog: its bars over the quality options, and its run on the level's
// bake settings file.

#include "editing/bake_settings_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "base/level_paths.h"
#include "platform/color_choice.h"
#include "platform/window_messages.h"
#include "resources/bake_settings_dialog_resource.h"
#include "support/built_context.h"
#include "support/recording_dialog.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

// The bars in the order in which the dialog enables them and its template lists them; the tests
// below compare whole lists against this order. Entry i here pairs with entry i of kValues, so a
// new option goes at the same place in both arrays, and in the range table and the lists of
// expected positions and values too.
constexpr uint32_t kBars[] = {kBouncesBar,      kBounceScaleBar, kBounceRaysBar,
                              kShadowSamplesBar, kAoDistanceBar,  kAoRaysBar,
                              kTexelSamplesBar,  kTwoSidedShadowsBar};
// The text controls beside the bars. They are checked apart from the thumbs because the two can
// differ: a bounce scale of 0.33 reads "0.33" while its thumb stands at 7, the nearest step.
constexpr uint32_t kValues[] = {kBouncesValue,      kBounceScaleValue, kBounceRaysValue,
                                kShadowSamplesValue, kAoDistanceValue,  kAoRaysValue,
                                kTexelSamplesValue,  kTwoSidedShadowsValue};

// Calls the dialog procedure directly with window messages. dialog_ takes the place of the window
// and records what the procedure does to it, while the options being edited live outside it,
// behind BakeSettingsBeingEdited(), so a test has two places to look for an effect.
class BakeSettingsDialogTest : public ::testing::Test {
protected:
    // If the context did not build, ASSERT leaves the set-up and GoogleTest skips the test body.
    // The directory is for the tests that write data/demo.bake; create_directory on one that
    // already exists returns false and is no error.
    void SetUp() override {
        ASSERT_TRUE(context_.built());
        SetLevelPaths();
        fs::create_directory("data");
    }
    // Starts a fresh editing session. The new recording keeps an earlier opening from satisfying a
    // check, and the options have to be in place before WM_INITDIALOG, because the procedure fills
    // the bars and texts from them. The return value is the procedure's own answer, 1 when it
    // handled the message.
    int64_t Open(const BakeQuality& quality) {
        dialog_ = RecordingDialog();
        BakeSettingsBeingEdited() = quality;
        return BakeSettingsDialog(dialog_, platform::WM_INITDIALOG, 0, 0);
    }
    int64_t Click(uint32_t id) { return BakeSettingsDialog(dialog_, platform::WM_COMMAND, id, 0); }
    // Packs wParam the way WM_HSCROLL does, with the scroll code in the low 16 bits and the thumb
    // position in the high 16, so thumbs up to 65535 fit. The bar's id goes where Win32 would pass
    // the control's window handle.
    int64_t Scroll(uint32_t bar, uint32_t code, uint32_t thumb = 0) {
        return BakeSettingsDialog(dialog_, platform::WM_HSCROLL, (thumb << 16) | code, bar);
    }
    // The result is in kBars order. at() needs an entry for each bar, so Open must have run first
    // and must have placed all the thumbs.
    std::vector<int32_t> Positions() const {
        std::vector<int32_t> positions;
        for (uint32_t bar : kBars) positions.push_back(dialog_.scrollPositions.at(bar));
        return positions;
    }
    std::vector<std::string> Values() const {
        std::vector<std::string> values;
        for (uint32_t value : kValues) values.push_back(dialog_.texts.at(value));
        return values;
    }

    BuiltContext context_;
    RecordingDialog dialog_;
};

TEST_F(BakeSettingsDialogTest, OpeningShowsEachOptionOnItsBarAndBesideIt) {
    BakeQuality quality;
    EXPECT_EQ(Open(quality), 1);
    EXPECT_EQ(dialog_.enabledScrollBars, std::vector<uint32_t>(std::begin(kBars), std::end(kBars)));
    // Lowest and highest thumb positions, in kBars order. These are positions and not option
    // values: the scale bar's 40 stands for 2, and the distance bar's 1900 for 100000.
    const std::pair<int32_t, int32_t> ranges[] = {{0, 8},    {0, 40},     {49, 1408}, {1, 256},
                                                  {0, 1900}, {25, 1408}, {1, 64},    {0, 1}};
    for (size_t i = 0; i < std::size(kBars); ++i) {
        EXPECT_EQ(dialog_.scrollRanges.at(kBars[i]), ranges[i]) << i;
    }
    // These are the defaults. A scale of 1 stands at 20 because one step of that bar is 0.05; the
    // other defaults equal their positions.
    EXPECT_EQ(Positions(), (std::vector<int32_t>{0, 20, 98, 1, 0, 100, 1, 0}));
    EXPECT_EQ(Values(), (std::vector<std::string>{"0", "1", "98", "1", "0", "100", "1", "0"}));

    // Values between the bars' steps show as they are, the thumb at the nearest step.
    quality.bounces = 3;
    // 0.33 / 0.05 is 6.6, so the thumb goes to 7, and the distance of 12.6 below goes to 13 on its
    // whole-unit steps. The texts must still give the exact values, since a rounded text would
    // hide what the file really holds.
    quality.bounceScale = 0.33f;
    quality.shadowSamples = 64;
    quality.aoDistance = 12.6f;
    quality.texelSamples = 4;
    quality.twoSidedShadows = 1;
    quality.bounceRays = 200;
    quality.aoRays = 25;
    Open(quality);
    EXPECT_EQ(Positions(), (std::vector<int32_t>{3, 7, 200, 64, 13, 25, 4, 1}));
    EXPECT_EQ(Values(),
              (std::vector<std::string>{"3", "0.33", "200", "64", "12.6", "25", "4", "1"}));
    EXPECT_FALSE(dialog_.ended());

    // Beyond the old ends; a long distance on the bar's coarser steps.
    quality.shadowSamples = 256;
    // 12345 falls between two of the coarse steps, so the thumb takes position 1023 while the text
    // keeps the number itself.
    quality.aoDistance = 12345;
    quality.texelSamples = 64;
    quality.bounceRays = 2000;  // past 1024 the rays' bars step by 8
    // 1024 + (4096 - 1024) / 8 = 1408, the far end of the bar. By the same sum 2000 rays stand at
    // 1024 + 976 / 8 = 1146.
    quality.aoRays = 4096;
    Open(quality);
    EXPECT_EQ(Positions(), (std::vector<int32_t>{3, 7, 1146, 256, 1023, 1408, 64, 1}));
    EXPECT_EQ(Values(),
              (std::vector<std::string>{"3", "0.33", "2000", "256", "12345", "4096", "64", "1"}));
}

TEST_F(BakeSettingsDialogTest, EachBarSetsItsOptionWithinItsEnds) {
    // One scroll message to a dialog just opened at the defaults, with the thumb position and the
    // text expected after it.
    struct Case {
        uint32_t bar;
        uint32_t code;
        uint32_t thumb;
        int32_t position;
        const char* shown;
    };
    // Line and page steps start from the default position. A page is 4 steps on the scale bar (20
    // to 16, shown as 0.8), 8 on shadow samples (1 to 9) and 49 on bounce rays (98 to 147). Thumbs
    // past an end are held to it: 500 bounces become 8, and 0 bounce rays become 49. On the coarse
    // part of a bar one step is worth more, so distance position 501 reads 510 and ray position
    // 1025 reads 1032.
    const Case cases[] = {
        {kBouncesBar, platform::SB_LINERIGHT, 0, 1, "1"},
        {kBouncesBar, platform::SB_PAGERIGHT, 0, 1, "1"},
        {kBouncesBar, platform::SB_THUMBPOSITION, 500, 8, "8"},
        {kBouncesBar, platform::SB_LINELEFT, 0, 0, "0"},
        {kBounceScaleBar, platform::SB_LINELEFT, 0, 19, "0.95"},
        {kBounceScaleBar, platform::SB_PAGELEFT, 0, 16, "0.8"},
        {kBounceScaleBar, platform::SB_THUMBPOSITION, 7, 7, "0.35"},
        {kBounceScaleBar, platform::SB_THUMBPOSITION, 65535, 40, "2"},
        {kShadowSamplesBar, platform::SB_PAGERIGHT, 0, 9, "9"},
        {kShadowSamplesBar, platform::SB_LINELEFT, 0, 1, "1"},
        {kAoDistanceBar, platform::SB_PAGERIGHT, 0, 10, "10"},
        {kAoDistanceBar, platform::SB_THUMBPOSITION, 320, 320, "320"},
        {kAoDistanceBar, platform::SB_THUMBPOSITION, 501, 501, "510"},
        {kAoDistanceBar, platform::SB_THUMBPOSITION, 1900, 1900, "100000"},
        {kShadowSamplesBar, platform::SB_THUMBPOSITION, 256, 256, "256"},
        {kTexelSamplesBar, platform::SB_PAGERIGHT, 0, 5, "5"},
        {kTexelSamplesBar, platform::SB_THUMBPOSITION, 99, 64, "64"},
        {kBounceRaysBar, platform::SB_PAGERIGHT, 0, 147, "147"},
        {kBounceRaysBar, platform::SB_THUMBPOSITION, 0, 49, "49"},
        {kAoRaysBar, platform::SB_LINELEFT, 0, 99, "99"},
        {kAoRaysBar, platform::SB_THUMBPOSITION, 1025, 1025, "1032"},
        {kAoRaysBar, platform::SB_THUMBPOSITION, 65535, 1408, "4096"},
        {kTwoSidedShadowsBar, platform::SB_LINERIGHT, 0, 1, "1"},
        {kTwoSidedShadowsBar, platform::SB_PAGERIGHT, 0, 1, "1"},
        {kTwoSidedShadowsBar, platform::SB_THUMBPOSITION, 7, 1, "1"},
        {kTwoSidedShadowsBar, platform::SB_LINELEFT, 0, 0, "0"},
        // Tracking and the end codes move nothing.
        {kAoDistanceBar, platform::SB_THUMBTRACK, 77, 0, "0"},
        {kAoDistanceBar, platform::SB_RIGHT, 0, 0, "0"},
    };
    for (const Case& c : cases) {
        // Reopened for each row, since otherwise a row would start where an earlier one left its
        // bar.
        Open(BakeQuality());
        EXPECT_EQ(Scroll(c.bar, c.code, c.thumb), 1) << c.bar << " code " << c.code;
        EXPECT_EQ(dialog_.scrollPositions.at(c.bar), c.position) << c.bar << " code " << c.code;
        // The bar's place in kBars picks its text control from kValues. A bar missing from kBars
        // would give an index one past the end of kValues, so a new row may use only bars listed
        // there.
        const size_t i = static_cast<size_t>(std::find(std::begin(kBars), std::end(kBars), c.bar) -
                                             std::begin(kBars));
        EXPECT_EQ(dialog_.texts.at(kValues[i]), c.shown) << c.bar << " code " << c.code;
    }
    // Several scrolls in one opening show that edits add up in the shared settings without
    // disturbing one another. Thumb 15 gives 15 * 0.05 = 0.75, a page takes shadow samples from 1
    // to 9, and a line takes texel samples from 1 to 2.
    Open(BakeQuality());
    Scroll(kBouncesBar, platform::SB_PAGERIGHT);
    Scroll(kBounceScaleBar, platform::SB_THUMBPOSITION, 15);
    Scroll(kShadowSamplesBar, platform::SB_PAGERIGHT);
    Scroll(kAoDistanceBar, platform::SB_THUMBPOSITION, 48);
    Scroll(kTexelSamplesBar, platform::SB_LINERIGHT);
    Scroll(kTwoSidedShadowsBar, platform::SB_LINERIGHT);
    const BakeQuality& edited = BakeSettingsBeingEdited();
    EXPECT_EQ(edited.bounces, 1u);
    EXPECT_EQ(edited.bounceScale, 0.75f);
    EXPECT_EQ(edited.shadowSamples, 9u);
    EXPECT_EQ(edited.aoDistance, 48.0f);
    EXPECT_EQ(edited.texelSamples, 2u);
    EXPECT_EQ(edited.twoSidedShadows, 1u);
    EXPECT_EQ(Scroll(1013, platform::SB_LINERIGHT), 0) << "another dialog's bar";
}

TEST_F(BakeSettingsDialogTest, EachSkyButtonPicksItsColourFromTheOneItHas) {
    FakeWindowState& window = context_.system().state;
    BakeQuality quality;
    // The text shows the stored numbers as they are, while the chooser must be given whole numbers
    // up to 255, here 40, 60 and 255.
    quality.skyZenith = {40, 60.4f, 300};  // red, green, blue; beyond the chooser's ends
    EXPECT_EQ(Open(quality), 1);
    EXPECT_EQ(dialog_.texts.at(kSkyZenithValue), "40,60.4,300");
    EXPECT_EQ(dialog_.texts.at(kSkyHorizonValue), "0,0,0");
    EXPECT_EQ(dialog_.scrollRanges.count(kSkyZenithButton), 0u) << "a button, not a bar";

    // Answers are used in order, and nullopt stands for a cancelled chooser, so the first click
    // below cancels and the second picks a colour.
    window.colorAnswers = {std::nullopt, platform::ColorRef(0x10, 0x20, 0x30)};
    EXPECT_EQ(Click(kSkyZenithButton), 1);
    ASSERT_EQ(window.colorRequests.size(), 1u);
    EXPECT_EQ(window.colorRequests[0].rgbResult, platform::ColorRef(40, 60, 255));
    // The stored colour must still be 40, 60.4, 300. Writing the chooser's starting colour back
    // after a cancel would turn it into 40, 60, 255.
    EXPECT_EQ(BakeSettingsBeingEdited().skyZenith, quality.skyZenith) << "a cancel keeps it";
    EXPECT_EQ(Click(kSkyHorizonButton), 1);
    ASSERT_EQ(window.colorRequests.size(), 2u);
    EXPECT_EQ(window.colorRequests[1].rgbResult, platform::ColorRef(0, 0, 0));
    EXPECT_EQ(BakeSettingsBeingEdited().skyHorizon, (std::array<float, 3>{16, 32, 48}));
    EXPECT_EQ(dialog_.texts.at(kSkyHorizonValue), "16,32,48");
    EXPECT_EQ(BakeSettingsBeingEdited().skyZenith, quality.skyZenith);
    EXPECT_EQ(Scroll(kSkyZenithButton, platform::SB_LINERIGHT), 0) << "no bar to scroll";

    // OK writes the sky, which a level without one never names.
    WriteFileBytes("data/demo.bake", "bounces=2\n");
    // The file names only bounces, so the other four options without a sky are written at their
    // defaults. The horizon is still black and gets no line of its own.
    window.colorAnswers = {platform::ColorRef(200, 220, 255)};
    window.dialogInputs = {FakeWindowState::Button(kSkyZenithButton),
                           FakeWindowState::Button(platform::IDOK)};
    EXPECT_EQ(RunBakeSettingsDialog(), 1);
    EXPECT_EQ(ReadFileBytes("data/demo.bake"),
              "bounces=2\nbounce_scale=1\nshadow_samples=1\nao_distance=0\ntexel_samples=1\n"
              "sky_zenith=200,220,255\n");
}

// Two numbers are in play: the procedure's return says whether it handled the message, and the
// recorded result is what the dialog ended with. A click on Cancel is handled, so it returns 1,
// yet it ends the dialog with 0.
TEST_F(BakeSettingsDialogTest, OkEndsWithOneCancelWithZeroAndOtherButtonsDoNothing) {
    Open(BakeQuality());
    EXPECT_EQ(Click(1011), 0);
    EXPECT_FALSE(dialog_.ended());
    EXPECT_EQ(Click(platform::IDCANCEL), 1);
    EXPECT_EQ(dialog_.results, std::vector<int64_t>{0});
    Open(BakeQuality());
    EXPECT_EQ(Click(platform::IDOK), 1);
    EXPECT_EQ(dialog_.results, std::vector<int64_t>{1});
}

// Each run starts from what data/demo.bake holds at that moment, so the steps build on the file
// that the last OK wrote and cannot be reordered freely.
TEST_F(BakeSettingsDialogTest, OkWritesTheLevelsFileAndCancelLeavesIt) {
    FakeWindowState& window = context_.system().state;
    WriteFileBytes("data/demo.bake", "bounces=2\nao_distance=5\n");
    window.dialogInputs = {FakeWindowState::Scroll(kBouncesBar, platform::SB_LINERIGHT),
                           FakeWindowState::Button(platform::IDCANCEL)};
    EXPECT_EQ(RunBakeSettingsDialog(), 0);
    EXPECT_EQ(window.dialogs, std::vector<std::string>{"Bake Settings"});
    EXPECT_EQ(ReadFileBytes("data/demo.bake"), "bounces=2\nao_distance=5\n");

    // The same scroll ends at 3 and not 4, because the cancelled edit is dropped and this run
    // starts again from the file's 2. Shadow samples were not in the file, so they page from the
    // default 1 to 9.
    window.dialogInputs = {FakeWindowState::Scroll(kBouncesBar, platform::SB_LINERIGHT),
                           FakeWindowState::Scroll(kShadowSamplesBar, platform::SB_PAGERIGHT),
                           FakeWindowState::Button(platform::IDOK)};
    EXPECT_EQ(RunBakeSettingsDialog(), 1);
    EXPECT_EQ(ReadFileBytes("data/demo.bake"),
              "bounces=3\nbounce_scale=1\nshadow_samples=9\nao_distance=5\ntexel_samples=1\n");

    // Two-sided shadows is written only when on, and then read back on.
    window.dialogInputs = {FakeWindowState::Scroll(kTwoSidedShadowsBar, platform::SB_LINERIGHT),
                           FakeWindowState::Button(platform::IDOK)};
    EXPECT_EQ(RunBakeSettingsDialog(), 1);
    EXPECT_EQ(ReadFileBytes("data/demo.bake"),
              "bounces=3\nbounce_scale=1\nshadow_samples=9\nao_distance=5\ntexel_samples=1\n"
              "two_sided_shadows=1\n");
    // Back at 0, the option's line goes away instead of being written as a zero, so the file is
    // again what it was before the option was turned on.
    window.dialogInputs = {FakeWindowState::Scroll(kTwoSidedShadowsBar, platform::SB_LINELEFT),
                           FakeWindowState::Button(platform::IDOK)};
    EXPECT_EQ(RunBakeSettingsDialog(), 1);
    EXPECT_EQ(ReadFileBytes("data/demo.bake"),
              "bounces=3\nbounce_scale=1\nshadow_samples=9\nao_distance=5\ntexel_samples=1\n");

    // So are the ray counts, away from their defaults, each after the option it serves.
    window.dialogInputs = {FakeWindowState::Scroll(kBounceRaysBar, platform::SB_PAGERIGHT),
                           FakeWindowState::Scroll(kAoRaysBar, platform::SB_PAGELEFT),
                           FakeWindowState::Button(platform::IDOK)};
    // One page each way from the defaults: 98 + 49 = 147 and 100 - 25 = 75.
    EXPECT_EQ(RunBakeSettingsDialog(), 1);
    EXPECT_EQ(ReadFileBytes("data/demo.bake"),
              "bounces=3\nbounce_scale=1\nbounce_rays=147\nshadow_samples=9\nao_distance=5\n"
              "ao_rays=75\ntexel_samples=1\n");
    // The opposite pages bring the counts back to 98 and 100, and both lines drop out of the file.
    window.dialogInputs = {FakeWindowState::Scroll(kBounceRaysBar, platform::SB_PAGELEFT),
                           FakeWindowState::Scroll(kAoRaysBar, platform::SB_PAGERIGHT),
                           FakeWindowState::Button(platform::IDOK)};
    EXPECT_EQ(RunBakeSettingsDialog(), 1);
    EXPECT_EQ(ReadFileBytes("data/demo.bake"),
              "bounces=3\nbounce_scale=1\nshadow_samples=9\nao_distance=5\ntexel_samples=1\n");

    // A file that cannot be read opens at the defaults and is kept when OK replaces it.
    WriteFileBytes("data/demo.bake", "bounces=lots\n");
    // The log already holds text from the earlier runs; remembering its length limits the
    // comparison below to this run.
    const size_t logged = context_.Log().size();
    window.dialogInputs = {FakeWindowState::Button(platform::IDOK)};
    EXPECT_EQ(RunBakeSettingsDialog(), 1);
    // The order counts as well as the wording: the old file has to be set aside before the new
    // settings are written, or its text would be lost.
    EXPECT_EQ(context_.Log().substr(logged),
              "demo.bake: line 1: bounces must be a whole number from 0 to 8; the default bake "
              "settings are used instead\n"
              "Kept demo.bake that could not be read as demo.bake.bak\n"
              "Writing bake settings to <demo.bake>\n");
    EXPECT_EQ(ReadFileBytes("data/demo.bake.bak"), "bounces=lots\n");
    EXPECT_EQ(ReadFileBytes("data/demo.bake"),
              "bounces=0\nbounce_scale=1\nshadow_samples=1\nao_distance=0\ntexel_samples=1\n");
}

// Looks at the template's data alone, with no window and no messages, so it needs no fixture.
TEST(BakeSettingsDialogResource, CaptionCloseBoxAndARowPerOption) {
    const platform::DialogTemplate& dialog = BakeSettingsDialogTemplate();
    EXPECT_STREQ(dialog.caption, "Bake Settings");
    EXPECT_TRUE(dialog.systemMenu) << "the close box cancels";
    std::vector<std::string> labels;
    std::vector<uint32_t> bars, values, buttons;
    for (const platform::DialogControl& control : dialog.controls) {
        // Every control inside the dialog.
        EXPECT_LE(control.x + control.width, dialog.width) << control.id;
        EXPECT_LE(control.y + control.height, dialog.height) << control.id;
        // Sorts the ids by kind while keeping the template's order. Plain labels share the id
        // IDC_STATIC; a text that shows a value has an id of its own, without which the dialog
        // could not address it.
        switch (control.kind) {
            case platform::ControlKind::StaticText:
                if (control.id == platform::IDC_STATIC) {
                    labels.push_back(control.text);
                } else {
                    values.push_back(control.id);
                }
                break;
            case platform::ControlKind::HorizontalScrollBar:
                bars.push_back(control.id);
                break;
            case platform::ControlKind::PushButton:
            case platform::ControlKind::DefaultPushButton:
                buttons.push_back(control.id);
                break;
            default:
                break;
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Bounces", "Bounce scale", "Bounce rays",
                                                "Shadow samples", "AO distance", "AO rays",
                                                "Texel samples", "Two-sided shadows",
                                                "Sky zenith", "Sky horizon"}));
    EXPECT_EQ(bars, std::vector<uint32_t>(std::begin(kBars), std::end(kBars)));
    std::vector<uint32_t> allValues(std::begin(kValues), std::end(kValues));
    // The sky colours have a value text but no bar, so they are not in kValues and are added here,
    // after the others, where the template has them.
    allValues.insert(allValues.end(), {kSkyZenithValue, kSkyHorizonValue});
    EXPECT_EQ(values, allValues);
    EXPECT_EQ(buttons, (std::vector<uint32_t>{kSkyZenithButton, kSkyHorizonButton, platform::IDOK,
                                              platform::IDCANCEL}));
}

}  // namespace
