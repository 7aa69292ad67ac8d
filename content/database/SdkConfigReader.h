// Reads sdk.json: the publisher SDK's configuration record (identifiers, switches, the backend's
// base URLs, trusted certificates, time-outs).
#pragma once

#include "content/database/ContentReader.h"

namespace beacon {
struct BeaconConfigObject;
}

namespace game {

class SdkConfigReader {
public:
    explicit SdkConfigReader(beacon::BeaconConfigObject& config) : config_(config) {}
    void Read(ContentReader& r);

private:
    void ReadBaseUrl(ContentReader& r, const char* field, std::string& out);

    beacon::BeaconConfigObject& config_;
};

}  // namespace game
