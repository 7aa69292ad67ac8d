// The device id sent with a new session on a machine with no machine id (a container, a minimal
// system): made once per installation, kept across restarts, never empty.
#include <gtest/gtest.h>

#include <string>

#include "engine/Preferences.h"
#include "platform/DeviceInfo.h"
#include "sdk/BeaconDeviceFacts.h"
#include "tests/common/ScopedDataDirectory.h"
#include "tests/common/TempDirectory.h"

TEST(BeaconDeviceFacts, WithoutAMachineIdTheDeviceIdIsMadeOncePerInstallation) {
    gk::test::ScopedDataDirectory data;
    gk::test::TempDirectory emptySystem;
    const platform::DeviceInfo device(emptySystem.str());
    ASSERT_EQ(device.DeviceUniqueIdentifier("app"), "") << "the fake system has no machine id";

    const std::string first = beacon::CollectBeaconDeviceFacts(false, device).deviceUniqueIdentifier;
    EXPECT_EQ(first.size(), 64u);
    EXPECT_EQ(beacon::CollectBeaconDeviceFacts(false, device).deviceUniqueIdentifier, first);
    data.Reopen();
    EXPECT_EQ(beacon::CollectBeaconDeviceFacts(false, device).deviceUniqueIdentifier, first) << "kept across a restart";

    engine::Preferences::DeleteAll();
    EXPECT_NE(beacon::CollectBeaconDeviceFacts(false, device).deviceUniqueIdentifier, first)
        << "a new installation gets a new id";
}
