// The editor on Qt's offscreen platform, run in this process on a generated level and driven
// by key, mouse and menu events.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>

#include "base/key_state.h"
#include "base/log.h"
#include "editor_steps.h"
#include "graphics/device_context.h"
#include "interchange/gltf_export.h"
#include "platform/keyboard.h"
#include "platform/message_box.h"
#include "platform/qt/qt_message_box.h"
#include "render/camera.h"
#include "scripted_input.h"
#include "shell/export_command.h"
#include "shell/main_loop.h"
#include "shell/window_proc.h"
#include "support/editor_run.h"
#include "support/test_dir.h"
#include "support/text_patterns.h"

namespace {

namespace fs = std::filesystem;

// The whole log of a run that starts, draws a few frames and ends with Escape; <n> stands for
// the memory figures of this machine.
constexpr char kWholeRunLog[] =
    "Log file\n"
    "\n"
    "Startup\n"
    "\n"
    "Building context\n"
    "\n"
    "DX version checking\n"
    "DirectX 0x700 is installed - OK\n"
    "\n"
    "Finding device\n"
    "\n"
    "Driver - screen1: Primary screen\n"
    "Found mode: 800 x 800 x 16\n"
    "Device - Software rasterizer: RGB 565 rasterizer with 16 and 24-bit depth\n"
    "Device can render 16 bits - OK\n"
    "16-bit Z buffer - OK\n"
    "\n"
    "Using driver: Primary screen\n"
    "Using device: Software rasterizer\n"
    "Display mode: 800 x 800 x 16\n"
    "\n"
    "DDInit\n"
    "Vid memory status at start\n"
    "Local video mem: tot = <n> KB, avail = <n> KB\n"
    "Non local video mem: tot = 0 KB, avail = 0 KB\n"
    "Local tx mem: tot = <n> KB, avail = <n> KB\n"
    "Non local tx mem: tot = 0 KB, avail = 0 KB\n"
    "\n"
    "\n"
    "D3DInit\n"
    "\n"
    "DIInit\n"
    "\n"
    "Loading start.bm\n"
    "Reading start.bm\n"
    "\n"
    "Loading loading.bm\n"
    "Reading loading.bm\n"
    "\n"
    "NavigateInit\n"
    "\n"
    "GameLoopInit\n"
    "Vid memory status at init end\n"
    "Local video mem: tot = <n> KB, avail = <n> KB\n"
    "Non local video mem: tot = 0 KB, avail = 0 KB\n"
    "Local tx mem: tot = <n> KB, avail = <n> KB\n"
    "Non local tx mem: tot = 0 KB, avail = 0 KB\n"
    "\n"
    "\n"
    "LevelInit\n"
    "Loading demo.kq\n"
    "Reading file demo.kq\n"
    "3 textures\n"
    "Tx 0: base.bmp\n"
    "Tx 1: wall_lm.bmp\n"
    "Tx 2: panel_lm.bmp\n"
    "Obj type 0: 0 objects\n"
    "Obj type 1: 2 objects\n"
    "Obj type 2: 0 objects\n"
    "Obj type 3: 0 objects\n"
    "Obj type 4: 0 objects\n"
    "Reading KQ object quad\n"
    "\n"
    "Reading KQ object quad\n"
    "\n"
    "Creating regular texture from base.bmp\n"
    "1 mip levels\n"
    "Loading base.bmp\n"
    "Reading base.bmp\n"
    "\n"
    "Creating regular texture from wall_lm.bmp\n"
    "1 mip levels\n"
    "Loading wall_lm.bmp\n"
    "Reading wall_lm.bmp\n"
    "\n"
    "Creating regular texture from panel_lm.bmp\n"
    "1 mip levels\n"
    "Loading panel_lm.bmp\n"
    "Reading panel_lm.bmp\n"
    "\n"
    "Loading klogo.bm\n"
    "Reading klogo.bm\n"
    "\n"
    "Build LM info\n"
    "\n"
    "Lightmap 0: wall_lm.bmp\n"
    "Dim = 16 x 16\n"
    "Lightmap 1: panel_lm.bmp\n"
    "Dim = 16 x 16\n"
    "Totally 2 lightmaps\n"
    "\n"
    "\n"
    "LightsInit\n"
    "\n"
    "Loading demo.lit\n"
    "Reading 2 lights from <demo.lit>\n"
    "\n"
    "BuildLightTargets\n"
    "chk1\n"
    "wall_lm.bmp affected\n"
    "chk1\n"
    "panel_lm.bmp affected\n"
    "BuildLightTargets\n"
    "chk1\n"
    "wall_lm.bmp affected\n"
    "chk1\n"
    "panel_lm.bmp affected\n"
    "Dynamic light: numLM = 2, numObj = 2\n"
    "Building from wall_lm.bmp\n"
    "BuildSurfFromSurf\n"
    "\n"
    "Creating dlm of size 16 x 16\n"
    "fini\n"
    "\n"
    "Building from panel_lm.bmp\n"
    "BuildSurfFromSurf\n"
    "\n"
    "Creating dlm of size 16 x 16\n"
    "fini\n"
    "\n"
    "Out of lightsinit\n"
    "0 cache hits, 0 cache misses\n"
    "Shutdown\n"
    "\n"
    "LightsCleanup\n"
    "\n"
    "Writing 2 lights to <demo.lit>\n"
    "\n"
    "LevelCleanup\n"
    "\n"
    "GameLoopCleanup\n"
    "\n"
    "NavigateCleanup\n"
    "\n"
    "DICleanup\n"
    "\n"
    "D3DCleanup\n"
    "\n"
    "DDCleanup\n"
    "\n";

// The log matches the expected text, where every <n> may be any number.
::testing::AssertionResult LogMatches(const std::string& log, const std::string& expected) {
    // Turns the expected text into one regular expression: the literal pieces are escaped and each
    // <n> becomes a run of digits. "tot = <n> KB" thus becomes "tot = [0-9]+ KB", which accepts
    // "tot = 8192 KB" but not an empty figure.
    std::string pattern;
    for (size_t at = 0; at < expected.size();) {
        const size_t number = expected.find("<n>", at);
        // Without a further <n>, number is npos and the count is huge; substr cuts it at the end
        // of the string, so this takes all the remaining text.
        const std::string text = expected.substr(at, number - at);
        // Puts a backslash before each character with a meaning in patterns, so that the dot in
        // "demo.kq" matches only a dot and the brackets and plus signs of other texts stay
        // literal.
        pattern += ReplaceMatches(text, R"([.^$|()\[\]{}*+?\\])", R"(\$&)");
        if (number == std::string::npos) break;
        pattern += "[0-9]+";
        // Skips the three characters of "<n>". If the text ends there, the loop condition stops
        // the loop with nothing left to add.
        at = number + 3;
    }
    // The whole log has to match, so an extra line at the start or the end fails just as a missing
    // one does.
    if (MatchesWhole(log, pattern)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the log was\n" << log;
}

// The folder member is constructed before SetUp and destroyed after the test body, so each run has
// a freshly written demo level and leaves its log and lights there.
class EditorE2eTest : public ::testing::Test {
protected:
    void SetUp() override { WriteSmallDemo(); }
    ScopedTestDir dir_;
};

TEST_F(EditorE2eTest, SpaceAFewFramesAndEscapeGiveTheWholeLogAndWriteTheLights) {
    // Moves the file's time back an hour. A write during the short run then shows as a clearly
    // newer time, even where file times are coarse.
    const fs::file_time_type old = fs::last_write_time("data/demo.lit") - std::chrono::hours(1);
    fs::last_write_time("data/demo.lit", old);
    ScriptedInput input;
    PressSpace(input);
    input.WaitFrames(5);
    PressEscape(input);
    EXPECT_EQ(RunEditor(), 0);
    // An exit code of 0 alone would not show that every scripted step had its turn.
    EXPECT_TRUE(input.done());
    EXPECT_TRUE(LogMatches(ReadLog(), kWholeRunLog));
    EXPECT_GT(fs::last_write_time("data/demo.lit"), old) << "the lights were written back";
}

// Presses A and keypad 8, then releases the keypad key under another Qt key name. Only the evdev
// code is the same in both events, so a table kept by Qt key would leave the 8 held for good.
TEST_F(EditorE2eTest, HeldKeysAreKeptByScanCodeWhateverNumLockSays) {
    ScriptedInput input;
    PressSpace(input);
    input.WaitFrames(2);
    input.Do([] {
        PressKey(Qt::Key_A, kEvdevA, "a");
        PressKey(Qt::Key_8, kEvdevKeypad8, "8", Qt::KeypadModifier);
        // Auto-repeat changes nothing that is held.
        PressKey(Qt::Key_A, kEvdevA, "a", Qt::NoModifier, true);
    });
    input.WaitFrames(3);
    // Starts at the failing value, as heldAfter does below, so a step that never runs cannot pass
    // the test.
    bool heldDuring = false;
    float zDuring = 0;
    input.Do([&] {
        heldDuring = KeyHeld(platform::kScanA) && KeyHeld(platform::kScanNumpad8);
        // Read while both keys are still down; the releases follow in the same step, so no frame
        // comes between them.
        zDuring = camera.position[2];
        ReleaseKey(Qt::Key_A, kEvdevA);
        // NumLock went off in between: the release names another key, the same place.
        ReleaseKey(Qt::Key_Up, kEvdevKeypad8, Qt::KeypadModifier);
    });
    input.WaitFrames(3);
    bool heldAfter = true;
    float zAfter = 0, zLater = 0;
    input.Do([&] {
        // Joined with "or", so that either key left behind fails the check.
        heldAfter = KeyHeld(platform::kScanA) || KeyHeld(platform::kScanNumpad8);
        zAfter = camera.position[2];
    });
    input.WaitFrames(2);
    // A second reading two frames after the first: the two are equal only if nothing moves the
    // camera any more.
    input.Do([&] { zLater = camera.position[2]; });
    PressEscape(input);
    EXPECT_EQ(RunEditor(), 0);
    EXPECT_TRUE(heldDuring);
    EXPECT_GT(zDuring, 0.0f);
    EXPECT_FALSE(heldAfter);
    EXPECT_EQ(zLater, zAfter);
}

TEST_F(EditorE2eTest, TheBuildStaticMenuItemBuildsLikeK) {
    ScriptedInput input;
    PressSpace(input);
    input.WaitFrames(2);
    // Goes through the menu and not the keyboard, so the log line below can only come from the
    // menu item.
    input.Do([] { TriggerMenuItem("Build", "Build Static"); });
    input.WaitFrames(2);
    PressEscape(input);
    EXPECT_EQ(RunEditor(), 0);
    const std::string log = ReadLog();
    EXPECT_NE(log.find("Calculate LM"), std::string::npos) << log;
}

TEST_F(EditorE2eTest, ExportGltfWritesTheFileChosenInQtsOwnChooser) {
    // Replaces the process-wide message box with the real Qt one, so that the export's closing
    // message opens a window the script can read and click. The box is a local, so it has to be
    // taken out again before the test returns.
    platform::QtMessageBox box;
    platform::SetMessageBox(&box);
    // The export command calls whatever exporter is registered, so the test installs the glTF one
    // itself.
    SetLevelExporter(interchange::ExportLevelGltfFile);
    const std::string levelBefore = ReadFileBytes("data/demo.kq");
    // An absolute path, which names the same file whatever folder the chooser opens in, and which
    // the closing message repeats word for word.
    const std::string output = (fs::current_path() / "exported.glb").string();
    ScriptedInput input;
    PressSpace(input);
    input.WaitFrames(2);
    input.Do([] { TriggerMenuItem("Build", "Export glTF..."); });
    bool qtOwn = false;
    // The step is tried again until it returns true. It gives false while the chooser is not yet
    // the active modal window, and does its work once, on the try that finds it.
    input.Then([&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!chooser) return false;
        qtOwn = chooser->testOption(QFileDialog::DontUseNativeDialog);
        chooser->selectFile(QString::fromStdString(output));
        // accept is virtual, so the call through the base class still runs the file dialog's own
        // version.
        static_cast<QDialog*>(chooser)->accept();  // QFileDialog hides its own accept
        return true;
    });
    QString told;
    // Accepting the chooser lets the export run, and its message box comes up after that. The text
    // is copied before the click, since the box may be gone afterwards.
    input.Then([&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown) return false;
        told = shown->text();
        shown->button(QMessageBox::Ok)->click();
        return true;
    });
    PressEscape(input);
    EXPECT_EQ(RunEditor(), 0);
    // Both settings are global. Clearing them keeps later tests from exporting, or from showing
    // messages through a box that no longer exists.
    SetLevelExporter(nullptr);
    platform::SetMessageBox(nullptr);
    EXPECT_TRUE(qtOwn);
    EXPECT_EQ(told.toStdString(), "Exported the level as last built to " + output + ".");
    // A binary glTF file begins with these four ASCII characters.
    EXPECT_EQ(ReadFileBytes(output).substr(0, 4), "glTF");
    EXPECT_EQ(ReadFileBytes("data/demo.kq"), levelBefore) << "the level's own file is untouched";
}

