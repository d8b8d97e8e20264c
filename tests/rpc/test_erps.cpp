// ERPS program against the stand-in daemon: instances created, configured and deleted, the
// protected VLANs in their text form, the ring ports, and what the reads select.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "erps.h"
#include "progs/erps_state.h"
#include "rpc_fixture.h"

namespace {

// Ring name passed to every ring-config read here; the reads select by instance id, and the array
// is non-const because the stub takes char*.
char kAnyRing[] = "INVALID";

class ErpsDaemon : public ::testing::Test {
protected:
    // Each test starts from a freshly reset ERPS state, replaced under the simulator lock.
    void SetUp() override {
        auto lock = simulator().lock();
        simulator().reset<nodesim::Erps>();
    }
    // Returns the protected VLAN list stored for an instance; the instance must exist, since the
    // find result is dereferenced unchecked.
    static std::vector<unsigned> vlansOf(unsigned id) {
        auto lock = simulator().lock();
        return simulator().state<nodesim::Erps>().instances.find({id})->dataVlans;
    }
    // One client for each test, created with the fixture.
    TestClient erps{ERPS_PROG};
};

// A null reply maps to -1, which matches no status.
int status(const rpcErpsResult* r) { return r == nullptr ? -1 : static_cast<int>(*r); }

TEST_F(ErpsDaemon, InstancesCreatedAndDeleted) {
    // Instance id 0 is refused.
    EXPECT_EQ(status(rpc_erps_create_instance_1(0, erps.get())), ERPS_ERROR);
    // Four instances are accepted, 255 among them; the unary + prints the 8-bit id as a number.
    for (Uint8T id : {7, 255, 1, 2}) EXPECT_EQ(status(rpc_erps_create_instance_1(id, erps.get())), ERPS_OK) << +id;
    // A fifth, and one that exists, are refused.
    EXPECT_EQ(status(rpc_erps_create_instance_1(3, erps.get())), ERPS_ERROR);
    EXPECT_EQ(status(rpc_erps_create_instance_1(7, erps.get())), ERPS_ERROR);

    rpcErpsRingIndexS* index = rpc_erps_get_ring_index_1(erps.get());
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->index.count, 4);
    // The ring index lists instances in creation order, not sorted.
    EXPECT_EQ(std::vector<int>(index->index.instanceIds, index->index.instanceIds + 4),
              (std::vector<int>{7, 255, 1, 2}));

    EXPECT_EQ(status(rpc_erps_configure_raps_vlan_1(255, 4094, erps.get())), ERPS_OK);
    EXPECT_EQ(status(rpc_erps_enable_instance_1(255, TRUE, erps.get())), ERPS_OK);
    EXPECT_EQ(status(rpc_erps_enable_1(TRUE, erps.get())), ERPS_OK);
    // A read for id 255 returns just that instance, with the R-APS VLAN set above.
    rpcErpsRingS* one = rpc_get_ring_config_1(kAnyRing, 255, erps.get());
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->ring.instanceCount, 1);
    EXPECT_EQ(one->ring.instances[0].instanceId, 255);
    EXPECT_EQ(one->ring.instances[0].rapsVlan, 4094);
    EXPECT_STREQ(one->ring.instances[0].ringName, "ring1");
    {
        // The enable flags are checked directly in the daemon's state, under its lock.
        auto lock = simulator().lock();
        auto& s = simulator().state<nodesim::Erps>();
        EXPECT_TRUE(s.enabled);
        EXPECT_TRUE(s.instances.find({255u})->enabled);
    }

    EXPECT_EQ(status(rpc_erps_delete_instance_1(255, erps.get())), ERPS_OK);
    // Deleting an instance that is already gone is refused.
    EXPECT_EQ(status(rpc_erps_delete_instance_1(255, erps.get())), ERPS_ERROR);
    // An instance the daemon does not hold: status 0, no record.
    one = rpc_get_ring_config_1(kAnyRing, 255, erps.get());
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->result, ERPS_OK);
    EXPECT_EQ(one->ring.instanceCount, 0);
    // Configuring or enabling a deleted instance is refused.
    for (const rpcErpsResult* r : {rpc_erps_configure_raps_vlan_1(255, 10, erps.get()),
                                   rpc_erps_enable_instance_1(255, TRUE, erps.get())})
        EXPECT_EQ(status(r), ERPS_ERROR);
}

