// The call rules every stub shares, shown on the interface and user accounting programs.
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "interface.h"
#include "rpc_fixture.h"
#include "useraccounting.h"
#include "wire.h"

namespace {

// Argument records for multi-argument procedures encode their fields in declaration order, with no
// length or tag between them: the unsigned 0x01020304, then -2 as its two's-complement word
// FFFFFFFE, eight bytes in all.
TEST(Wire, ArgumentRecordFieldsBackToBack) {
    rpc_interface_state_set_1_argument arg{0x01020304u, -2};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_interface_state_set_1_argument, arg)), "01020304FFFFFFFE");

    // A string travels as a length word, then its bytes padded to a multiple of four: "guest" is
    // length 5 plus five bytes and three zero pad bytes, and the empty password is a single zero
    // length word.
    char name[] = "guest";
    char pw[] = "";
    rpc_ua_rest_authenticate_1_argument auth{name, pw};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_ua_rest_authenticate_1_argument, auth)),
              "00000005" "6775657374000000" "00000000");
}

// A fixed char array is encoded element by element, each character in its own 32-bit word, so the
// ten-character name takes 40 bytes before the four-byte number.
TEST(Wire, CharactersTakeFourBytesEachAndTravelUnsigned) {
    rpcInterfaceSlot slot{};
    slot.name[0] = 'g';
    // This character has its high bit set; the expected word 000000E9 shows it is widened as an
    // unsigned char, not sign-extended.
    slot.name[1] = static_cast<char>(0xE9);
    slot.number = 7;
    std::string wire = encode((xdrproc_t)xdr_rpcInterfaceSlot, slot);
    ASSERT_EQ(wire.size(), 10u * 4 + 4);
    // The first three words are 'g' (0x67), the high character, and the zero-initialised third
    // slot.
    EXPECT_EQ(hex(wire.substr(0, 12)), "00000067" "000000E9" "00000000");
    EXPECT_EQ(hex(wire.substr(40)), "00000007");

    rpcInterfaceSlot back{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcInterfaceSlot, wire, back));
    // Decoding narrows the word back to the same byte value.
    EXPECT_EQ(static_cast<unsigned char>(back.name[1]), 0xE9);

    // A full field (no NUL) still takes exactly its size, and a value above 255 is refused.
    rpcInterface intf{};
    std::memset(intf.name, 'x', sizeof intf.name);
    // The field holds no terminator, yet the record still encodes to its fixed width, so the size
    // never depends on where a NUL falls.
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcInterface, intf).size(), 408u);
    std::string bad = wire;
    // Offset 6 is the third byte of the second character's word (bytes 4 to 7), which turns it
    // into 0x000001E9; that does not fit an unsigned char, so the whole decode fails.
    bad[4 + 2] = 0x01;  // second character: 0x000001E9
    EXPECT_FALSE(decode((xdrproc_t)xdr_rpcInterfaceSlot, bad, back));
}

// These helpers carry a long as exactly one 32-bit word, whatever the width of long on the host.
TEST(Wire, LongsTravelAsSigned32BitValues) {
    long value = -1;
    EXPECT_EQ(hex(encode((xdrproc_t)yrpc_xdr_long, value)), "FFFFFFFF");
    long back = 0;
    ASSERT_TRUE(decode((xdrproc_t)yrpc_xdr_long, words({0xFFFFFFFEu}), back));
    EXPECT_EQ(back, -2);
    // A value that does not fit is refused, never cut.
    long tooBig = 0x100000000L;
    // 2^32 lies outside the signed 32-bit range, so encoding fails and the helper returns its
    // failure marker instead of bytes.
    EXPECT_EQ(encode((xdrproc_t)yrpc_xdr_long, tooBig), "<does not encode>");
    unsigned long big = 0xFFFFFFFFul;
    EXPECT_EQ(hex(encode((xdrproc_t)yrpc_xdr_u_long, big)), "FFFFFFFF");
    // 0x1FFFFFFFF needs 33 bits and is refused, while 0xFFFFFFFF, the largest 32-bit value,
    // passes.
    unsigned long huge = 0x1FFFFFFFFul;
    EXPECT_EQ(encode((xdrproc_t)yrpc_xdr_u_long, huge), "<does not encode>");
    unsigned long ub = 0;
    // The word is read as unsigned, giving 4294967295 rather than -1.
    ASSERT_TRUE(decode((xdrproc_t)yrpc_xdr_u_long, words({0xFFFFFFFFu}), ub));
    EXPECT_EQ(ub, 0xFFFFFFFFul);

    // The last field of the interface parameters is an unsigned long, inside a record.
    rpcIfcResultIntfParameters p{};
    p.mtu = 0xFFFFFFFFul;
    std::string wire = encode((xdrproc_t)xdr_rpcIfcResultIntfParameters, p);
    // mtu is the record's final field, so it occupies the last four bytes of the encoding.
    EXPECT_EQ(hex(wire.substr(wire.size() - 4)), "FFFFFFFF");
}

