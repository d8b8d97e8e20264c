// The SNTP client unicast server table: only its variation points.
#include "agentSntpClientUcastServerTable.h"

#include <algorithm>
#include <cstring>

#include "hxBll.h"
#include "hxRpcCall.h"
#include "network.h"
#include "sntpConfig.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

namespace {

// The number of server slots that _createNew scans for a free one or a duplicate.
constexpr int kSlots = 4;
constexpr const char* kAddressLabel = "Server IP Address";

// The first slot holding the address; an empty address names no slot (a free one is no server).
rpcSntpSrvHost* slotOf(rpcSntpConfigHost& config, const std::string& address) {
    // Free slots hold an empty address, so without this check an empty key would match the first
    // free slot.
    if (address.empty()) return nullptr;
    for (auto& slot : config.servers)
        if (yrpc::textOfField(slot.server) == address) return &slot;
    return nullptr;
}

void putAddress(rpcSntpSrvHost& slot, const std::string& address) {
    // The whole field is zeroed first and at most its size less one bytes are copied, so the
    // address always ends in a NUL and nothing from an older, longer address remains. An empty
    // string yields an all-zero field, which marks the slot free.
    std::memset(slot.server, 0, sizeof slot.server);
    std::memcpy(slot.server, address.data(), std::min(address.size(), sizeof slot.server - 1));
}

}  // namespace

const hxNode::Expression kSntpServerLevel = {"([a-zA-Z0-9\\-]+)(=([a-zA-Z0-9.\\-]+))?(\\/([a-zA-Z0-9\\-]+))?",
                                             {1, 3, 5}, 3};

using Server = agentSntpClientUcastServerEntry;

const std::vector<hxNode::Leaf<Server::st_BllData>>& Server::leaves() {
    using R = st_BllData;
    // Bits of the mask in leaf order: address 0x1, version 0x4, precedence 0x8.
    static const std::vector<hxNode::Leaf<R>> table = [] {
        // A free text, as the daemon's client resolves names; one its slot cannot hold is refused.
        hxNode::Leaf<R> address = hxNode::mib::writable(kKeyName, &R::address, kAddressLabel);
        // A body address longer than kAddressMax is refused with badValueCode 27 rather than
        // stored cut.
        address.fromText = [](R& d, const std::string& text) {
            if (text.size() > kAddressMax) return false;
            d.address = text;
            return true;
        };
        address.badValueCode = 27;
        return std::vector<hxNode::Leaf<R>>{
            address,
            hxNode::computed<R>("agentSntpClientUcastServerPort", &showSntpPort<R>),
            hxNode::mib::writable("agentSntpClientUcastServerVersion", &R::version, "Version"),
            hxNode::mib::writable("agentSntpClientUcastServerPrecedence", &R::precedence, "Precedence"),
        };
    }();
    return table;
}

hxResult_t Server::http_methods(uriParameters p, request_rec* r) {
    // Runs for every method before the template reads anything, so a GET, POST, PATCH or DELETE
    // with too long a key all get 27.
    if (p[1].size() > kAddressMax) return fail(27, __LINE__, kAddressLabel);
    return Mib::http_methods(p, r);
}

hxResult_t Server::parseJson(st_BllData& data, rapidjson::Value& body) {
    hxResult_t res = Mib::parseJson(data, body);
    // The check applies only when the body gave the address; otherwise the URL key stands.
    if (res.code != 0 || !bodyGave(data, kKeyName)) return res;
    // A URL key names the address when the level takes "<entry>=<address>" with all of it as key.
    const std::string level = std::string(kEntryName) + "=" + data.address;
    if (data.address.empty() || hxNode::parseLevel(level, kSntpServerLevel)[1] != data.address)
        return fail(28, __LINE__, kAddressLabel);
    return res;
}

