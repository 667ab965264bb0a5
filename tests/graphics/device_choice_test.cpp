/*
 * Checks how a display driver, its mode and its 3D device are chosen, once through ChooseDevice as
 * a whole and then through the enumeration callbacks one at a time, fed with made-up modes,
 * devices and z-buffer formats. Results are read from the globals deviceContext, drivers and
 * driverCount or from a local DriverInfo. The globals outlive a single test, so the fixture puts
 * them back before each one. The log text is part of the expected result: it shows which checks
 * ran and where a rejected candidate stopped.
 */
#include "graphics/device_choice.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/log.h"
#include "graphics/device_context.h"
#include "support/fake_window_system.h"
#include "support/test_dir.h"

namespace {

// Gives each test a fresh log, a fake window system and a context that points at both system_ and
// window_. The entry count is zeroed here but the drivers entries are not written, so a test must
// not read an entry before a callback has filled it.
class DeviceChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartTestLog();
        ResetDeviceContext();
        UseFakeScreens();
        window_ = system_.CreateMainWindow({"Lumaren", 800, 600, nullptr, nullptr});
        deviceContext.instance = &system_;
        deviceContext.window = window_.get();
        driverCount = 0;
    }
    // Runs before the fixture's members are destroyed, so the reset happens while system_ and
    // window_, whose addresses the context was given, still exist.
    void TearDown() override { ResetDeviceContext(); }
    // Ends the capture, so a test that searches the text several times keeps the returned string,
    // and one that logs in rounds calls StartTestLog again.
    std::string Log() { return StopTestLog(); }

    ScopedTestDir dir_;
    // Members are destroyed in reverse order: window_ goes before the system_ that created it.
    FakeWindowSystem system_;
    std::unique_ptr<platform::Window> window_;
};

constexpr char kSoftwareDeviceLines[] =
    "Device - Software rasterizer: RGB 565 rasterizer with 16 and 24-bit depth\n"
    "Device can render 16 bits - OK\n"
    "16-bit Z buffer - OK\n";

TEST_F(DeviceChoiceTest, ThePrimaryScreenItsDeviceAndItsModeWithTheClientAreaAsRenderSize) {
    // Differs from the 1024 x 768 screen mode on purpose, so that the width and height below show
    // which of the two became the render size.
    system_.state.clientWidth = 640;
    system_.state.clientHeight = 400;
    ASSERT_EQ(ChooseDevice(), 1);
    EXPECT_EQ(Log(), std::string("DX version checking\n"
                                 "DirectX 0x700 is installed - OK\n\n"
                                 "Finding device\n\n"
                                 "Driver - screen1: Primary screen\n"
                                 "Found mode: 1024 x 768 x 16\n") +
                         kSoftwareDeviceLines +
                         "\n"
                         "Using driver: Primary screen\n"
                         "Using device: Software rasterizer\n"
                         "Display mode: 1024 x 768 x 16\n\n");
    const DeviceContext& dc = deviceContext;
    EXPECT_EQ(dc.driverGuidPtr, nullptr);
    EXPECT_EQ(dc.depth, 16u);
    EXPECT_EQ(dc.width, 640u);
    EXPECT_EQ(dc.height, 400u);
    // Left, top, right, bottom: 740 - 100 = 640 and 450 - 50 = 400, the client size set above,
    // placed at the client area's origin (100, 50).
    EXPECT_EQ(dc.clientRect, (platform::Rect{100, 50, 740, 450}));
    EXPECT_EQ(dc.zBufferFormat.depthBits, 16u);
    EXPECT_EQ(dc.deviceGuid, drivers[0].devices[0].guid);
}

TEST_F(DeviceChoiceTest, WithTwoScreensTheFirstIsUsedAndTheSecondKeepsItsOwnGuid) {
    platform::SetScreens({{"left", "Primary screen", 1920, 1080}, {"right", "Screen 2", 800, 600}});
    ASSERT_EQ(ChooseDevice(), 1);
    ASSERT_EQ(driverCount, 2u);
    EXPECT_EQ(drivers[0].guidPtr, nullptr);
    // The pointer leads into the table entry itself, so it stays valid after the enumeration; it
    // also means that a copied DriverInfo would still point at the original's guid.
    EXPECT_EQ(drivers[1].guidPtr, &drivers[1].guid);
    EXPECT_STREQ(drivers[1].description, "Screen 2");
    EXPECT_EQ(deviceContext.driverGuidPtr, nullptr);
    const std::string log = Log();
    EXPECT_NE(log.find("Driver - right: Screen 2\nFound mode: 800 x 600 x 16\n"),
              std::string::npos);
    EXPECT_NE(log.find("Using driver: Primary screen\n"), std::string::npos);
    EXPECT_NE(log.find("Display mode: 1920 x 1080 x 16\n"), std::string::npos);
}