TEST_F(ErpsDaemon, ProtectedVlanText) {
    ASSERT_EQ(status(rpc_erps_create_instance_1(3, erps.get())), ERPS_OK);
    // The cases are applied in order to instance 3 and the stored list is checked after each;
    // every refused case leaves {5}, the list from the last accepted case.
    const struct {
        std::string text;
        int status;
        std::vector<unsigned> vlans;
    } cases[] = {
        {"20,10-12", ERPS_OK, {10, 11, 12, 20}},
        {"4096", ERPS_OK, {}},
        {"1-32", ERPS_OK, std::vector<unsigned>{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                                17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}},
        {"", ERPS_OK, {}},
        {"5", ERPS_OK, {5}},
        // Refused without a change.
        {"1-33", ERPS_ERROR, {5}},
        {"0", ERPS_ERROR, {5}},
        {"4095", ERPS_ERROR, {5}},
        {"12-10", ERPS_ERROR, {5}},
        {"10,", ERPS_ERROR, {5}},
        {"10 20", ERPS_ERROR, {5}},
        {"x", ERPS_ERROR, {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        // The text is copied into a mutable string because the stub takes char*.
        EXPECT_EQ(status(rpc_erps_configure_protect_vlan_1(3, text.data(), erps.get())), c.status);
        EXPECT_EQ(vlansOf(3), c.vlans);
    }
    std::string text = "10";
    // Instance 4 was never created, so the text is refused.
    EXPECT_EQ(status(rpc_erps_configure_protect_vlan_1(4, text.data(), erps.get())), ERPS_ERROR);
}

TEST_F(ErpsDaemon, RingPorts) {
    // Interface 7 on ring port 1 is accepted; port value 2 is outside the enum and is refused.
    EXPECT_EQ(status(rpc_erps_configure_ring_port_monitor_1(ERPS_RING_PORT_1, 7, erps.get())), ERPS_OK);
    EXPECT_EQ(status(rpc_erps_configure_ring_port_monitor_1(static_cast<PortIdTypeE>(2), 7, erps.get())), ERPS_ERROR);
    // Ring ports come back even on a read for id 0; port 0 was never set, so its interface stays
    // 0.
    rpcErpsRingS* ring = rpc_get_ring_config_1(kAnyRing, 0, erps.get());
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->ring.ringPorts[0].intfId, 0);
    EXPECT_EQ(ring->ring.ringPorts[1].port, ERPS_RING_PORT_1);
    EXPECT_EQ(ring->ring.ringPorts[1].intfId, 7);
    EXPECT_EQ(status(rpc_erps_delete_ring_port_monitor_1(ERPS_RING_PORT_1, erps.get())), ERPS_OK);
    ring = rpc_get_ring_config_1(kAnyRing, 0, erps.get());
    ASSERT_NE(ring, nullptr);
    // Deleting the monitor puts port 1's interface back to 0.
    EXPECT_EQ(ring->ring.ringPorts[1].intfId, 0);
}

TEST_F(ErpsDaemon, ModeTimersAndPortRoles) {
    ASSERT_EQ(status(rpc_erps_create_instance_1(3, erps.get())), ERPS_OK);
    EXPECT_EQ(status(rpc_erps_configure_mode_1(3, ERPS_NON_REVERTIVE, erps.get())), ERPS_OK);
    // Mode value 2 lies outside the enum and is refused.
    EXPECT_EQ(status(rpc_erps_configure_mode_1(3, static_cast<RevertModeE>(2), erps.get())), ERPS_ERROR);
    // A timer type fills the slot carrying it, wherever it stands; a type no slot carries is refused.
    {
        auto lock = simulator().lock();
        // The slots are seeded directly so that the guard timer sits in the third slot, between
        // two slots of type 3.
        simulator().state<nodesim::Erps>().instances.find({3u})->timers = {
            nodesim::erps::Timer{3, 0}, nodesim::erps::Timer{ERPS_TIMER_WAIT_TO_RESTORE, 5},
            nodesim::erps::Timer{ERPS_TIMER_GUARD, 500}, nodesim::erps::Timer{3, 0}};
    }
    // The guard slot changes from 500 to 70 in place; no slot carries the hold-off type, so that
    // call is refused.
    EXPECT_EQ(status(rpc_erps_configure_ring_timer_1(3, ERPS_TIMER_GUARD, 70, erps.get())), ERPS_OK);
    EXPECT_EQ(status(rpc_erps_configure_ring_timer_1(3, ERPS_TIMER_HOLD_OFF, 1, erps.get())), ERPS_ERROR);
    // A role with its MEP and MA index; MEP 4096 with MA 0 resets the port.
    EXPECT_EQ(status(rpc_erps_configure_port_role_1(3, ERPS_PORT_ROLE_OWNER, ERPS_RING_PORT_1, 10, 3, erps.get())),
              ERPS_OK);
    EXPECT_EQ(status(rpc_erps_configure_port_role_1(3, ERPS_PORT_ROLE_NEIGHBOUR, ERPS_RING_PORT_0, 11, 4, erps.get())),
              ERPS_OK);
    // MEP 4096 with MA 0 resets port 0's role and values to zero.
    EXPECT_EQ(status(rpc_erps_configure_port_role_1(3, ERPS_PORT_ROLE_NORMAL, ERPS_RING_PORT_0, 4096, 0, erps.get())),
              ERPS_OK);
    EXPECT_EQ(status(rpc_erps_configure_port_role_1(3, static_cast<PortRoleE>(4), ERPS_RING_PORT_0, 1, 1, erps.get())),
              ERPS_ERROR);
    // Instance 9 does not exist, so the role is refused.
    EXPECT_EQ(status(rpc_erps_configure_port_role_1(9, ERPS_PORT_ROLE_OWNER, ERPS_RING_PORT_0, 1, 1, erps.get())),
              ERPS_ERROR);

    rpcErpsRingS* one = rpc_get_ring_config_1(kAnyRing, 3, erps.get());
    ASSERT_NE(one, nullptr);
    const ErpsRingInstanceS& record = one->ring.instances[0];
    EXPECT_EQ(record.revertMode, ERPS_NON_REVERTIVE);
    std::vector<std::vector<int>> timers, roles;
    for (const auto& t : record.timers) timers.push_back({t.timer, static_cast<int>(t.value)});
    // Only the guard slot changed: the wait-to-restore slot keeps 5 and both type-3 slots stay 0.
    EXPECT_EQ(timers, (std::vector<std::vector<int>>{{3, 0}, {2, 5}, {1, 70}, {3, 0}}));
    for (const auto& r : record.portRoles) roles.push_back({r.port, r.role, r.mepId, r.megIndex});
    // Port 0 was reset to all zeros, while port 1 keeps the role set for it with MEP 10 and MA
    // index 3.
    EXPECT_EQ(roles, (std::vector<std::vector<int>>{{0, 0, 0, 0}, {1, 1, 10, 3}}));
}

}  // namespace
