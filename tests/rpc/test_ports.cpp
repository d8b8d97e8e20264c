// Ports program: the board type of the node, board type first and code after it.
#include <gtest/gtest.h>

#include "ports.h"
#include "rpc_fixture.h"
#include "wire.h"

namespace {

// The expected words send RPC_BOARD_KQC as 3 and PORTS_ERROR as 1, with the board type ahead of
// the code.
TEST(PortsWire, BoardTypeComesBeforeTheCode) {
    rpcResultBoardType r{RPC_BOARD_KQC, PORTS_ERROR};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpcResultBoardType, r)), "00000003" "00000001");
}

TEST(PortsStubs, BoardTypeIsTheNodes) {
    // Clears injected faults so that none left by another test affects these calls.
    simulator().clearFaults();
    int original;
    {
        // The node is read under the simulator lock, as it is for each write below.
        auto lock = simulator().lock();
        original = simulator().node().boardType;
    }
    TestClient c(PORTS_PROG);
    ASSERT_NE(c.get(), nullptr);
    rpcResultBoardType* r = rpc_get_board_type_1(c.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->code, PORTS_OK);
    EXPECT_EQ(r->boardType, original);

    // Picks a type different from the current one, so the second reply can match only if the
    // daemon reads the node again on that call.
    const int seeded = original == RPC_BOARD_KQ2 ? RPC_BOARD_KQA : RPC_BOARD_KQ2;
    {
        auto lock = simulator().lock();
        simulator().node().boardType = seeded;
    }
    r = rpc_get_board_type_1(c.get());
    {
        auto lock = simulator().lock();
        simulator().node().boardType = original;
    }
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->code, PORTS_OK);
    EXPECT_EQ(r->boardType, seeded);
}

}  // namespace
