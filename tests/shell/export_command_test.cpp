// The editor's "Export glTF..." command: the file chooser, the exporter it was handed and the
// message that tells the user how it went.
#include "shell/export_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/level_paths.h"
#include "platform/message_box.h"
#include "resources/menu_resource.h"
#include "shell/menu_commands.h"
#include "shell/window_proc.h"
#include "support/built_context.h"

namespace {

// One call as the exporter received it, kept so a test can check the paths after the command has
// returned.
struct ExportCall {
    std::string levelFile;
    std::string outFile;
};

// The exporter and the headless message box are reached through free functions and outlive a
// single test, so the fixture puts both back around each one. No exporter is installed by default:
// a test that needs one calls UseExporter first.
class ExportCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context_.built());
        SetLevelPaths();
        platform::HeadlessBox().Clear();
    }
    void TearDown() override {
        // The installed lambda holds a pointer to this fixture, so it has to go before the fixture
        // is destroyed. Left in place, a later export would write into a dead calls_.
        SetLevelExporter(nullptr);
        platform::HeadlessBox().Clear();
    }

    // An exporter that records its calls and answers with `error` (empty: success).
    void UseExporter(const std::string& error) {
        // Both results come from `error`: "" returns true, while any other text returns false with
        // that text as the reason. It is captured by value because the exporter runs after
        // UseExporter has returned, when the caller's temporary string is gone.
        SetLevelExporter([this, error](const std::string& level, const std::string& out,
                                       std::string& reason) {
            calls_.push_back({level, out});
            reason = error;
            return error.empty();
        });
    }
    // Checks the caption of each message on the way, so comparing the returned texts also covers
    // the captions. A wrong caption fails the test but does not cut the list short.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& shown : platform::HeadlessBox().shown()) {
            EXPECT_EQ(shown.caption, "Export glTF");
            texts.push_back(shown.text);
        }
        return texts;
    }

    BuiltContext context_{800, 600, WindowProc};
    std::vector<ExportCall> calls_;
};

TEST_F(ExportCommandTest, ExportsTheLevelFileWhereTheUserChose) {
    UseExporter("");
    // The answer is queued before the command because the chooser and the exporter both run inside
    // OnCommand.
    context_.system().state.fileAnswers.push_back(std::string("out/level.glb"));
    OnCommand(IDM_EXPORT_GLTF);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].levelFile, "data/demo.kq");
    EXPECT_EQ(calls_[0].outFile, "out/level.glb");
    const auto& suggested = context_.system().state.fileSuggestions;
    ASSERT_EQ(suggested.size(), 1u);
    // The level is data/demo.kq, but the suggestion drops the "data" folder and swaps .kq for
    // .glb.
    EXPECT_EQ(suggested[0], (std::filesystem::current_path() / "demo.glb").string())
        << "the level's name in the working folder";
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"Exported the level as last built to out/level.glb."});
}

TEST_F(ExportCommandTest, ANameWithoutAnExtensionGetsTheBinaryForm) {
    UseExporter("");
    // The answers are used in order: "out/level" gains .glb, while "out/level.gltf" already has an
    // extension and keeps it.
    context_.system().state.fileAnswers.push_back(std::string("out/level"));
    context_.system().state.fileAnswers.push_back(std::string("out/level.gltf"));
    OnCommand(IDM_EXPORT_GLTF);
    OnCommand(IDM_EXPORT_GLTF);
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[0].outFile, "out/level.glb");
    EXPECT_EQ(calls_[1].outFile, "out/level.gltf");
}

TEST_F(ExportCommandTest, CancellingTheChooserExportsNothingAndSaysNothing) {
    // With a working exporter in place, an empty calls_ can only come from the cancelled chooser.
    UseExporter("");
    context_.system().state.fileAnswers.push_back(std::nullopt);
    OnCommand(IDM_EXPORT_GLTF);
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ExportCommandTest, AFailureIsShownWithItsReason) {
    UseExporter("cannot write out/level.glb: No such file or directory");
    context_.system().state.fileAnswers.push_back(std::string("out/level.glb"));
    OnCommand(IDM_EXPORT_GLTF);
    // The single call shows that the message carries the exporter's own reason, not a refusal made
    // before it ran.
    EXPECT_EQ(calls_.size(), 1u);
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "The level could not be exported: cannot write out/level.glb: No "
                              "such file or directory"});
}

TEST_F(ExportCommandTest, WithoutAnExporterTheUserIsToldAndNoChooserOpens) {
    OnCommand(IDM_EXPORT_GLTF);
    // Each opened chooser records a suggestion, so an empty list shows that the missing exporter
    // is noticed before the user is asked for a name.
    EXPECT_TRUE(context_.system().state.fileSuggestions.empty());
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"This build of the editor cannot write glTF files."});
}

}  // namespace
