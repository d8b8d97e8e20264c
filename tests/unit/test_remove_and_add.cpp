// The remove-and-add step of daemons without a change call: the order of its steps, the
// previous entry put back after a failed add, and writes of one table kept apart.
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "hxNodeReplace.h"

namespace {

// Scripted steps: each one logs its name and answers its code.
struct Script {
    std::vector<std::string> calls;
    std::mutex mutex;

    hxNode::RemoveAndAdd::Step step(const std::string& name, int code, int backend = 0) {
        return [this, name, code, backend] {
            {
                std::lock_guard<std::mutex> g(mutex);
                calls.push_back(name);
            }
            hxResult_t r = hxResult("Table " + name, code);
            r.backendCode = backend;
            return r;
        };
    }
};

TEST(RemoveAndAdd, AnswersTheFirstFailureAndRestoresOnlyAfterARemove) {
    const struct {
        int remove, add, restore;
        std::vector<std::string> calls;
        const char* module;  // whose result is the answer
        int code;
        const char* info;
    } cases[] = {
        {0, 0, 0, {"remove", "add"}, "Table add", 0, ""},
        // Nothing was removed: nothing to put back.
        {325, 0, 0, {"remove"}, "Table remove", 325, ""},
        // The entry is back; the answer is still the add's refusal.
        {0, 325, 0, {"remove", "add", "restore"}, "Table add", 325, ""},
        // An add without reply may not have happened either: the entry is put back all the same.
        {0, 30, 0, {"remove", "add", "restore"}, "Table add", 30, ""},
        {0, 325, 325, {"remove", "add", "restore"}, "Table add", 325, "previous entry not restored"},
    };
    for (const auto& c : cases) {
        Script s;
        hxNode::RemoveAndAdd steps;
        hxResult_t res = steps.run(s.step("remove", c.remove), s.step("add", c.add, c.add == 0 ? 0 : 7),
                                   s.step("restore", c.restore));
        EXPECT_EQ(s.calls, c.calls) << c.remove << c.add << c.restore;
        EXPECT_EQ(res.moduleName, c.module) << c.remove << c.add << c.restore;
        EXPECT_EQ(res.code, c.code) << c.remove << c.add << c.restore;
        EXPECT_EQ(res.backendCode, c.code == 0 || c.remove != 0 ? 0 : 7) << c.remove << c.add << c.restore;
        EXPECT_EQ(res.info, c.info) << c.remove << c.add << c.restore;
    }
}

TEST(RemoveAndAdd, KeepsTheAddsOwnInfo) {
    hxNode::RemoveAndAdd steps;
    hxResult_t res = steps.run([] { return hxResult("T"); },
                               [] {
                                   hxResult_t r = hxResult("T", 325);
                                   r.info = "Mode not supported";
                                   return r;
                               },
                               [] { return hxResult("T", 30); });
    EXPECT_EQ(res.info, "Mode not supported; previous entry not restored");
}

// Two writes never interleave their steps, and a write that holds the table for its reads
// keeps another write's steps out until it is done.
TEST(RemoveAndAdd, WritesOfOneTableRunOneAtATime) {
    hxNode::RemoveAndAdd steps;
    Script s;
    auto slowRemove = [&](const std::string& who) {
        return [&, who] {
            s.step("remove " + who, 0)();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            return hxResult("T");
        };
    };
    std::thread a([&] { steps.run(slowRemove("a"), s.step("add a", 0), s.step("restore a", 0)); });
    std::thread b([&] { steps.run(slowRemove("b"), s.step("add b", 0), s.step("restore b", 0)); });
    a.join();
    b.join();
    ASSERT_EQ(s.calls.size(), 4u);
    EXPECT_EQ(s.calls[0].back(), s.calls[1].back()) << s.calls[0] << " " << s.calls[1];
    EXPECT_EQ(s.calls[2].back(), s.calls[3].back()) << s.calls[2] << " " << s.calls[3];

    std::atomic<bool> ran{false};
    std::thread c;
    {
        auto held = steps.serialise();
        // The holder's own steps still run (its read, then its replacement).
        EXPECT_EQ(steps.run(s.step("remove own", 0), s.step("add own", 0), s.step("restore own", 0)).code, 0);
        c = std::thread([&] {
            steps.run(
                [&] {
                    ran = true;
                    return hxResult("T");
                },
                s.step("add c", 0), s.step("restore c", 0));
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(ran);
    }
    c.join();
    EXPECT_TRUE(ran);
}

}  // namespace
