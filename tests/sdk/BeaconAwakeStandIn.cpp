// The facade's one out-of-line member, so that these tests link against sdk/Beacon.h alone.
// Remove this file once the facade's own source is in the sdk library.
#include "sdk/Beacon.h"

void beacon::Beacon::AwakeImpl() {}