TEST_F(DeviceChoiceTest, NoScreenMeansTooOldADisplayLayer) {
    platform::SetScreens({});
    EXPECT_EQ(ChooseDevice(), 0);
    // The log ends at the version check: without a screen the search for a device is never begun.
    EXPECT_EQ(Log(), "DX version checking\nError: need DX 7.0 or above!\n");
}

TEST_F(DeviceChoiceTest, ModesOfOtherDepthsAreSkippedAndTheLastOfTheWantedSizeIsPreferred) {
    DriverInfo driver{};
    const platform::DisplayMode modes[] = {{640, 480, 16},  {800, 600, 32}, {800, 600, 16},
                                           {1024, 768, 16}, {800, 600, 16}, {320, 200, 8}};
    // The callback returns true for skipped modes too, so the enumeration goes on past them. Of
    // the six offered, the 32-bit and the 8-bit one are dropped.
    for (const platform::DisplayMode& mode : modes) EXPECT_TRUE(EnumModeCallback(mode, driver));
    ASSERT_EQ(driver.modeCount, 4u);
    // Counts among the kept modes, not the offered ones: 640 x 480 is 0, the two 800 x 600 are 1
    // and 3, 1024 x 768 is 2. The later match replaces the earlier.
    EXPECT_EQ(driver.preferredMode, 3u);
    EXPECT_EQ(driver.modes[1].width, 800u);
    EXPECT_EQ(Log(),
              "Found mode: 640 x 480 x 16\nFound mode: 800 x 600 x 16\n"
              "Found mode: 1024 x 768 x 16\nFound mode: 800 x 600 x 16\n");
}

TEST_F(DeviceChoiceTest, WithoutAModeOfTheWantedSizeTheFirstModeIsPreferred) {
    DriverInfo driver{};
    EnumModeCallback({1280, 1024, 16}, driver);
    EnumModeCallback({1024, 768, 16}, driver);
    EXPECT_EQ(driver.preferredMode, 0u);
}

TEST_F(DeviceChoiceTest, DevicesNeedRasterizationSixteenBitTargetsAndASixteenBitZBuffer) {
    using platform::kDepthBits16;
    using platform::kDepthBits24;
    const uint32_t both = platform::kDeviceRasterizes | platform::kDeviceDrawsPrimitives;
    struct Case {
        uint32_t caps, render, zBuffer;
        const char* lines;
        uint32_t recorded;
    };
    // The checks run in the order capabilities, render depth, z-buffer depth, and the first
    // failure ends them, so the expected lines stop there. The last row offers 16 and 24 bits
    // together: the depths are bit masks, and one matching bit is enough.
    const Case cases[] = {
        {platform::kDeviceDrawsPrimitives, kDepthBits16, kDepthBits16, "Not hardware device\n", 0},
        {platform::kDeviceRasterizes, kDepthBits16, kDepthBits16, "Not hardware device\n", 0},
        {both, kDepthBits24, kDepthBits16, "Device cannot render 16 bits\n", 0},
        {both, kDepthBits16, kDepthBits24, "Device can render 16 bits - OK\nNo 16-bit Z buffer\n",
         0},
        {both, kDepthBits16 | kDepthBits24, kDepthBits16,
         "Device can render 16 bits - OK\n16-bit Z buffer - OK\n", 1},
    };
    for (const Case& c : cases) {
        StartTestLog();
        DriverInfo driver{};
        const platform::DeviceDescription device = {{7, 0, 0, {}}, c.caps, c.render, c.zBuffer};
        // True even for a rejected device, or the enumeration would end before a later, suitable
        // one.
        EXPECT_TRUE(EnumDeviceCallback("A device", "Card", device, driver));
        EXPECT_EQ(Log(), std::string("Device - Card: A device\n") + c.lines);
        ASSERT_EQ(driver.deviceCount, c.recorded);
        if (c.recorded) {
            EXPECT_STREQ(driver.devices[0].name, "Card");
            EXPECT_EQ(driver.devices[0].guid.data1, 7u);
        }
    }
}

