// The SNMP community table: only its variation points.
#include "agentSnmpCommunityConfigTable.h"

#include "hxRpcCall.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

using Community = agentSnmpCommunityConfigTable::agentSnmpCommunityConfigEntry;

hxResult_t agentSnmpCommunityConfigTable::agentSnmpCommunityConfigTable_(uriParameters p, request_rec* r) {
    // Every request to the table goes to the entry's list level.
    return Community::listLevel(p, r);
}

CLIENT* Community::rpcNetworkRoutine() { return programClient<NETWORK_PROG>(); }

hxNode::RemoveAndAdd& Community::replacement() {
    // One RemoveAndAdd object is shared by every request; the handlers below serialise on it
    // before writing.
    static hxNode::RemoveAndAdd steps;
    return steps;
}

const std::vector<hxNode::Leaf<Community::st_BllData>>& Community::leaves() {
    using R = st_BllData;
    // The name comes from the URL key; a body may only repeat it.
    static const std::vector<hxNode::Leaf<R>> table = {
        hxNode::mib::writable("agentSnmpCommunityName", &R::name, "Name"),
        hxNode::mib::writable("agentSnmpCommunityAccessMode", &R::accessMode, "Access Mode"),
    };
    return table;
}

// The reply has no status field of its own, and it is copied whole into config.
hxResult_t Community::readCommunities(rpcSnmpCommunityConfig& config) {
    return hxRpcCall(
        result(), NETWORK_PROG, rpcNetworkRoutine, [](CLIENT* c) { return rpc_network_snmpcommunity_get_1(c); },
        hxNoStatus, 0, [&](const rpcSnmpCommunityConfig* reply) { config = *reply; });
}

hxResult_t Community::_getDataAll(std::vector<st_BllData>& communities) {
    rpcSnmpCommunityConfig config{};
    hxResult_t res = readCommunities(config);
    if (res.code != 0) return res;
    // The slots are walked in order, and a slot with an empty name is skipped, so the result lists
    // only the used slots, in slot order.
    for (const auto& slot : config.communities) {
        st_BllData community;
        community.name = yrpc::textOfField(slot.name);
        if (community.name.empty()) continue;  // a free slot
        // The enumeration travels as a signed 32-bit number, which the write passes on as given.
        community.accessMode = community.previousMode = static_cast<int32_t>(slot.access);
        communities.push_back(community);
    }
    return res;
}

// Reads every community and returns the first whose name matches exactly; when none matches, it
// fails with 320.
hxResult_t Community::_getData(const std::string& name, st_BllData& data) {
    std::vector<st_BllData> communities;
    hxResult_t res = _getDataAll(communities);
    if (res.code != 0) return res;
    for (const auto& community : communities)
        if (community.name == name) {
            data = community;
            return res;
        }
    return fail(kNotFoundCode, __LINE__, "Community name");
}

hxResult_t Community::network_snmpCommunityAdd(const std::string& name, long mode, bool add, int failCode) {
    hxResult_t res = result();
    // The community name is set as a secret detail of the result, so it appears in replies but not
    // in syslog.
    hxSetSecretDetail(res, "SNMP community ", name);
    return hxRpcCall(
        res, NETWORK_PROG, rpcNetworkRoutine,
        [&](CLIENT* c) {
            // `add` chooses between adding and removing, and the mode is cast to the daemon's
            // access enumeration.
            return rpc_network_snmpcommunity_add_1(const_cast<char*>(name.c_str()),
                                                   static_cast<rpcSnmpCommunityAccess>(mode), add ? TRUE : FALSE, c);
        },
        hxReplyIsStatus, failCode, hxNoCopy);
}

hxResult_t Community::_createNew(st_BllData& data) {
    // Recording the POST's mode as previousMode lets the restore in _setValues re-add the
    // community as this first add made it.
    data.previousMode = data.accessMode;
    return network_snmpCommunityAdd(data.name, data.accessMode, true, 322);
}

hxResult_t Community::_setValues(st_BllData& data) {
    // The steps are: remove, add with the request's mode, and, if that add is refused, add back
    // with previousMode; every step answers 325 on failure.
    return replacement().run([&] { return network_snmpCommunityAdd(data.name, data.accessMode, false, 325); },
                             [&] { return network_snmpCommunityAdd(data.name, data.accessMode, true, 325); },
                             [&] { return network_snmpCommunityAdd(data.name, data.previousMode, true, 325); });
}

hxResult_t Community::_delete(const std::string& name) {
    // A remove still needs a mode, so read-only is passed; a failure answers 321.
    return network_snmpCommunityAdd(name, NETWORK_SNMP_ACCESS_READ_ONLY, false, 321);
}

hxResult_t Community::checkKey(const std::string& key, int missingCode) {
    // An empty key fails with the caller's code: kMissingKeyCode for POST and PATCH, 280 for
    // DELETE.
    if (key.empty()) return fail(missingCode, __LINE__);
    // A name longer than a slot holds fails with 27, so a name is never cut to fit.
    if (key.size() > kNameMax) return fail(27, __LINE__, "Community name");
    return result();
}

hxResult_t Community::http_POST_PATCH(bool post, uriParameters p, request_rec* r) {
    hxResult_t res = checkKey(p[1], kMissingKeyCode);
    if (res.code != 0) return res;
    // The serialising hold lasts until the base handler returns, so this table's writes run one at
    // a time.
    auto held = replacement().serialise();
    return Mib::http_POST_PATCH(post, p, r);
}

hxResult_t Community::http_DELETE(uriParameters p, request_rec* r) {
    hxResult_t res = checkKey(p[1], 280);
    if (res.code != 0) return res;
    // A DELETE takes the same hold, so it cannot interleave with a remove-and-add.
    auto held = replacement().serialise();
    return Mib::http_DELETE(p, r);
}

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