// The first drag runs from the lower right to the upper left, (300,400) to (10,20), and has to
// come out ordered as 10, 20, 300, 400. The second starts at (50,60) and is released at x = -30,
// outside the client area.
TEST_F(EditorE2eTest, DragsAreOrderedAndAReleaseOutsideGoesUnseen) {
    ScriptedInput input;
    PressSpace(input);
    input.WaitFrames(1);
    input.Do([] { Drag(QPoint(300, 400), QPoint(10, 20)); });
    input.WaitFrames(1);
    platform::Rect first{}, second{};
    input.Do([&] {
        // Copied before the second drag, which writes to the same global rectangle.
        first = dragRect;
        Drag(QPoint(50, 60), QPoint(-30, 70));
    });
    input.WaitFrames(1);
    input.Do([&] { second = dragRect; });
    PressEscape(input);
    EXPECT_EQ(RunEditor(), 0);
    EXPECT_EQ(first, (platform::Rect{10, 20, 300, 400}));
    // Left and top come from the second press; right and bottom are still the 300 and 400 of the
    // first drag.
    EXPECT_EQ(second, (platform::Rect{50, 60, 300, 400}))
        << "the press stored its corner; the release outside the client area was not seen";
}

TEST_F(EditorE2eTest, ResizingTheWindowRebuildsAtTheClientSize) {
    ScriptedInput input;
    PressSpace(input);
    input.WaitFrames(2);
    // The menu bar takes its height from the window, so it is added to leave a client area of
    // exactly 640 x 400.
    input.Do([] { EditorWindow()->resize(640, 400 + EditorWindow()->menuBar()->height()); });
    // The size is told once it has settled.
    input.Then([] { return deviceContext.ready && deviceContext.width == 640; });
    input.WaitFrames(1);
    uint32_t width = 0, height = 0;
    QSize client;
    // Taken inside the run: by the time RunEditor returns, the shutdown has already been through
    // the device cleanup.
    input.Do([&] {
        width = deviceContext.backBuffer->width();
        height = deviceContext.backBuffer->height();
        client = ClientArea()->size();
    });
    PressEscape(input);
    EXPECT_EQ(RunEditor(), 0);
    EXPECT_EQ(client, QSize(640, 400));
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 400u);
}

