// The stand-in daemons for the tests of this program: started once before the first test and
// stopped after the last (rpcbind holds one registration per program).
#pragma once

#include <rpc/rpc.h>

#include "client.h"
#include "sim.h"

nodesim::Simulator& simulator();

// A fresh TCP handle to a program of the simulator, destroyed with the object.
class TestClient {
public:
    explicit TestClient(unsigned long program, const char* transport = "tcp")
        : client_(clnt_create(yrpc::kHost, program, yrpc::kVersion, transport)) {}
    ~TestClient() {
        if (client_) clnt_destroy(client_);
    }
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;
    CLIENT* get() const { return client_; }

private:
    CLIENT* client_;
};
