/*
 * Starts one simulator before the first test and deletes it after the last, through a gtest global
 * environment; simulator() returns that instance and dereferences a null pointer outside that
 * span.
 */
#include <cstdio>

#include <gtest/gtest.h>

#include "rpc_fixture.h"

namespace {
nodesim::Simulator* instance = nullptr;

class SimulatorEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        instance = new nodesim::Simulator();
        instance->start();
    }
    void TearDown() override {
        delete instance;
        instance = nullptr;
    }
};
}  // namespace

nodesim::Simulator& simulator() { return *instance; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new SimulatorEnvironment);
    return RUN_ALL_TESTS();
}