// entriesInVector clamps a received count to the capacity of the target array: counts in range
// pass unchanged, a larger one stops at 36, and a negative one gives zero.
TEST(Wire, VectorCountsAreBounded) {
    rpcIfcLagMember members[36];
    EXPECT_EQ(yrpc::entriesInVector(5u, members), 5u);
    EXPECT_EQ(yrpc::entriesInVector(5000u, members), 36u);
    EXPECT_EQ(yrpc::entriesInVector(-1, members), 0u);
    // The largest positive int is also cut to the capacity, so no received count can index past
    // the array.
    EXPECT_EQ(yrpc::entriesInVector(0x7FFFFFFF, members), 36u);
    char field[4] = {'a', 'b', 'c', 'd'};
    // textOfField reads a char field with no NUL as exactly its full length, without running past
    // it.
    EXPECT_EQ(yrpc::textOfField(field), "abcd");
}

// Encoded sizes of the largest result records, so a change to any field or array bound shows up
// here; static storage keeps them zero-initialised and off the stack.
TEST(Wire, RecordSizes) {
    static rpcIfcResultIntfList list;
    static rpcIfcResultPack pack;
    static rpcIfcResultLagList lag;
    static rpcUaUserDataResult user;
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcIfcResultIntfList, list).size(), 14692u);
    // xdr_sizeof computes the length without producing any bytes.
    EXPECT_EQ(xdr_sizeof((xdrproc_t)xdr_rpcIfcResultPack, &pack), 326404u);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcIfcResultLagList, lag).size(), 15804u);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcUaUserDataResult, user).size(), 284u);
}

// The first word is the code and the second is granted; a word of 2 still decodes as true.
TEST(Wire, BoolReceivedAsTwoIsTrue) {
    rpcUaAuthResult r{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcUaAuthResult, words({0, 2}), r));
    EXPECT_TRUE(r.granted);
    // Inline decoding of the user record's truth values (a block of four words) as well.
    std::string user(4 + 4 * (17 + 33 + 16), '\0');
    // In the block, 2 must read as true and 0 as false, and the last word, read signed, gives -1.
    user += words({2, 0, 0, 0xFFFFFFFFu});
    rpcUaUserDataResult data{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcUaUserDataResult, user, data));
    EXPECT_TRUE(data.accessMode);
    EXPECT_FALSE(data.blocked);
    EXPECT_EQ(data.nextIndex, -1);
}

// In this record the code comes after the variable array: count 2, array length 2, elements 11 and
// 12, then the trailing code word.
TEST(Wire, CodeLastRecord) {
    rpcIfcGetOnuChildrenResult r{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcIfcGetOnuChildrenResult, words({2, 2, 11, 12, 4}), r));
    EXPECT_EQ(r.count, 2u);
    ASSERT_EQ(r.children.children_len, 2u);
    EXPECT_EQ(r.children.children_val[1], 12u);
    EXPECT_EQ(r.code, RPC_IFC_END_OF_LIST);
    // The decoder allocated children_val, so the record is released through its own filter.
    xdr_free((xdrproc_t)xdr_rpcIfcGetOnuChildrenResult, reinterpret_cast<char*>(&r));
}

