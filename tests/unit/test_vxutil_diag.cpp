/*
 * Tests the CVxUtil diagnostics: the hex dump of a memory block, the process-wide time-measuring
 * checkpoints with their report and text commands, and the nanosecond-to-seconds text. The dump
 * goes to stdout and is captured with a googletest helper, while the checkpoint report is written
 * to a stream the test owns. The checkpoint tests read CVxUtil::measureTimeMap directly, so every
 * test shares one table and depends on the fixture emptying it before and after each run.
 */
#include "hxVxUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returns what dumpMemory prints for the block. dumpMemory takes no stream, so capture has to
// start before the call and be read back after it.
std::string dumped(const void* data, unsigned long length) {
    testing::internal::CaptureStdout();
    CVxUtil::dumpMemory(data, length);
    return testing::internal::GetCapturedStdout();
}

// The checkpoints are process-wide: every test starts and ends with none and measuring on.
class VxUtilMeasureTime : public testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Id 0 is used to drop every checkpoint, so each test starts from an empty table. Measuring is
    // switched back on because OffStopsRecordingAndClearRemoves turns it off.
    static void reset() {
        CVxUtil::measureTimeCheckpointClear(0);
        CVxUtil::measureTimeStateSet(true);
    }
    // Writes the report for one checkpoint id, or for the whole table with 0, into a string the
    // tests can search.
    static std::string report(unsigned int id) {
        std::ostringstream out;
        CVxUtil::measureTimeCheckpointPrint(&out, id);
        return out.str();
    }
};

}  // namespace

TEST(VxUtilDump, RepeatedLinesAreFoldedAndTheLengthEndsTheDump) {
    std::string data;
    for (int i = 0; i < 16; ++i)
        data += static_cast<char>('A' + i);
    data += data;
    data += data;
    data += std::string("\x01hi", 3);
    // Four equal 16-byte rows (64 bytes) print as the first row plus one dotted line for the three
    // repeats. The 3-byte tail 01 68 69 starts at 0x40 and is padded to the column width, with the
    // unprintable 0x01 shown as a dot. The closing offset 0x43 is the total length, 67.
    EXPECT_EQ(dumped(data.data(), data.size()),
              "00000000: 41 42 43 44 45 46 47 48 : 49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP\n"
              "          .. .. .. .. .. .. .. .. : .. .. .. .. .. .. .. ..\n"
              "00000040: 01 68 69                :                          .hi\n"
              "00000043:\n");
    // An empty block prints only the closing offset.
    EXPECT_EQ(dumped(nullptr, 0), "00000000:\n");
}

// 48 bytes of 'x' with a 'y' at offset 40. Row 0x10 repeats row 0 and is folded. Offset 40 is
// 0x28, that is row 0x20 column 8, the first byte after the ':' separator, so that row differs and
// is printed in full.
TEST(VxUtilDump, ADifferentLineEndsTheFold) {
    std::string data(48, 'x');
    data[40] = 'y';
    const std::string text = dumped(data.data(), data.size());
    EXPECT_EQ(text,
              "00000000: 78 78 78 78 78 78 78 78 : 78 78 78 78 78 78 78 78  xxxxxxxxxxxxxxxx\n"
              "          .. .. .. .. .. .. .. .. : .. .. .. .. .. .. .. ..\n"
              "00000020: 78 78 78 78 78 78 78 78 : 79 78 78 78 78 78 78 78  xxxxxxxxyxxxxxxx\n"
              "00000030:\n");
}

