// ietf-ptp: the "ptp" container with the switch of the PTP application ("enabled") and the
// PTP clock instances ("instance-list"), both kept by the PTP daemon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hxNode.h"
#include "hxRpcCall.h"
#include "ptp.h"

namespace ietf_ptp {

namespace ptp {

// Routing level of the "ptp" container: "enabled", "instance-list" (with up to three keys),
// "tod" (not served).
hxResult_t ptp(uriParameters p, request_rec* r);

// The daemon's message of a reply, up to its first NUL and never past its field.
inline const RpcPtpResultS& ptpResultOf(const RpcPtpResultS* reply) { return *reply; }
template <class R>
const RpcPtpResultS& ptpResultOf(const R* reply) {
    return reply->result;
}

// One call of the PTP daemon: no handle or no reply is 30; a refusal is failCode with the
// daemon's code as back-end code and its message as info. `copy` runs on success only, while
// the stub's result is still ours.
template <class Stub, class Copy>
hxResult_t ptpCall(hxResult_t res, CLIENT* (*creator)(), int failCode, Stub stub, Copy copy) {
    return hxRpcCallWithText(
        std::move(res), PTP_PROG, creator, stub, [](const auto* reply) { return int(ptpResultOf(reply).code); },
        [](const auto* reply) { return yrpc::textOfField(ptpResultOf(reply).text); }, failCode, copy);
}

// The switch of the PTP application: read from the clock statistics, set by start and stop.
class enabled : public hxNode::Node<enabled> {
public:
    static constexpr const char* sHxModuleName = "enabled";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const char* kWrappers[] = {"ietf-ptp", "ptp"};

    struct st_BllData {
        bool enabled = false;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

    static hxResult_t http_methods(uriParameters p, request_rec* r);
    static hxResult_t http_GET(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a, request_rec* r);
    static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value,
                                             hxNode::Allocator& a);
    static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r);
    static hxResult_t http_POST_PATCH_single(bool post, uriParameters p, bool given, rapidjson::Value& body);
    // Slot 1 holds the switch's value ("enabled=true"), which the write reads itself (6701).
    static std::string writeLeaf(const uriParameters&) { return std::string(); }
    static hxResult_t _getData(st_BllData& data);
    static hxResult_t _setValues(st_BllData& data);
    static hxResult_t ptp_getPtpState(st_BllData& data);
    static hxResult_t ptp_startPtp(st_BllData data);
    static hxResult_t ptp_stopPtp(st_BllData data);
    static CLIENT* rpcPtpRoutine();
};

// The clock instances 1 to 4 with their default data set and up to four ports.
class instance_list : public hxNode::Node<instance_list> {
public:
    static constexpr const char* sHxModuleName = "instance-list";
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Number;
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kDelete;
    static constexpr const char* kEntryName = "instance-list";
    // A DELETE needs the instance (6711) and reads no body.
    static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::NotRead;
    static constexpr const char* kKeyName = "instance-number";
    static constexpr const char* kWrappers[] = {"ietf-ptp", "ptp"};

    static constexpr unsigned kMaxInstance = 4;
    static constexpr unsigned kMaxPorts = 4;

    // instanceMask
    static constexpr uint32_t kInstanceGiven = 0x1;
    static constexpr uint32_t kPortsRead = 0x8;
    static constexpr uint32_t kStreamsRead = 0x10;
    static constexpr uint32_t kDefaultDsRead = 0x1000;
    // defaultDsMask
    static constexpr uint32_t kNumberPorts = 0x4;
    static constexpr uint32_t kDomainNumber = 0x100;
    static constexpr uint32_t kSlaveOnly = 0x200;
    static constexpr uint32_t kPtpMode = 0x400;
    static constexpr uint32_t kSyncMode = 0x800;
    static constexpr uint32_t kProfile = 0x1000;
    static constexpr uint32_t kAnnounceTimeout = 0x2000;
    static constexpr uint32_t kHoldOffTime = 0x4000;
    // portMask
    static constexpr uint32_t kPortNumber = 0x1;
    static constexpr uint32_t kUnderlyingInterface = 0x2;
    static constexpr uint32_t kTransportLayer = 0x4;
    static constexpr uint32_t kTransferType = 0x8;
    static constexpr uint32_t kUnicastNegotiation = 0x10;
    static constexpr uint32_t kClockAddress = 0x20;
    static constexpr uint32_t kPriority = 0x40;

