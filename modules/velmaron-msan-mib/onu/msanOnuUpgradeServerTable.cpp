// msanOnuUpgradeServerTable: the members of one upgrade server, its reading and the set step.
#include "msanOnuUpgradeServerTable.h"

#include <cstring>

#include "hxRpcCall.h"
#include "hxYang.h"
#include "upgradeTexts.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using hxNode::Allocator;
using hxNode::Leaf;
using Entry = msanOnuUpgradeServerTable::msanOnuUpgradeServerEntry;
using R = Entry::st_BllData;

namespace {

// Serves the upgrade file servers the ONU manager keeps by name. A server is read by name, or all
// of them are read by a first/next walk, and every write is one set call. takeServer turns each
// daemon record into the body record, and the address renders as dotted text, or as empty text
// when it is 0. Writes pass http_POST_PATCH's name check and then parseJson's port check. A POST's
// existence read is done in _createNew, and a PATCH's in _setValues. The set names the name bit
// plus the members the body gave.
constexpr const char* kPortName = "msanOnuUpgradeServerProtocolPortId";

// Body mask bits (leaf positions), which are also the daemon's set mask bits.
constexpr uint32_t kSetName = 0x01, kGivenMembers = 0x3E, kGivenUser = 0x02, kGivenPassword = 0x04, kGivenPort = 0x20;

// The daemon's transfer type 0 is protocol 1; no other is shown or taken.
constexpr hxNode::ValueMap kProtocols[] = {{ONU_TRANSFER_TYPE_0, 1}};

// A port the daemon holds as -1 (none set) reads as 0, so a write of -1 could not read back
// as sent: it is refused as out of range.
constexpr int kNoPort = -1;

// An address of 0 is none: shown as the empty text.
void showAddress(const R& d, rapidjson::Value& v, Allocator& a) {
    std::string dotted;
    if (d.ipAddress != 0) yang::ipv4_unsignedToString(d.ipAddress, dotted);
    v = hxNode::jsonText(dotted, a);
}

// What the daemon gets for an empty user name or password.
const char* orAnonymous(const std::string& text) { return text.empty() ? "anonymous" : text.c_str(); }

}  // namespace

hxResult_t msanOnuUpgradeServerTable::msanOnuUpgradeServerTable_(uriParameters p, request_rec* r) {
    return Entry::listLevel(p, r);
}

// Leaf order fixes the body mask bits that kGivenMembers tests: name 0, user 1, password 2,
// address 3, protocol 4, port 5.
const std::vector<Leaf<R>>& Entry::leaves() {
    static const std::vector<Leaf<R>> table = [] {
        Leaf<R> password = upgradeText<&R::password, kPasswordMax>("msanOnuUpgradeServerUserPassword");
        password.secret = true;
        Leaf<R> address = hxNode::ipv4Address<&R::ipAddress>("msanOnuUpgradeServerIpAddress", "", static_cast<hxResult_t (*)(const R&)>(nullptr), kOnuUpgradeInvalidCode);
        address.writable = true;
        // Replaces the leaf's default rendering with showAddress, so a zero address reads as empty
        // text.
        address.render = showAddress;
        Leaf<R> protocol = hxNode::mapped("msanOnuUpgradeServerProtocol", &R::protocol, kProtocols, kOnuUpgradeInvalidCode);
        protocol.writable = true;
        // The range admits -1 and 0, so parseJson is what refuses them, with their own codes; only
        // 1 to 65535 reaches the daemon.
        Leaf<R> port = hxNode::writable(kPortName, &R::port).within(kNoPort, 65535, kOnuUpgradeInvalidCode);
        return std::vector<Leaf<R>>{
            upgradeText<&R::name, kNameMax>("msanOnuUpgradeServerName"),
            upgradeText<&R::userName, kUserMax>("msanOnuUpgradeServerUserName"),
            password,
            address,
            protocol,
            port,
        };
    }();
    return table;
}

CLIENT* Entry::rpcOnuUpgradeServerRoutine() { return programClient<ONU_PROG>(); }

namespace {

// Converts one daemon record; the port the daemon holds as -1 is read as 0.
void takeServer(R& d, const rpcOnuUpgradeServerConfigTable& s) {
    d.name = yrpc::textOfField(s.name);
    d.userName = yrpc::textOfField(s.userName);
    d.password = yrpc::textOfField(s.password);
    d.ipAddress = s.ipAddress;
    d.protocol = static_cast<long>(s.transferType);
    d.port = s.port == kNoPort ? 0 : s.port;
}

}  // namespace

hxResult_t Entry::_getServer(const std::string& name, st_BllData& data) {
    hxResult_t res = onuManagerCall(
        result(), rpcOnuUpgradeServerRoutine,
        [&](CLIENT* c) { return rpc_onuupgradeserver_get_1(const_cast<char*>(name.c_str()), c); }, kOnuMapReadCode,
        true, [&](const rpcOnuUpgradeServerConfigTableGet* reply) { takeServer(data, reply->server); });
    if (res.code != 0) hxNode::trace(debug(), "%s:%d \n", __func__, __LINE__);
    return res;
}