// Before each test the fixture clears the simulator's call log and injected faults, so call counts
// start at zero and no fault from an earlier test remains.
class Stubs : public ::testing::Test {
protected:
    void SetUp() override {
        simulator().clearCalls();
        simulator().clearFaults();
    }
};

TEST_F(Stubs, EmptyTextTravelsAbsentTextIsRefusedBeforeSending) {
    TestClient ifc(INTERFACE_PROG);
    ASSERT_NE(ifc.get(), nullptr);
    char empty[] = "";
    // The empty string is a real value: it travels as one zero length word, and the daemon answers
    // not found.
    rpcIfcResultId* r = rpc_interface_id_get_1(empty, ifc.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->code, RPC_IFC_NOT_FOUND);
    auto calls = simulator().calls(INTERFACE_PROG);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(hex(calls[0].args), "00000000");

    // A null string cannot be encoded, so the stub returns null with RPC_CANTENCODEARGS before
    // sending; the daemon's call count stays at 1.
    EXPECT_EQ(rpc_interface_id_get_1(nullptr, ifc.get()), nullptr);
    EXPECT_EQ(yrpc_last_status(), RPC_CANTENCODEARGS);
    EXPECT_EQ(simulator().calls(INTERFACE_PROG).size(), 1u);
    // The connection is still in step: the next call goes through.
    char name[] = "ge0/1";
    // The refused call wrote nothing to the stream, so this request is read and answered normally.
    r = rpc_interface_id_get_1(name, ifc.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->code, RPC_IFC_OK);
    EXPECT_EQ(r->id, 1u);
}

TEST_F(Stubs, EmptyHandleReturnsNullAtOnce) {
    // With a null handle both stubs return null without reaching the simulator, which therefore
    // logs no call.
    EXPECT_EQ(rpc_interface_name_get_1(1, nullptr), nullptr);
    EXPECT_EQ(rpc_ua_get_user_data_1(0, nullptr), nullptr);
    EXPECT_TRUE(simulator().calls().empty());
}

TEST_F(Stubs, DaemonSeesDecodedArguments) {
    TestClient ifc(INTERFACE_PROG);
    char text[] = "to the core";
    rpcIfcResultCode* r = rpc_interface_description_set_1(2, text, ifc.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(*r, RPC_IFC_OK);
    auto calls = simulator().calls(INTERFACE_PROG);
    ASSERT_EQ(calls.size(), 1u);
    // The simulator logs each call's procedure number and raw argument bytes; decode parses those
    // bytes again with the argument filter.
    EXPECT_EQ(calls[0].procedure, static_cast<unsigned long>(RPC_INTERFACE_DESCRIPTION_SET));
    auto arg = calls[0].decode<rpc_interface_description_set_1_argument>(
        (xdrproc_t)xdr_rpc_interface_description_set_1_argument);
    EXPECT_EQ(arg->arg1, 2u);
    EXPECT_STREQ(arg->arg2, "to the core");
    // The node model is read under the simulator lock, since the daemon side changes it.
    auto lock = simulator().lock();
    EXPECT_EQ(simulator().node().interfaceById(2)->description, "to the core");
}

TEST_F(Stubs, RefusalInjectedIntoReply) {
    TestClient ifc(INTERFACE_PROG);
    // onReply edits one procedure's reply before it is encoded, turning a success into an error
    // code.
    simulator().onReply<rpcIfcResultName>(INTERFACE_PROG, RPC_INTERFACE_NAME_GET,
                                          [](rpcIfcResultName& r) { r.code = RPC_IFC_ERROR; });
    rpcIfcResultName* r = rpc_interface_name_get_1(1, ifc.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->code, RPC_IFC_ERROR);
}

// A call that times out leaves its connection out of step: the handle is made again.
TEST_F(Stubs, ProcedureThatNeverAnswersTimesOutAndTheHandleIsMadeAgain) {
    yrpc::Handle handle(INTERFACE_PROG, yrpc::Handle::Options{"tcp", 1});
    // noReply makes the daemon accept this procedure but never answer it.
    simulator().noReply(INTERFACE_PROG, RPC_INTERFACE_TYPE_GET);
    {
        // Every call on a yrpc::Handle in this file is made while holding ProgramLock for that
        // handle's program.
        yrpc::ProgramLock lock(INTERFACE_PROG);
        EXPECT_EQ(rpc_interface_type_get_1(1, handle.get()), nullptr);
        EXPECT_EQ(yrpc_last_status(), RPC_TIMEDOUT);
    }
    EXPECT_EQ(simulator().calls(INTERFACE_PROG).size(), 1u);  // received, never answered
    yrpc::ProgramLock lock(INTERFACE_PROG);
    // After the timeout, a different procedure on the same handle must succeed and carry the
    // daemon's real state.
    rpcIfcResultState* r = rpc_interface_state_get_1(1, handle.get());
    // On failure the message shows the text of the last call status.
    ASSERT_NE(r, nullptr) << clnt_sperrno(yrpc_last_status());
    EXPECT_EQ(r->adminMode, INTF_ADMIN_UP);
}

TEST_F(Stubs, AuthenticateSetsItsOwnTimeOutOnTheHandle) {
    TestClient ua(USERACCOUNTING_PROG);
    char user[] = "admin";
    char pw[] = "wrong";
    rpcUaAuthResult* r = rpc_ua_authenticate_1(user, pw, ua.get());
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r->code, RPC_UA_OK);
    timeval tv{};
    ASSERT_TRUE(clnt_control(ua.get(), CLGET_TIMEOUT, reinterpret_cast<char*>(&tv)));
    // CLGET_TIMEOUT reads back the total timeout left on the handle: the 120 seconds the
    // authenticate stub set, not the client's default.
    EXPECT_EQ(tv.tv_sec, 120);
}

