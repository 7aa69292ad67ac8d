// The Facebook stand-in: initialisation completes on the main thread at the next frame, a scripted
// failure leaves it uninitialised, and the hide callback hears of the test hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/Harness.h"
#include "platform/FacebookService.h"

using platform::FacebookService;

TEST(FacebookService, InitCompletesAtTheNextFrameAndHidingIsReported) {
    for (bool fails : {false, true}) {
        engine::Harness harness;
        harness.BuildScene([](engine::Scene&) {});
        FacebookService service(platform::FacebookSettings{fails});
        std::vector<std::string> heard;
        service.Init([&] { heard.push_back(service.IsInitialized() ? "complete" : "complete uninitialised"); },
                     [&](bool shown) { heard.push_back(shown ? "shown" : "hidden"); });
        EXPECT_TRUE(heard.empty()) << "never inside Init";
        harness.Step();
        service.SimulateGameShown(false);
        service.SimulateGameShown(true);
        harness.Step();
        const std::string complete = fails ? "complete uninitialised" : "complete";
        EXPECT_EQ(heard, (std::vector<std::string>{complete, "hidden", "shown"}));
        EXPECT_EQ(service.IsInitialized(), !fails);
    }
}