// The first callback reads the first server, the second appends the server just read, and the
// third reads the one after the last name kept. found tells the walk whether the step produced an
// entry.
hxResult_t Entry::_getServerAll(std::vector<st_BllData>& servers) {
    servers.clear();
    st_BllData last;
    auto keep = [&](const rpcOnuUpgradeServerConfigTableGet* reply) { takeServer(last, reply->server); };
    hxResult_t res = onuManagerWalk(
        sHxModuleName,
        [&](bool& found) {
            hxResult_t step = onuManagerCall(result(), rpcOnuUpgradeServerRoutine,
                                             [](CLIENT* c) { return rpc_onuupgradeserver_first_get_1(c); },
                                             kOnuMapReadCode, true, keep);
            found = step.code == 0;
            // No server at all is an empty table.
            return step.backendCode == kOnuEmptyList ? result() : step;
        },
        [&]() {
            servers.push_back(last);
            return result();
        },
        [&](bool& found) {
            // Copied before the call, because keep rewrites last from the reply of this same call.
            const std::string previous = last.name;
            hxResult_t step = onuManagerCall(
                result(), rpcOnuUpgradeServerRoutine,
                [&](CLIENT* c) { return rpc_onuupgradeserver_next_get_1(const_cast<char*>(previous.c_str()), c); },
                kOnuMapReadCode, true, keep);
            found = step.code == 0;
            // A refusal ends the list; no reply fails the read.
            return step.code != 0 && step.backendCode == 0 ? step : result();
        });
    if (res.code != 0) hxNode::trace(debug(), "%s:%d \n", __func__, __LINE__);
    return res;
}

hxResult_t Entry::_delete(const std::string& name) {
    hxResult_t res = onuManagerCall(
        result(), rpcOnuUpgradeServerRoutine,
        [&](CLIENT* c) { return rpc_onuupgradeserver_delete_1(const_cast<char*>(name.c_str()), c); }, kOnuMapReadCode,
        true);
    if (res.code != 0) hxNode::trace(debug(), "%s:%d \n", __func__, __LINE__);
    return res;
}

// The name is checked before the body is read: an empty name is 14, and one longer than kNameMax
// (16) is 273, naming the key.
hxResult_t Entry::http_POST_PATCH(bool post, uriParameters p, request_rec* r) {
    if (p[1].empty()) return fail(14, __LINE__);
    if (p[1].size() > kNameMax) return fail(kOnuUpgradeInvalidCode, __LINE__, kKeyName);
    return Mib::http_POST_PATCH(post, p, r);
}

hxResult_t Entry::http_DELETE(uriParameters p, request_rec* r) {
    if (p[1].empty()) return fail(14, __LINE__);
    return Mib::http_DELETE(p, r);
}

// The port is checked only when the body gave it: -1 is 32 and 0 is 273.
hxResult_t Entry::parseJson(st_BllData& data, rapidjson::Value& body) {
    hxResult_t res = Mib::parseJson(data, body);
    if (res.code != 0 || (data.mask & kGivenPort) == 0) return res;
    if (data.port == kNoPort) return fail(32, __LINE__, kPortName);
    if (data.port == 0) return fail(kOnuUpgradeInvalidCode, __LINE__, kPortName);
    return res;
}

// Reads the server by name. If it is found, the POST fails with 262. Not found (263) marks the
// record for creation, and any other failure is passed up.
hxResult_t Entry::_createNew(st_BllData& data) {
    st_BllData current;
    hxResult_t res = _getServer(data.name, current);
    if (res.code == 0) return fail(262, __LINE__, kKeyName);
    if (res.code != kNotFoundCode) return res;
    data.create = true;
    return result();
}

hxResult_t Entry::_setValues(st_BllData& data) {
    if (!data.create) {
        st_BllData current;
        hxResult_t res = _getServer(data.name, current);
        if (res.code != 0) return res;
    }
    rpcOnuUpgradeServerConfigTable s;
    std::memset(&s, 0, sizeof s);
    // The name bit is always set, since the daemon finds the server by it.
    s.mask = kSetName | (data.mask & kGivenMembers);
    copyText(s.name, data.name);
    // User name and password are filled only when the body gave them; when it did not, they stay
    // zeroed, and the mask does not name them.
    if ((data.mask & kGivenUser) != 0) copyText(s.userName, orAnonymous(data.userName));
    if ((data.mask & kGivenPassword) != 0) copyText(s.password, orAnonymous(data.password));
    // Address, protocol and port are always copied; only the mask tells the daemon which of them
    // to apply.
    s.ipAddress = data.ipAddress;
    s.transferType = static_cast<rpcOnuUpgradeServerTransferType>(data.protocol);
    s.port = data.port;
    hxResult_t res = onuManagerCall(result(), rpcOnuUpgradeServerRoutine,
                                    [&](CLIENT* c) { return rpc_onuupgradeserver_set_1(s, c); }, kOnuMapReadCode, true);
    if (res.code != 0) hxNode::trace(debug(), "%s:%d \n", __func__, __LINE__);
    return res;
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