// A stub's result is released by its next call, also when that call fails: no leak under
// valgrind, and the old texts are gone.
TEST(StubResult, NextCallReleasesPreviousResult) {
    TestClient ifc(INTERFACE_PROG);
    rpcIfcResultDescription* first = rpc_interface_description_get_1(1, ifc.get());
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->description, "subscriber aggregation 1");
    rpcIfcResultDescription* second = rpc_interface_description_get_1(5, ifc.get());
    // Each stub keeps one static result: the second call returns the same pointer, with its
    // contents replaced.
    ASSERT_EQ(second, first);
    EXPECT_STREQ(second->description, "uplink A");
    // Even a call that fails at once on a null handle frees the previous result's strings, leaving
    // description null.
    EXPECT_EQ(rpc_interface_description_get_1(5, nullptr), nullptr);
    EXPECT_EQ(first->description, nullptr);
    // Another stub's result is left alone.
    rpcOnuVirtualDataIntfGet* other = rpc_interface_onu_virtual_data_get_1(0, ifc.get());
    ASSERT_NE(other, nullptr);
    rpcIfcResultDescription* again = rpc_interface_description_get_1(1, ifc.get());
    ASSERT_NE(again, nullptr);
    // Calling yet another stub does not disturb the description stub's result.
    EXPECT_EQ(rpc_interface_onu_virtual_data_all_get_1(0, ifc.get()) != nullptr, true);
    EXPECT_STREQ(again->description, "subscriber aggregation 1");
}

TEST_F(Stubs, HandleFoundAgainAfterDaemonRestart) {
    yrpc::Handle handle(INTERFACE_PROG);
    // An attempt takes the program lock and counts as success only when interface 7 comes back
    // with an OK code and the expected type.
    auto call = [&]() -> bool {
        yrpc::ProgramLock lock(INTERFACE_PROG);
        rpcIfcResultType* r = rpc_interface_type_get_1(7, handle.get());
        return r != nullptr && r->code == RPC_IFC_OK && r->type == RPC_IFC_TYPE_GPON_OLT;
    };
    ASSERT_TRUE(call());
    simulator().stopProgram(INTERFACE_PROG);
    EXPECT_FALSE(call());  // the connection is gone
    EXPECT_FALSE(call());  // and the daemon is not registered
    // Once the daemon is back, the same handle serves calls again without the test creating a new
    // one.
    simulator().startProgram(INTERFACE_PROG);
    EXPECT_TRUE(call());
}

