/*
 * Compares the main menu with a written-out table, then follows its commands to their effects.
 * Most commands stand for a key, which KeyOfCommand looks up and OnCommand passes on before it
 * returns. The bounce build, the bake settings and the export have no key: the first leaves a
 * request to be taken later, the second opens a dialog. pendingKey is global, so tests set it to a
 * known value before sending a command.
 */
#include "shell/menu_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "base/pending_key.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"
#include "resources/menu_resource.h"
#include "shell/bounce_build.h"
#include "shell/window_proc.h"
#include "support/built_context.h"

namespace {

// The identifiers are written as numbers, so renumbering a constant in the resource header makes
// this test fail.
TEST(MainMenu, HasCreateEditBuildAndHelpInThisOrder) {
    const platform::MenuResource& menu = MainMenu();
    ASSERT_EQ(menu.entries.size(), 4u);
    struct Expected {
        const char* title;
        std::vector<std::pair<std::string, uint32_t>> items;
    };
    const Expected expected[] = {
        {"Create", {{"Static Light", 40005}, {"Dynamic Light", 40006}, {"Spot Light", 40023},
                    {"Sun", 40024}}},
        {"Edit",
         {{"Light Properties", 40011},
          {"Delete Selected", 40012},
          {"Clear All", 40013},
          {"View Whole Level", 40022}}},
        {"Build",
         {{"Build All", 40014},
          {"Build Dynamic", 40015},
          {"Build Static", 40017},
          {"Build with Bounce Light", 40020},
          {"Bake Settings...", 40021},
          {"Export glTF...", 40019}}},
    };
    // Only the first three entries open a list; Help is checked separately because it carries an
    // identifier itself.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(menu.entries[i].title, expected[i].title);
        // Stops the test when the lengths differ, as the loop below would otherwise index past the
        // end of the shorter list.
        ASSERT_EQ(menu.entries[i].items.size(), expected[i].items.size());
        for (size_t j = 0; j < expected[i].items.size(); ++j) {
            EXPECT_EQ(menu.entries[i].items[j].text, expected[i].items[j].first);
            EXPECT_EQ(menu.entries[i].items[j].id, expected[i].items[j].second);
        }
    }
    EXPECT_STREQ(menu.entries[3].title, "Help");
    EXPECT_EQ(menu.entries[3].id, 40018u);
    EXPECT_TRUE(menu.entries[3].items.empty()) << "an item on the bar itself";
}

TEST(MenuCommands, EveryCommandSendsItsKeyAtOnce) {
    BuiltContext context(800, 600, WindowProc);
    ASSERT_TRUE(context.built());
    // Keys that only leave a command for the next frame.
    const std::pair<uint32_t, uint32_t> cases[] = {{40011, 'P'}, {40012, 'X'}, {40013, 'Y'},
                                                   {40014, 'Q'}, {40015, 'J'}, {40017, 'K'}};
    for (const auto& [command, key] : cases) {
        EXPECT_EQ(KeyOfCommand(command), key);
        // Cleared each time so that the key left by the previous command cannot pass for this one.
        pendingKey = 0;
        OnCommand(command);
        EXPECT_EQ(pendingKey, key) << "OnKeyDown ran before OnCommand returned";
    }
    // 40016 lies among the Build identifiers but belongs to no menu item. The 'D' set beforehand
    // must survive, which shows that an unknown command does not even reset the pending key.
    pendingKey = 'D';
    OnCommand(40016);
    EXPECT_EQ(pendingKey, uint32_t{'D'}) << "an unknown identifier is ignored";
    EXPECT_EQ(KeyOfCommand(40005), uint32_t{'1'});
    EXPECT_EQ(KeyOfCommand(40006), uint32_t{'2'});
    EXPECT_EQ(KeyOfCommand(40023), uint32_t{'3'});
    EXPECT_EQ(KeyOfCommand(40018), platform::VK_F1);
    // 0 is the answer for "no key", given both for unknown identifiers and for real commands that
    // work without one.
    for (uint32_t unknown : {0u, 40007u, 40016u, 119u, 1u}) EXPECT_EQ(KeyOfCommand(unknown), 0u);
    EXPECT_EQ(KeyOfCommand(40019), 0u) << "the export stands for no key";
}

TEST(MenuCommands, BounceBuildWaitsForTheFrameAndBakeSettingsOpensItsDialog) {
    BuiltContext context(800, 600, WindowProc);
    ASSERT_TRUE(context.built());
    EXPECT_EQ(KeyOfCommand(40020), 0u);
    EXPECT_EQ(KeyOfCommand(40021), 0u);
    // Makes sure no request is waiting beforehand, so the one taken below must come from the
    // command.
    EXPECT_FALSE(TakeBounceBuildRequest());
    pendingKey = 0;
    // Goes through WindowProc as a menu choice does, with the identifier in wParam, so the path
    // from message to command is covered too.
    WindowProc(context.window(), platform::WM_COMMAND, 40020, 0);
    EXPECT_EQ(pendingKey, 0u) << "no key stands for it";
    EXPECT_TRUE(TakeBounceBuildRequest());
    EXPECT_FALSE(TakeBounceBuildRequest()) << "taken once";

    FakeWindowState& window = context.system().state;
    // The dialog runs inside the WindowProc call below, so its Cancel press has to be queued
    // first. Cancelling ends it with result 0.
    window.dialogInputs = {FakeWindowState::Button(platform::IDCANCEL)};
    WindowProc(context.window(), platform::WM_COMMAND, 40021, 0);
    EXPECT_EQ(window.dialogs, std::vector<std::string>{"Bake Settings"});
    EXPECT_EQ(window.dialogResults, std::vector<int64_t>{0});
    // Opening the bake settings must not ask for a build as a side effect.
    EXPECT_FALSE(TakeBounceBuildRequest());
}

}  // namespace