// Checkpoint 2 runs twice inside checkpoint 1. The table keeps one entry per id, with the run
// count in iterations. The parent's total is at least the child's because both child runs happen
// inside it.
TEST_F(VxUtilMeasureTime, CheckpointsCountIterationsAndNestUnderTheirParents) {
    CVxUtil::measureTimeCheckpointStart(1, "request", 0);
    CVxUtil::measureTimeCheckpointStart(2, "daemon call", 1);
    CVxUtil::measureTimeCheckpointEnd(2);
    CVxUtil::measureTimeCheckpointStart(2, "daemon call", 1);
    CVxUtil::measureTimeCheckpointEnd(2);
    CVxUtil::measureTimeCheckpointEnd(1);

    ASSERT_EQ(CVxUtil::measureTimeMap.size(), 2u);
    EXPECT_EQ(CVxUtil::measureTimeMap.at(1).iterations, 1u);
    EXPECT_EQ(CVxUtil::measureTimeMap.at(2).iterations, 2u);
    EXPECT_EQ(CVxUtil::measureTimeMap.at(2).parent, 1u);
    EXPECT_GE(CVxUtil::measureTimeMap.at(1).totalNs, CVxUtil::measureTimeMap.at(2).totalNs);

    const std::string text = report(0);
    EXPECT_EQ(text.rfind(" Time Measuring: On\n Total Time Spent(s): ", 0), 0u) << text;
    for (const char* column : {"CheckpointId", "Time Spent(%)", "Time Spent(s)", "Iterations", "Avg Iter Time(s)",
                               "Checkpoint Name"})
        EXPECT_NE(text.find(column), std::string::npos) << column;
    // A top-level row begins a line with its id, while a child row is indented, here by two
    // spaces.
    const std::size_t parent = text.find("\n1 ");
    const std::size_t child = text.find("\n  2 ");
    ASSERT_NE(parent, std::string::npos) << text;
    ASSERT_NE(child, std::string::npos) << text;
    EXPECT_LT(parent, child) << "the child follows its parent, indented";
    const std::string note = "Note: the above table is max 3 levels deep. For lower levels select specific checkpoint.\n";
    EXPECT_EQ(text.substr(text.size() - note.size()), note);

    // A report for one id shows that checkpoint and what lies under it, but not its parent.
    const std::string one = report(2);
    EXPECT_NE(one.find("daemon call"), std::string::npos);
    EXPECT_EQ(one.find("request"), std::string::npos);
}

TEST_F(VxUtilMeasureTime, TableStopsAtThreeLevels) {
    // Builds the chain 1, 2, 3, 4, each one the child of the one before. The full table stops at
    // level3, while a report rooted at 2 reaches level4 because the depth is counted from the
    // chosen checkpoint.
    for (unsigned int id = 1; id <= 4; ++id) {
        CVxUtil::measureTimeCheckpointStart(id, "level" + std::to_string(id), id - 1);
        CVxUtil::measureTimeCheckpointEnd(id);
    }
    const std::string all = report(0);
    EXPECT_NE(all.find("level3"), std::string::npos);
    EXPECT_EQ(all.find("level4"), std::string::npos);
    EXPECT_NE(report(2).find("level4"), std::string::npos);
}

TEST_F(VxUtilMeasureTime, OffStopsRecordingAndClearRemoves) {
    std::ostringstream out;
    CVxUtil::measureTimeExtMsg("measureTimeSet", "off", &out);
    EXPECT_EQ(out.str(), " Time measuring set to: Off\n");
    // While measuring is off, a start adds no entry.
    CVxUtil::measureTimeCheckpointStart(5, "ignored", 0);
    EXPECT_TRUE(CVxUtil::measureTimeMap.empty());
    EXPECT_EQ(report(0).rfind(" Time Measuring: Off", 0), 0u);

    out.str("");
    // An empty argument to measureTimeSet turns measuring back on.
    CVxUtil::measureTimeExtMsg("measureTimeSet", "", &out);
    EXPECT_EQ(out.str(), " Time measuring set to: On\n");
    CVxUtil::measureTimeCheckpointStart(5, "five", 0);
    CVxUtil::measureTimeCheckpointStart(6, "six", 0);

    out.str("");
    // A numeric argument clears only that checkpoint, so 6 stays.
    CVxUtil::measureTimeExtMsg("measureTimeClear", "5", &out);
    EXPECT_EQ(out.str(), " Time measuring data cleared for checkpoint 5\n");
    EXPECT_EQ(CVxUtil::measureTimeMap.count(5), 0u);
    EXPECT_EQ(CVxUtil::measureTimeMap.count(6), 1u);

    out.str("");
    CVxUtil::measureTimeExtMsg("measureTimePrint", "", &out);
    EXPECT_NE(out.str().find("six"), std::string::npos);
    // An empty argument clears the whole table.
    CVxUtil::measureTimeExtMsg("measureTimeClear", "", &out);
    EXPECT_TRUE(CVxUtil::measureTimeMap.empty());
}

TEST(VxUtilDiag, NanosecondsToSeconds) {
    // The fraction is zero-padded to nine digits, so 999999999 reads 0.999999999 and 0 reads
    // 0.000000000.
    const std::pair<unsigned long long, const char*> cases[] = {
        {0, "0.000000000"},
        {1000000500, "1.000000500"},  // not 1.0500
        {2500000000ULL, "2.500000000"},
        {999999999, "0.999999999"},
    };
    for (const auto& [ns, text] : cases)
        EXPECT_EQ(CVxUtil::nanosecondsToSeconds(ns), text);
}