// A daemon that restarts while the handle is idle closes its connection: the next call finds
// the daemon again instead of failing on the closed one.
TEST_F(Stubs, HandleIdleThroughADaemonRestartServesTheNextCall) {
    yrpc::Handle handle(INTERFACE_PROG);
    auto call = [&]() -> bool {
        yrpc::ProgramLock lock(INTERFACE_PROG);
        rpcIfcResultType* r = rpc_interface_type_get_1(7, handle.get());
        return r != nullptr && r->code == RPC_IFC_OK && r->type == RPC_IFC_TYPE_GPON_OLT;
    };
    ASSERT_TRUE(call());
    // Two restarts in a row with the handle idle in between; two calls after each check that the
    // first reconnection leaves the handle usable for later calls.
    for (int restart = 0; restart < 2; ++restart) {
        simulator().stopProgram(INTERFACE_PROG);
        simulator().startProgram(INTERFACE_PROG);
        EXPECT_TRUE(call()) << restart;
        EXPECT_TRUE(call()) << restart;
    }
}

TEST_F(Stubs, UserAccountingDownAndBackOverUdp) {
    // A UDP handle has no connection to lose, so it shows recovery on the datagram path.
    yrpc::Handle handle(USERACCOUNTING_PROG, yrpc::Handle::Options{"udp", 0});
    auto call = [&]() -> rpcUaResult {
        yrpc::ProgramLock lock(USERACCOUNTING_PROG);
        char user[] = "monitor";
        char pw[] = "m0nitor-only";
        rpcUaAuthResult* r = rpc_ua_rest_authenticate_1(user, pw, handle.get());
        // A null result maps to -1, a value outside the result codes, so a transport failure
        // cannot pass for a daemon answer.
        return r ? r->code : static_cast<rpcUaResult>(-1);
    };
    ASSERT_EQ(call(), RPC_UA_OK);
    simulator().stopProgram(USERACCOUNTING_PROG);
    EXPECT_EQ(call(), static_cast<rpcUaResult>(-1));
    simulator().startProgram(USERACCOUNTING_PROG);
    EXPECT_EQ(call(), RPC_UA_OK);
}

// Many request threads through shared handles of one program: each reply belongs to its call.
TEST_F(Stubs, ConcurrentCallersNeverInterleave) {
    // A snapshot of every interface's id and name, taken under the simulator lock, is what each
    // reply is checked against.
    std::vector<std::pair<unsigned, std::string>> expected;
    {
        auto lock = simulator().lock();
        for (const auto& i : simulator().node().interfaces) expected.emplace_back(i.id, i.name());
    }
    yrpc::Handle shared(INTERFACE_PROG);
    std::atomic<int> mismatches{0}, failures{0};
    std::vector<std::thread> threads;
    // 32 threads each make 40 calls, each starting at a different offset so that different names
    // are requested at the same time.
    for (int t = 0; t < 32; ++t) {
        threads.emplace_back([&, t] {
            for (int k = 0; k < 40; ++k) {
                const auto& e = expected[(t + k) % expected.size()];
                // The lock covers the call and both reads of the result; the result buffer is
                // shared by every thread of this stub, so reading it after the lock is released
                // could show another thread's reply.
                yrpc::ProgramLock lock(INTERFACE_PROG);
                rpcIfcResultName* r = rpc_interface_name_get_1(e.first, shared.get());
                if (r == nullptr) {
                    ++failures;
                    continue;
                }
                // The name field may fill its size without a NUL, so strnlen bounds the read.
                std::string got(r->name, strnlen(r->name, sizeof r->name));
                std::this_thread::yield();  // another thread would now overwrite an unguarded result
                std::string still(r->name, strnlen(r->name, sizeof r->name));
                // Both reads must equal the expected name: a wrong reply, or one overwritten
                // during the yield, counts as a mismatch.
                if (got != e.second || still != e.second) ++mismatches;
            }
        });
    }
    for (auto& th : threads) th.join();
    // Counters are atomic because all threads update them; any null reply counts as a failure.
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