// A goes down before the dialog opens and is released only after it closes. Any frame in between
// would move the camera and change the frame time, and both are compared.
TEST_F(EditorE2eTest, NoFrameRunsWhileTheHelpDialogIsOpenAndOnlyOkClosesIt) {
    ScriptedInput input;
    PressSpace(input);
    input.WaitFrames(2);
    input.Do([] { PressKey(Qt::Key_A, kEvdevA, "a"); });
    input.WaitFrames(1);
    input.Do([] { PressKey(Qt::Key_F1, kEvdevF1); });
    QDialog* help = nullptr;
    input.Then([&] {
        help = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return help != nullptr;
    });
    QString title;
    QStringList texts;
    float zOpened = 0, zLater = 0;
    uint32_t frameOpened = 0, frameLater = 0;
    input.Do([&] {
        title = help->windowTitle();
        for (QLabel* label : help->findChildren<QLabel*>()) texts << label->text();
        // The starting values are noted before Escape and the close request are sent, so an effect
        // of either falls within the measured span.
        zOpened = camera.position[2];
        frameOpened = lastFrameTime;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(help, &escape);
        help->close();
    });
    // Waits by the clock, since no frames run while the dialog is open and a wait for frames would
    // not end.
    input.WaitMs(150);
    bool stillOpen = false;
    input.Do([&] {
        stillOpen = help->isVisible();
        zLater = camera.position[2];
        frameLater = lastFrameTime;
        // The dialog's button is the one way out that is expected to work; until it is clicked,
        // the modal loop holds the editor back.
        help->findChild<QPushButton*>()->click();
    });
    // Frames count again from here, so this wait also shows that the main loop has resumed.
    input.WaitFrames(1);
    bool closed = false;
    input.Do([&] {
        closed = QApplication::activeModalWidget() == nullptr;
        ReleaseKey(Qt::Key_A, kEvdevA);
    });
    PressEscape(input);
    EXPECT_EQ(RunEditor(), 0);
    EXPECT_EQ(title, "Help");
    // Stops the test before texts[0] is read from a list that might be empty.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], "A - move forward\nZ - move backwards\nArrow keys - rotate");
    EXPECT_TRUE(stillOpen) << "Escape and the close box leave it open";
    // Equal frame times mean that no frame was drawn in those 150 ms; the unchanged z position
    // confirms it from the camera's side.
    EXPECT_EQ(frameLater, frameOpened);
    EXPECT_EQ(zLater, zOpened) << "A was held, but no frame moved the camera";
    EXPECT_TRUE(closed);
}