namespace {

// Copies the slot's four numbers and its address; value is carried but never shown, so a write can
// put it back unchanged.
Server::st_BllData serverOf(const rpcSntpSrvHost& slot) {
    Server::st_BllData s;
    s.address = yrpc::textOfField(slot.server);
    s.version = slot.sntpVersion;
    s.precedence = slot.precedence;
    s.value = slot.value;
    return s;
}

}  // namespace

hxResult_t Server::_getDataAll(std::vector<st_BllData>& servers) {
    rpcSntpConfigWSHost config{};
    hxResult_t res = hxBll::network::sntp_get(config);
    if (res.code != 0) return res;
    for (const auto& slot : config.config.servers)
        if (slot.server[0] != '\0') servers.push_back(serverOf(slot));
    return res;
}

// One server by its address, for the template's keyed reads (a keyed GET filters the list).
hxResult_t Server::_getData(const std::string& address, st_BllData& data) {
    rpcSntpConfigWSHost config{};
    hxResult_t res = hxBll::network::sntp_get(config);
    if (res.code != 0) return res;
    const rpcSntpSrvHost* slot = slotOf(config.config, address);
    // 302 when no used slot holds the address, an empty address included.
    if (slot == nullptr) return fail(302, __LINE__);
    data = serverOf(*slot);
    return res;
}

hxResult_t Server::_createNew(st_BllData& data) {
    hxResult_t res = changeSntpConfig([&](rpcSntpConfigHost& config) {
        // The loop goes through every slot, so the last free slot wins. With slots 0 and 2 free,
        // the server goes into slot 2. A duplicate anywhere in the four slots still returns 300
        // before anything is placed.
        int free = -1;
        for (int k = 0; k < kSlots; ++k) {
            rpcSntpSrvHost& slot = config.servers[k];
            if (slot.server[0] == '\0') free = k;
            else if (yrpc::textOfField(slot.server) == data.address) return fail(300, __LINE__, "SNTP Server");
        }
        if (free < 0) return fail(301, __LINE__, "SNTP Server");
        rpcSntpSrvHost& slot = config.servers[free];
        putAddress(slot, data.address);
        slot.precedence = data.precedence;
        slot.sntpVersion = data.version;
        slot.value = data.value;
        return result();
    });
    // placed tells _setValues that the slot already holds the body's values, so the POST does not
    // run a second read and update.
    data.placed = res.code == 0;
    return res;
}

hxResult_t Server::_update(const st_BllData& data) {
    // The leaf-order mask bits for version and precedence. The address is the key and the port is
    // computed, so only these two members are written over the slot.
    constexpr uint32_t kVersionGiven = 0x4, kPrecedenceGiven = 0x8;
    return changeSntpConfig([&](rpcSntpConfigHost& config) {
        rpcSntpSrvHost* slot = slotOf(config, data.address);
        if (slot == nullptr) return fail(302, __LINE__);
        if (data.mask & kVersionGiven) slot->sntpVersion = data.version;
        if (data.mask & kPrecedenceGiven) slot->precedence = data.precedence;
        return result();
    });
}

hxResult_t Server::_delete(const std::string& address) {
    return changeSntpConfig([&](rpcSntpConfigHost& config) {
        rpcSntpSrvHost* slot = slotOf(config, address);
        // The missing server is reported under the network module's name with 162, not under this
        // table's.
        if (slot == nullptr) return hxResult(hxBll::network::sHxModuleName, 162, "SNTP Server");
        // A default record supplies precedence 1 and version 4. value stays as the slot held it.
        const st_BllData defaults;
        putAddress(*slot, "");
        slot->precedence = defaults.precedence;
        slot->sntpVersion = defaults.version;
        return result();
    });
}

hxResult_t Server::http_DELETE(uriParameters p, request_rec* r) {
    // A DELETE without a key reads no body and goes to _delete with an empty address, which slotOf
    // never matches, so the answer is 162 and no slot changes.
    if (p[1].empty()) return _delete("");
    return Mib::http_DELETE(p, r);
}

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
