// The filtering entries: the router below "filtering-entry" and the list, read from the
// bridge daemon's MAC address table.
#include "filtering_entry.h"

#include <cstring>

#include "hxRpcCall.h"
#include "hxYang.h"

namespace ieee802_dot1q_bridge {
namespace bridges {
namespace filtering_database_ {
namespace filtering_entry_ {

namespace {

// Slots are filled from groups 2, 4, 6 and 8. For example, "=1,10,00-1A-2B-3C-4D-5E/status" gives
// "1", "10", the MAC, and "/status" with its slash. A MAC must be six hyphen-separated hex pairs.
const hxNode::Expression kLevel = {
    "(=([0-9]+))?(,([0-9]+))?(,([0-9a-fA-F]{2}(-[0-9a-fA-F]{2}){5}))?(\\/([a-zA-Z0-9\\-]+))?", {2, 4, 6, 8}, 4};

// These are the only two codes readTable assigns; statusText shows them as "learned" and "mgmt".
constexpr int kLearned = 2;
constexpr int kMgmt = 4;

using Entry = filtering_entry::jsonData_t;

// Any code outside 0 to 4 is shown as "unknown".
const char* statusText(int status) {
    switch (status) {
    case 0: return "other";
    case 1: return "invalid";
    case 2: return "learned";
    case 3: return "self";
    case 4: return "mgmt";
    default: return "unknown";
    }
}

// Always 1, whatever database id the URL gave, because slot 0 is never read.
void renderDatabaseId(const Entry&, rapidjson::Value& v, Allocator&) { v.SetInt(1); }
// Each port becomes an object {"port-ref": id}, in the std::set's ascending order.
void renderPortMap(const Entry& data, rapidjson::Value& v, Allocator& a) {
    v.SetArray();
    for (unsigned port : data.ports) {
        rapidjson::Value ref(rapidjson::kObjectType);
        ref.AddMember("port-ref", port, a);
        v.PushBack(ref, a);
    }
}
// StringRef does not copy the text; this works because statusText returns only string literals,
// which live for the whole program.
void renderStatus(const Entry& data, rapidjson::Value& v, Allocator&) {
    v.SetString(rapidjson::StringRef(statusText(data.status)));
}

}  // namespace

hxResult_t filteringEntry_(uriParameters in, request_rec* r, rapidjson::Value& value, Allocator& a) {
    const std::string text = in[1];
    uriParameters p = hxNode::parseLevel(text, kLevel);
    hxNode::traceSlots(debugSwitch(), __func__, __LINE__, p, 4);
    // The key check runs before any table read, so a rejected key answers 17 without an RPC call.
    if (!hxNode::keyTakenWhole(p)) {
        hxNode::traceFailure(debugSwitch(), __func__, __LINE__);
        return hxResult(sHxModuleName, 17);
    }
    // The child has an empty name and joins whole, so the list's http_methods receives these slots
    // unchanged.
    return hxNode::genA::callChild(hxNode::GenAChild{"", filtering_entry::http_methods, hxNode::Join::Whole}, p, r,
                                    value, a);
}

// ---- the list --------------------------------------------------------------------------

const std::vector<hxNode::Leaf<Entry>>& filtering_entry::leaves() {
    static const std::vector<hxNode::Leaf<Entry>> table = {
        hxNode::computed("database-id", renderDatabaseId),
        hxNode::readOnly("address", &Entry::address),
        hxNode::readOnly("vids", &Entry::vid),
        hxNode::computed("port-map", renderPortMap),
        hxNode::computed("status", renderStatus),
    };
    return table;
}

CLIENT* filtering_entry::rpcBridgeRoutine() { return programClient<BRIDGE_PROG>(); }

hxResult_t filtering_entry::createJson(std::string member, jsonData_t data, bool all, Allocator& a,
                                       rapidjson::Value& out) {
    return createJsonBySubstring(sHxModuleName, leaves(), member, data, all, a, out);
}

hxResult_t filtering_entry::http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value,
                                                   Allocator& a) {
    // The member comes from slot 3, which still carries its leading "/".
    return answer(p, hxNode::leafSelection(p[3], all), value, a, __func__);
}

hxResult_t filtering_entry::http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, Allocator& a,
                                              request_rec* r) {
    // The vector lives here so it outlives answer; the selection may point at it through s.tokens.
    std::vector<std::string> tokens;
    return answer(p, hxNode::querySelection(r, all, tokens), value, a, __func__);
}

// No VLAN id (or 0): the whole table, a MAC given or not; a VLAN id: that VLAN's entries, or
// with a MAC other than 00-00-00-00-00-00 that address's entry in it.
hxResult_t filtering_entry::answer(const uriParameters& p, const hxNode::Selection& s, rapidjson::Value& value,
                                   Allocator& a, const char* function) {
    unsigned vid = 0;
    // With no VLAN key, vid stays 0. A key that is not a number fails with 17.
    if (!p[1].empty() && !hxNode::decodeNumberKey(p[1], vid)) return fail(17, __LINE__);
    unsigned char mac[6] = {};
    if (!p[2].empty()) yang::mac_stringToArrayIeeeType(p[2], mac);
    st_BllData data;
    hxResult_t res;
    // For example, "=1,10" gives vid 10 and a zero MAC, so _getDataVlan is used.
    // "=1,0,00-1A-2B-3C-4D-5E" gives vid 0, so the whole table is read and the MAC is ignored.
    if (vid == 0) {
        res = _getDataAll(data);
    } else if (yang::mac_isZero(mac)) {
        res = _getDataVlan(data, vid);
    } else {
        // The slot is copied because _getDataVlanMac takes a non-const reference.
        std::string text = p[2];
        res = _getDataVlanMac(data, vid, text);
    }
    if (res.code != 0) {
        hxNode::traceFailure(debug(), function, __LINE__);
        return res;
    }
    // The array is built on its own and assigned to value only at the end, so a failing entry
    // leaves the caller's value untouched.
    rapidjson::Value array(rapidjson::kArrayType);
    // Entries come out by VLAN id ascending, then by MAC text order, as the two std::maps hold
    // them.
    for (const auto& [id, addresses] : data.entries) {
        for (const auto& [address, known] : addresses) {
            const jsonData_t entry{id, address, known.flag, known.status, known.ports};
            rapidjson::Value object(rapidjson::kObjectType);
            res = renderSelected<filtering_entry>(entry, s, object, a);
            // One entry that fails to render ends the whole answer with that result.
            if (res.code != 0) return res;
            array.PushBack(object, a);
        }
    }
    value = array;
    return result();
}

// Null pointers mean no VLAN filter and no MAC filter.
hxResult_t filtering_entry::_getDataAll(st_BllData& data) { return readTable(data, nullptr, nullptr, __func__); }

hxResult_t filtering_entry::_getDataVlan(st_BllData& data, unsigned vid) {
    return readTable(data, &vid, nullptr, __func__);
}

hxResult_t filtering_entry::_getDataVlanMac(st_BllData& data, unsigned vid, std::string& mac) {
    unsigned char bytes[6] = {};
    // The text is parsed again into bytes because readTable compares the raw bytes with memcmp.
    yang::mac_stringToArrayIeeeType(mac, bytes);
    return readTable(data, &vid, bytes, __func__);
}

// Every row's interface is looked up before the filters: a row the interface daemon does not
// know fails the read wherever it lies. A read that gets no reply keeps the name and detail of
// the service asked before it.
hxResult_t filtering_entry::readTable(st_BllData& data, const unsigned* vid, const unsigned char* mac,
                                      const char* function) {
    unsigned char own[6] = {};
    // The device's own address is read first so that rows can be marked mgmt. A failure there gets
    // code 6404, as in bridge::_getMacAddress.
    hxResult_t running = hxBll::vxBridge::getDeviceMacAddress(own);
    if (running.code != 0) {
        hxNode::traceFailure(debug(), function, __LINE__);
        running.code = 6404;
        return running;
    }
    char noFilter[] = "";
    // Positions are read from 0 upward until the daemon stops answering BRIDGE_OK, or until
    // kMaxWalkSteps is reached.
    for (unsigned position = 0; position < hxNode::kMaxWalkSteps; ++position) {
        rpcMacTable row{};
        running = hxRpcCall(
            running, BRIDGE_PROG, rpcBridgeRoutine,
            [&](CLIENT* c) { return vxmac_table_get_data_1(position, noFilter, c); }, hxNoStatus, 0,
            [&](const rpcMacTable* reply) { row = *reply; });
        if (running.code != 0) {
            hxNode::traceFailure(debug(), function, __LINE__);
            return running;
        }
        if (row.result != BRIDGE_OK) break;  // past the last row
        const std::string name = yrpc::textOfField(row.intfName);
        rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
        running = hxBll::interfaces::get_InterfaceType(name, type);
        if (running.code != 0) {
            hxNode::traceFailure(debug(), function, __LINE__);
            return running;
        }
        // The VLAN and MAC filters apply only after the interface lookup has succeeded for this
        // row.
        if (vid != nullptr && row.vlanId != *vid) continue;
        if (mac != nullptr && std::memcmp(row.mac, mac, sizeof row.mac) != 0) continue;
        const bool ownAddress = std::memcmp(row.mac, own, sizeof row.mac) == 0;
        std::string text;
        yang::mac_arrayToStringIeeeType(row.mac, text);
        unsigned id = 0;
        running = hxBll::interfaces::interface_stringToId(name, id);
        if (running.code != 0) {
            hxNode::traceFailure(debug(), function, __LINE__);
            return running;
        }
        auto& addresses = data.entries[row.vlanId];
        auto found = addresses.find(text);
        // The same address seen again in the same VLAN only adds its port. The flag and status
        // from the first row are kept.
        if (found != addresses.end()) {
            found->second.ports.insert(id);
            continue;
        }
        macData_t entry;
        // The flag is 1 when the row's entryFlag is clear, and 0 otherwise.
        entry.flag = row.entryFlag ? 0 : 1;
        entry.status = ownAddress ? kMgmt : kLearned;
        entry.ports.insert(id);
        addresses.emplace(text, entry);
    }
    // After the loop, running holds the result of the last successful call.
    return running;
}

}  // namespace filtering_entry_
}  // namespace filtering_database_
}  // namespace bridges
}  // namespace ieee802_dot1q_bridge
