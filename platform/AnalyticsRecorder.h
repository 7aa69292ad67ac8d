// What one analytics stand-in received: every call kept in memory (for tests and the developer
// panels) and appended as one JSON line per call to <data>/analytics/<service>.jsonl.
//
// Recording costs the caller a lock and a move: a thread of the recorder's own turns the records
// into text and writes them, woken every WRITE_BATCH records, by Flush, and a few times a second,
// so the main thread never waits on the disk. Without a data directory (Files::DataDirectory()
// empty when the recorder is made) it records in memory only. A record is a JSON object; numbers
// that are not finite (a NaN "value") are written as null.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

using AnalyticsRecord = nlohmann::ordered_json;

// Safe from any thread. The destructor writes what is left and joins the writer.
class AnalyticsRecorder {
public:
    // Records kept in memory, oldest dropped first (a long run must not grow without bound).
    static constexpr size_t MEMORY_LIMIT = 4096;
    // Lines waiting for the writer beyond this are dropped and counted (the writer fell behind).
    static constexpr size_t PENDING_LIMIT = 65536;
    static constexpr size_t WRITE_BATCH = 64;

    // `serviceName` names the file: <data>/analytics/<serviceName>.jsonl.
    explicit AnalyticsRecorder(std::string serviceName);
    ~AnalyticsRecorder();
    AnalyticsRecorder(const AnalyticsRecorder&) = delete;
    AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;

    // Adds "seq" (1, 2, … per recorder) in front of the record's members and keeps it.
    void Record(AnalyticsRecord record);

    // Copies of the records in memory, oldest first.
    std::vector<AnalyticsRecord> Records() const;
    // The records whose "call" is `call`.
    std::vector<AnalyticsRecord> RecordsOf(const std::string& call) const;
    size_t recordCount() const;  // recorded in this run, including those dropped from memory
    void ClearMemory();

    // Blocks until every record so far is written (tests, and before the game quits).
    void Flush();
    // The JSON-lines file, or "" when recording in memory only.
    const std::string& filePath() const { return filePath_; }
    // Lines not written because the writer fell behind, or because the file could not be written.
    size_t droppedLineCount() const;

private:
    void RunWriter();

    std::string serviceName_;
    std::string filePath_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;       // the writer: work, flush or stop
    std::condition_variable written_;    // Flush: the writer caught up
    std::deque<std::shared_ptr<const AnalyticsRecord>> memory_;
    std::vector<std::shared_ptr<const AnalyticsRecord>> pending_;
    uint64_t recorded_ = 0;
    uint64_t queuedUpTo_ = 0;   // sequence number of the last record handed to the writer
    uint64_t writtenUpTo_ = 0;  // … and of the last one it has handled
    uint64_t flushUpTo_ = 0;
    size_t dropped_ = 0;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace platform
