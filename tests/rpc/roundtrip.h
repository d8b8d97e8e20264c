// Calling every stub of a program once against the stand-in daemons.
#pragma once

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "rpc_fixture.h"

// An empty text argument that the stubs may take as char*.
inline char kEmpty[] = "";

struct Call {
    unsigned long procedure;
    bool (*call)(CLIENT*);
};

// Every stub once with simple valid arguments: each gets a reply, and the daemon receives the
// procedure number the stub stands for.
inline void expectEveryStubAnswers(unsigned long program, const std::vector<Call>& calls, size_t procedures) {
    std::set<unsigned long> distinct;
    for (const auto& k : calls) distinct.insert(k.procedure);
    ASSERT_EQ(distinct.size(), procedures);
    ASSERT_EQ(calls.size(), procedures);
    TestClient client(program);
    ASSERT_NE(client.get(), nullptr);
    simulator().clearCalls();
    simulator().clearFaults();
    std::vector<unsigned long> sent, received;
    for (const auto& k : calls) {
        EXPECT_TRUE(k.call(client.get())) << "procedure " << k.procedure;
        sent.push_back(k.procedure);
    }
    for (const auto& r : simulator().calls(program)) received.push_back(r.procedure);
    EXPECT_EQ(received, sent);
}