    // Longest texts a port takes.
    static constexpr size_t kInterfaceNameMax = 19;
    static constexpr size_t kClockAddressMax = 49;

    struct st_PortData {
        uint16_t portNumber = 0;
        std::string underlyingInterface;
        int transportLayer = 0;      // 0 ipv4
        int transferType = 0;        // 0 multicast, 1 unicast
        int unicastNegotiation = 0;  // 0 enabled, 1 disabled
        std::string clockAddress;
        uint32_t priority = 0;
    };

    struct st_BllData {
        uint32_t instanceNumber = 0;
        uint16_t numberPorts = 0;
        uint8_t domainNumber = 0;
        bool slaveOnly = false;
        int ptpMode = 0;              // 1 ordinary, 2 boundary
        int synchronizationMode = 0;  // 0 ptp, 1 hybrid
        int profile = 0;              // 3 G.8275.1, 5 G.8275.2
        uint32_t announceTimeoutIntervals = 0;
        uint32_t holdOffTime = 0;
        st_PortData ports[kMaxPorts];
        uint32_t portCount = 0;
        uint32_t instanceMask = 0;
        uint32_t defaultDsMask = 0;
        uint32_t portMask = 0;
    };

    static hxResult_t http_methods(uriParameters p, request_rec* r);
    static hxResult_t http_GET(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a, request_rec* r);
    static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value,
                                             hxNode::Allocator& a);
    static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r);
    static hxResult_t http_POST_PATCH_single(bool post, uriParameters p, bool given, rapidjson::Value& body);
    static hxResult_t http_DELETE(uriParameters p, request_rec* r);
    // The level's slots 1 to 3 are key parts; the router puts the member named below the
    // entry, if any, in this slot for a DELETE, and leaves it in the tail, where a write's
    // check reads it.
    static constexpr size_t kMemberSlot = 4;
    static constexpr bool kLeafInTail = true;
    static std::string deleteLeaf(const uriParameters& p) { return p[kMemberSlot]; }
    // The instance's one leaf; "default-ds" and "port-ds-list" hold objects.
    static const std::vector<std::string>& shownLeaves() {
        static const std::vector<std::string> names = {kKeyName};
        return names;
    }

    static hxResult_t createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                 rapidjson::Value& out);
    static hxResult_t createJson_defaultDs(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                           rapidjson::Value& out);
    static hxResult_t createJson_portDsList(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                            rapidjson::Value& out);
    static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);
    static hxResult_t parseJson_defaultDs(st_BllData& data, rapidjson::Value& body);
    static hxResult_t parseJson_portDsList(st_BllData& data, rapidjson::Value& body);

    static hxResult_t _getData(unsigned instance, st_BllData& data);
    static hxResult_t _setValues(st_BllData data);
    // The instance a DELETE's key names (6711 none, 17, 32).
    static hxResult_t deletedInstance(const std::string& key, unsigned& instance);
    // The instance number a body gives (32 above the daemon's range), and whether it is another
    // than the URL's key (43).
    static hxResult_t parseBodyKey(st_BllData& data, rapidjson::Value& body);
    static hxResult_t refuseOtherInstance(const st_BllData& data, unsigned key);

    // The clock's configuration, copied out of the daemon's reply of all four clocks.
    static hxResult_t ptp_getClockInfo(unsigned instance, RpcPtpClockConfigS& clock);
    static hxResult_t ptp_setClockInstance(st_BllData data);
    static hxResult_t ptp_setClockDataset(st_BllData data);
    static hxResult_t ptp_setHoldOffTimer(st_BllData data);
    static hxResult_t ptp_announceTimeout(st_BllData data);
    static hxResult_t ptp_setClockType(st_BllData data);
    static hxResult_t ptp_setPort(st_BllData data);
    static hxResult_t ptp_setStream(st_BllData data);
    static hxResult_t ptp_deleteClockInstance(uint32_t instance);
    static CLIENT* rpcPtpRoutine();
};

}  // namespace ptp

}  // namespace ietf_ptp
