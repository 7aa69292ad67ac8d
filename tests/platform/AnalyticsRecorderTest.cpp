// The analytics stand-ins' recorder: numbered records in memory, JSON lines under the data
// directory written by its own thread, the memory bound, and memory-only recording.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Json.h"
#include "platform/AnalyticsRecorder.h"
#include "tests/common/ScopedDataDirectory.h"

using platform::AnalyticsRecord;
using platform::AnalyticsRecorder;

namespace {

// Checks a recorder against its two outputs, the records it keeps in memory and the JSON lines
// file it appends to. ReadLines parses that file one record per line and adds an entry even for a
// line that fails to parse, so the counts still match. The file is written on another thread, so a
// test calls Flush or destroys the recorder before reading it. A data directory is set up before
// the recorder, whose file path lies under it.
std::vector<AnalyticsRecord> ReadLines(const std::string& text) {
    std::vector<AnalyticsRecord> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        AnalyticsRecord value;
        std::string error;
        EXPECT_TRUE(engine::ParseJson(line, value, error)) << error << " in: " << line;
        lines.push_back(value);
    }
    return lines;
}

}  // namespace

TEST(AnalyticsRecorder, WritesNumberedJsonLinesUnderTheDataDirectory) {
    gk::test::ScopedDataDirectory data;
    AnalyticsRecorder recorder("firebase");
    EXPECT_EQ(recorder.filePath(), data.File("analytics/firebase.jsonl"));
    recorder.Record({{"call", "logEvent"}, {"name", "beacon_level_fail"}, {"parameters", {{"level", "12"}}}});
    recorder.Record({{"call", "logEvent"}, {"name", "Ads_x"}, {"value", std::numeric_limits<double>::quiet_NaN()}});
    recorder.Flush();

    const std::vector<AnalyticsRecord> lines = ReadLines(data.Read("analytics/firebase.jsonl"));
    ASSERT_EQ(lines.size(), 2u);
    // The exact text fixes the key order too: the number comes first, then the keys as they were
    // given.
    EXPECT_EQ(lines[0].dump(), R"({"seq":1,"call":"logEvent","name":"beacon_level_fail","parameters":{"level":"12"}})");
    EXPECT_TRUE(lines[1]["value"].is_null()) << "a NaN is written as null";

    // In memory the NaN stays a floating-point NaN, and the records are the same in order.
    const std::vector<AnalyticsRecord> memory = recorder.Records();
    ASSERT_EQ(memory.size(), 2u);
    EXPECT_EQ(memory[0], lines[0]);
    // Checked apart from the file, because a NaN is not equal even to itself and the file holds
    // null.
    EXPECT_TRUE(memory[1]["value"].is_number_float() && std::isnan(memory[1]["value"].get<double>()));
    EXPECT_EQ(recorder.RecordsOf("logEvent").size(), 2u);
    EXPECT_TRUE(recorder.RecordsOf("setUserId").empty());
}

TEST(AnalyticsRecorder, AppendsAcrossRunsAndWritesTheRestWhenDestroyed) {
    gk::test::ScopedDataDirectory data;
    {
        AnalyticsRecorder first("gameanalytics");
        first.Record({{"call", "initialize"}});
    }
    {
        // The second recorder appends to the same file, so its 200 lines follow the first one's
        // single line: 201 in all, with the last i, 199, at index 200.
        AnalyticsRecorder second("gameanalytics");
        for (int i = 0; i < 200; ++i) second.Record({{"call", "addDesignEvent"}, {"i", i}});
        // No Flush: the destructor writes what is left.
    }
    const std::vector<AnalyticsRecord> lines = ReadLines(data.Read("analytics/gameanalytics.jsonl"));
    ASSERT_EQ(lines.size(), 201u);
    EXPECT_EQ(lines[0]["call"], "initialize");
    EXPECT_EQ(lines[1]["seq"], 1) << "numbers count per recorder";
    EXPECT_EQ(lines[200]["i"], 199);
}

TEST(AnalyticsRecorder, KeepsTheNewestRecordsInMemory) {
    gk::test::ScopedDataDirectory data;
    AnalyticsRecorder recorder("facebook");
    // Ten more than memory holds, so numbers 1 to 10 are pushed out: the oldest left is 11 and the
    // newest equals total.
    const size_t total = AnalyticsRecorder::MEMORY_LIMIT + 10;
    for (size_t i = 0; i < total; ++i) recorder.Record({{"call", "activateApp"}});
    recorder.Flush();
    const std::vector<AnalyticsRecord> memory = recorder.Records();
    ASSERT_EQ(memory.size(), AnalyticsRecorder::MEMORY_LIMIT);
    EXPECT_EQ(memory.front()["seq"], 11);
    EXPECT_EQ(memory.back()["seq"], total);
    EXPECT_EQ(recorder.recordCount(), total);
    EXPECT_EQ(ReadLines(data.Read("analytics/facebook.jsonl")).size(), total) << "the file keeps everything";
    // Records that only left memory do not count as dropped lines, since they still reached the
    // file.
    EXPECT_EQ(recorder.droppedLineCount(), 0u);
}

TEST(AnalyticsRecorder, RecordsInMemoryOnlyWhenTheDataDirectoryIsGone) {
    std::string gone;
    {
        // The inner scope removes the folder again, and only its path is kept.
        gk::test::ScopedDataDirectory data;
        gone = data.str();
    }
    // The data directory still names the removed folder: the recorder must not recreate it.
    ASSERT_EQ(engine::Files::DataDirectory(), gone);
    AnalyticsRecorder recorder("appsflyer");
    recorder.Record({{"call", "startSDK"}});
    // Has to return although the line cannot be written; that line is then counted as dropped
    // while the record stays in memory.
    recorder.Flush();
    EXPECT_EQ(recorder.Records().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(gone));
    EXPECT_EQ(recorder.droppedLineCount(), 1u);
}
