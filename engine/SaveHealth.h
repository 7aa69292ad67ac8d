// Whether the player's data is reaching the disk: every store (save files, preferences) reports
// each write's outcome here, so the window can show a lasting notice and a headless run can end
// with an error while saves fail.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Failures are tracked per target (a save name, the preferences database): a target stays failing
// until one of its own later writes succeeds, so a good write of another file does not hide it.
// Safe from any thread.
class SaveHealth {
public:
    // A write of `target` failed; `reason` is the readable cause with the OS text.
    static void ReportFailure(std::string_view target, std::string_view reason);
    // A write of `target` reached the disk, or its file was deleted on purpose.
    static void ReportSuccess(std::string_view target);
    // Every target whose name starts with `prefix` was deleted on purpose (e.g. the resume files
    // of a finished battle): their failures no longer matter.
    static void ReportRemoved(std::string_view prefix);

    // True while any target's last write failed.
    static bool IsFailing();
    // The reason of the most recent failure among the targets still failing; empty when none.
    static std::string FailingReason();
    // Failed writes since start-up (or the last Reset), never decreasing.
    static int64_t FailureCount();
    // Changes whenever IsFailing or FailingReason may have changed: cheap to poll every frame.
    static uint64_t Version();
    // Forgets everything (tests, a new data directory).
    static void Reset();
};

}  // namespace engine