TEST_F(EditorE2eTest, TheCloseBoxEndsTheRunThroughTheShutdown) {
    ScriptedInput input;
    PressSpace(input);
    input.WaitFrames(2);
    // No Escape is queued here: closing the window has to end the run by itself.
    input.Do([] { EditorWindow()->close(); });
    EXPECT_EQ(RunEditor(), 0);
    const std::string log = ReadLog();
    // One unbroken piece of the log, so it checks the order as well: the lights are written during
    // the cleanup that follows the shutdown line.
    EXPECT_NE(log.find("Shutdown\n\nLightsCleanup\n\nWriting 2 lights"), std::string::npos) << log;
}

TEST(QtMessageBox, ShowsTheCaptionTheTextAndOk) {
    platform::QtMessageBox box;
    platform::SetMessageBox(&box);
    ScriptedInput input;
    QString caption, text;
    int buttons = 0;
    // Queued before ShowMessage, which does not return until the box is closed. The step runs from
    // the box's own event loop and its click is what lets the test go on.
    input.Then([&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown) return false;
        caption = shown->windowTitle();
        text = shown->text();
        buttons = static_cast<int>(shown->buttons().size());
        shown->button(QMessageBox::Ok)->click();
        return true;
    });
    StartTestLog();
    ShowMessage("No light selected");
    StopTestLog();
    // Takes the local box out of the global setting before it is destroyed at the end of the test.
    platform::SetMessageBox(nullptr);
    EXPECT_EQ(caption, "Vantrel");
    EXPECT_EQ(text, "No light selected");
    EXPECT_EQ(buttons, 1);
}

}  // namespace