TEST_F(DeviceChoiceTest, DeviceNamesAreCutToFortyNineCharacters) {
    DriverInfo driver{};
    const std::string longName(80, 'n');
    const platform::DeviceDescription device = {
        {},
        platform::kDeviceRasterizes | platform::kDeviceDrawsPrimitives,
        platform::kDepthBits16,
        platform::kDepthBits16};
    EnumDeviceCallback("d", longName.c_str(), device, driver);
    // Building the string reads up to the terminator, so equality also shows that the cut name is
    // still terminated.
    EXPECT_EQ(std::string(driver.devices[0].name), std::string(49, 'n'));
}

TEST_F(DeviceChoiceTest, TheFirstZBufferFormatOfSixteenBitsOrMoreWins) {
    DeviceInfo device{};
    bool found = false;
    // 24 bits would be deep enough, but the flags are 0, without kFormatZBuffer.
    EXPECT_TRUE(EnumZBufferCallback({0, 24, 32}, device, found)) << "not a z-buffer format";
    EXPECT_TRUE(EnumZBufferCallback({platform::kFormatZBuffer, 8, 8}, device, found));
    EXPECT_FALSE(found);
    // False ends the enumeration, so a later format cannot replace this one.
    EXPECT_FALSE(EnumZBufferCallback({platform::kFormatZBuffer, 24, 32}, device, found));
    EXPECT_TRUE(found);
    EXPECT_EQ(device.zBufferFormat.depthBits, 24u);
}

TEST_F(DeviceChoiceTest, ADriverWithOneDeviceLackingAZBufferFormatIsRejectedWhole) {
    std::shared_ptr<platform::DisplayDriver> display = platform::DisplayDriver::Create(nullptr);
    std::shared_ptr<platform::Renderer3D> renderer = display->QueryRenderer3D();
    DriverInfo driver{};
    renderer->EnumDevices(
        [&](const char* description, const char* name, const platform::DeviceDescription& device) {
            return EnumDeviceCallback(description, name, device, driver);
        });
    // A second device that the renderer offers no z-buffer for.
    driver.devices[1] = DeviceInfo{};
    strcpy(driver.devices[1].name, "Second");
    driver.deviceCount = 2;
    // Restarting the capture drops the lines EnumDeviceCallback has just logged and leaves the
    // failure alone to compare.
    StartTestLog();
    EXPECT_EQ(FindZBufferFormats(*renderer, driver), 0);
    EXPECT_EQ(Log(), "No suitable Z buffer format found for Second\n");
    // The first device had received its format before the second failed; the return value of 0 is
    // what rejects the driver.
    EXPECT_EQ(driver.devices[0].zBufferFormat.depthBits, 16u);
}

TEST_F(DeviceChoiceTest, EveryDriverStartsFromAnEmptyRecord) {
    DriverInfo& record = drivers[0];
    // Stale values as an earlier enumeration could leave them. Were they kept, the new mode would
    // be counted as number 41 instead of 1.
    record.modeCount = 40;
    record.deviceCount = 9;
    record.preferredMode = 33;
    strcpy(record.description, "left over");
    EXPECT_TRUE(EnumDriverCallback(nullptr, "Primary screen", "screen1"));
    EXPECT_EQ(driverCount, 1u);
    EXPECT_EQ(record.modeCount, 1u);
    EXPECT_EQ(record.deviceCount, 1u);
    EXPECT_EQ(record.preferredMode, 0u);
    EXPECT_STREQ(record.description, "Primary screen");
}

TEST_F(DeviceChoiceTest, AFullTableExaminesNoFurtherDriver) {
    driverCount = kMaxDrivers;
    EXPECT_FALSE(EnumDriverCallback(nullptr, "Primary screen", "screen1"));
    EXPECT_EQ(driverCount, kMaxDrivers);
    // An empty log shows that the table's limit is tested before the driver's name is written.
    EXPECT_EQ(Log(), "");
}

TEST_F(DeviceChoiceTest, AScreenThatIsGoneRejectsItsDriver) {
    platform::Guid missing{};
    missing.data1 = 1;
    // True lets the enumeration go on to the next driver, while the unchanged driverCount leaves
    // the entry free.
    EXPECT_TRUE(EnumDriverCallback(&missing, "Gone", "gone"));
    EXPECT_EQ(driverCount, 0u);
    EXPECT_EQ(Log(), "Driver - gone: Gone\nFailed creating DDraw object\n\n");
}

}  // namespace
