// What the end-to-end tests share: the stack they stand up and the replies they expect.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apache.h"
#include "expect.h"
#include "http.h"
#include "sim.h"
#include "syslog_sink.h"

namespace e2e {


// The stand-in daemons, a syslog sink and Apache with the module (and any further
// configuration lines), started in this order and stopped in reverse.
struct Stack {
    nodesim::Simulator sim;
    SyslogSink syslog;
    ApacheServer apache{&syslog};
    explicit Stack(const std::vector<std::string>& extraConfig = {}) {
        sim.start();
        for (const auto& line : extraConfig) apache.addConfig(line);
        apache.start();
    }
};

// A test suite with a stack of its own, stood up before its first test and stopped after its
// last (so each suite starts with a fresh Apache process and login cache).
template <class S>
class Suite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { stack = new S; }
    static void TearDownTestSuite() {
        delete stack;
        stack = nullptr;
    }
    static nodesim::Simulator& sim() { return stack->sim; }

    static inline S* stack = nullptr;
};

}  // namespace e2e
