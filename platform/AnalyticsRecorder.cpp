// AnalyticsRecorder: records in memory, and a writer thread that appends them as JSON lines.
#include "platform/AnalyticsRecorder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace platform {

namespace {
// The writer also wakes on its own this often, so that a quiet service's last records reach the
// file soon without a Flush.
constexpr std::chrono::milliseconds WRITER_IDLE_WAKE{250};
}  // namespace

// Without a data directory filePath_ stays empty and writer_ is never started; Record and Flush
// test for these two states. The path is set before the thread starts because RunWriter reads it
// without the lock.
AnalyticsRecorder::AnalyticsRecorder(std::string serviceName) : serviceName_(std::move(serviceName)) {
    const std::string& data = engine::Files::DataDirectory();
    if (data.empty()) return;
    filePath_ = engine::Files::JoinPath(engine::Files::JoinPath(data, "analytics"), serviceName_ + ".jsonl");
    writer_ = std::thread([this] { RunWriter(); });
}

AnalyticsRecorder::~AnalyticsRecorder() {
    {
        // Set under the mutex so that the writer cannot miss the change between testing its
        // condition and going to sleep, which would delay the join until its next idle wake.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
}

void AnalyticsRecorder::Record(AnalyticsRecord record) {
    bool wakeWriter = false;
    bool firstDrop = false;
    {
        std::lock_guard lock(mutex_);
        // The ordered JSON object keeps insertion order, so "seq" has to go into a fresh object
        // before the caller's members are moved in. A caller's own "seq" member would replace the
        // number.
        AnalyticsRecord numbered;
        numbered["seq"] = ++recorded_;
        for (auto& [key, value] : record.items()) numbered[key] = std::move(value);
        // memory_ and pending_ share one immutable object: queuing for the file costs no copy, and
        // the writer can read it without the lock.
        auto shared = std::make_shared<const AnalyticsRecord>(std::move(numbered));
        if (!filePath_.empty()) {
            if (pending_.size() < PENDING_LIMIT) {
                pending_.push_back(shared);
                // Moves only for accepted records. A dropped record uses up a sequence number, but
                // Flush does not wait for it.
                queuedUpTo_ = recorded_;
                wakeWriter = pending_.size() >= WRITE_BATCH;
            } else {
                // dropped_ also counts lines lost to a failed write, so the warning appears only
                // if nothing was lost before.
                firstDrop = dropped_++ == 0;
            }
        }
        memory_.push_back(std::move(shared));
        if (memory_.size() > MEMORY_LIMIT) memory_.pop_front();
    }
    if (wakeWriter) wake_.notify_one();
    if (firstDrop) engine::Log::Warning("AnalyticsRecorder | " + serviceName_ + ": the writer fell behind, records are dropped from the file");
}

std::vector<AnalyticsRecord> AnalyticsRecorder::Records() const {
    std::lock_guard lock(mutex_);
    std::vector<AnalyticsRecord> out;
    out.reserve(memory_.size());
    for (const auto& record : memory_) out.push_back(*record);
    return out;
}

std::vector<AnalyticsRecord> AnalyticsRecorder::RecordsOf(const std::string& call) const {
    std::lock_guard lock(mutex_);
    std::vector<AnalyticsRecord> out;
    for (const auto& record : memory_) {
        auto it = record->find("call");
        // The type is tested first because get_ref throws on a value that is not a string.
        if (it != record->end() && it->is_string() && it->get_ref<const std::string&>() == call) out.push_back(*record);
    }
    return out;
}

size_t AnalyticsRecorder::recordCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(recorded_);
}

// Numbering goes on and queued lines are still written; only the copies in memory_ go.
void AnalyticsRecorder::ClearMemory() {
    std::lock_guard lock(mutex_);
    memory_.clear();
}

size_t AnalyticsRecorder::droppedLineCount() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void AnalyticsRecorder::Flush() {
    if (!writer_.joinable()) return;
    std::unique_lock lock(mutex_);
    // Makes the writer's condition true below a full batch: with 10 records queued and 3 written,
    // 10 > 3 wakes it.
    flushUpTo_ = std::max(flushUpTo_, queuedUpTo_);
    // Fixed before the wait, so records that other threads add meanwhile do not prolong it.
    const uint64_t target = queuedUpTo_;
    wake_.notify_one();
    written_.wait(lock, [&] { return writtenUpTo_ >= target || stopping_; });
}

void AnalyticsRecorder::RunWriter() {
    std::ofstream file;
    bool openFailed = false;
    std::vector<std::shared_ptr<const AnalyticsRecord>> batch;
    std::string text;
    std::unique_lock lock(mutex_);
    for (;;) {
        // The result is ignored on purpose of the loop: after a timeout whatever is pending is
        // written, even a single record.
        wake_.wait_for(lock, WRITER_IDLE_WAKE, [&] {
            return stopping_ || pending_.size() >= WRITE_BATCH || flushUpTo_ > writtenUpTo_;
        });
        if (pending_.empty()) {
            // Stopping is honoured only with nothing pending, so the destructor's join waits until
            // the queue has been handled.
            if (stopping_) return;
            continue;
        }
        batch.swap(pending_);
        // Read under the same lock as the swap, so it is the number of the last record in this
        // batch.
        const uint64_t upTo = queuedUpTo_;
        lock.unlock();

        text.clear();
        for (const auto& record : batch) {
            text += engine::DumpJson(*record);
            text += '\n';
        }
        const size_t lines = batch.size();
        batch.clear();  // the records are released off the main thread
        // The file is opened with the first batch. A failed open is not retried; later batches are
        // only counted as dropped.
        if (!file.is_open() && !openFailed) {
            std::error_code error;
            // Only the folder of the data directory: a data directory that has gone is not recreated.
            std::filesystem::create_directory(std::filesystem::path(filePath_).parent_path(), error);
            file.open(filePath_, std::ios::app | std::ios::binary);
            if (!file.is_open()) {
                openFailed = true;
                engine::Log::Warning("AnalyticsRecorder | " + serviceName_ + ": cannot open " + filePath_ +
                                     ", recording in memory only");
            }
        }
        bool ok = false;
        if (file.is_open()) {
            file.write(text.data(), static_cast<std::streamsize>(text.size()));
            file.flush();
            ok = static_cast<bool>(file);
        }

        lock.lock();
        if (!ok) dropped_ += lines;
        // Advances after a failed write too; otherwise Flush would wait for records that will not
        // be written.
        writtenUpTo_ = upTo;
        written_.notify_all();
    }
}

}  // namespace platform
