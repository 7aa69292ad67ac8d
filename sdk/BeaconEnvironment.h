// Where the SDK runs: on a device (the default: every service runs, through the stand-ins of
// platform/) or on a development host (--dev-host), where analytics do nothing and
// advertisements succeed at once. Separate from the development-build flag, which only widens logs.
#pragma once

namespace beacon {

class BeaconEnvironment {
public:
    static bool IsDevelopmentHost() { return developmentHost_; }
    static bool IsDevice() { return !developmentHost_; }
    static void SetDevelopmentHost(bool value) { developmentHost_ = value; }

    // Development builds may log identifiers; release builds never do.
    static bool IsDevelopmentBuild() { return developmentBuild_; }
    static void SetDevelopmentBuild(bool value) { developmentBuild_ = value; }

private:
    static inline bool developmentHost_ = false;
    static inline bool developmentBuild_ = false;
};

}  // namespace beacon
