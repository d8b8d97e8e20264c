// The multicast ACL interface table: only its variation points, its look-ups and its writes.
#include "msanMulticastAccessListIntfTable.h"

#include <algorithm>
#include <iterator>

#include "hxRpcCall.h"
#include "interface.h"
#include "multicastAccessLists.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Intf = msanMulticastAccessListIntfTable::msanMulticastAccessListIntfEntry;

namespace {

// Leaf name of the interface part of the key; it also names the part that is missing when a DELETE
// comes without a key.
constexpr const char* kIntfLeaf = "intfName";
constexpr const char* kModeLeaf = "msanMulticastAccessListIntfMode";
// Mask bits of the leaves, in leaf order.
constexpr uint32_t kAclBit = 0x2, kModeBit = 0x4;
// Both key parts are plain names; lookUp and checkUrlAcl pass these two kinds to
// splitCompositeKey, so "<interface>,<acl>" splits into part 0 and part 1 in that order.
constexpr hxNode::PartKind kKeyKinds[] = {hxNode::PartKind::Name, hxNode::PartKind::Name};
// The daemon's actions and the modes shown for them.
constexpr hxNode::ValueMap kModes[] = {{0, 1}, {1, 2}};

}  // namespace

// The entry; the key: the interface (letters and digits, then two escaped slashes, each
// followed by digits) and the ACL; the leaf. The key stays whole in slot 1 for the template,
// which splits it at the comma.
const hxNode::Expression Intf::kLevel = {
    "([a-zA-Z0-9\\-]+)(=((([0-9a-z]+)(%[0-9a-fA-F][0-9a-fA-F][0-9]+)(%[0-9a-fA-F][0-9a-fA-F][0-9]+))"
    "(,([0-9a-zA-Z%_~\\.\\-]+))?))?(\\/([a-zA-Z0-9\\-]+)+)?",
    {1, 3, 11},
    3};

// The table level only hands over to the entry's list level, which runs the entry's look-ups and
// writes.
hxResult_t msanMulticastAccessListIntfTable::msanMulticastAccessListIntfTable_(uriParameters p, request_rec* r) {
    return Intf::listLevel(p, r);
}

CLIENT* Intf::rpcIgmpRoutine() { return programClient<IGMP_PROG>(); }

CLIENT* Intf::rpcInterfaceRoutine() { return programClient<INTERFACE_PROG>(); }

// One function-local instance serves the whole table: _setValues runs its steps, and the POST,
// PATCH and DELETE handlers hold its serialise() handle while the base handler works.
hxNode::RemoveAndAdd& Intf::replacement() {
    static hxNode::RemoveAndAdd steps;
    return steps;
}

// Part order matters: _getData and _delete read key.part(0) as the interface and key.part(1) as
// the ACL.
const std::vector<hxNode::KeyPart<Intf::st_BllData>>& Intf::keyParts() {
    using R = st_BllData;
    static const std::vector<hxNode::KeyPart<R>> parts = {
        hxNode::namePart(kIntfLeaf, &R::interfaceName, 14),
        hxNode::namePart(kMcastAclNameLeaf, &R::aclName, 14),
    };
    return parts;
}

const std::vector<hxNode::Leaf<Intf::st_BllData>>& Intf::leaves() {
    using R = st_BllData;
    static const std::vector<hxNode::Leaf<R>> table = {
        hxNode::writable(kIntfLeaf, &R::interfaceName),
        hxNode::writable(kMcastAclNameLeaf, &R::aclName),
        // Shown from the action (20 for an action without a mode); parseJson reads it.
        hxNode::mapped(kModeLeaf, &R::intfMode, kModes),
    };
    return table;
}

// The base parse fills the two names first. The ACL name is checked against the daemon only when
// the body set it (kAclBit). The mode is read here by hand because the leaf table only maps it for
// display: 1 or 2 is accepted, anything else is 21.
hxResult_t Intf::parseJson(st_BllData& data, rapidjson::Value& body) {
    hxResult_t res = Mib::parseJson(data, body);
    if (res.code != 0) return res;
    if ((data.mask & kAclBit) != 0) {
        res = mcast_acl::checkName(result(), data.aclName);
        if (res.code != 0) return res;
    }
    int mode = 0;
    // An answer of 1 means the read failed and res holds the error. 0 means a number was read. Any
    // other answer leaves the mode unset, so kModeBit stays clear.
    const int answer = hxJson::checkRead_Number(kModeLeaf, body, mode, res, "");
    if (answer == 1) return res;
    if (answer == 0) {
        if (mode != 1 && mode != 2) return fail(21, __LINE__, kModeLeaf);
        // Shown mode to daemon action, the reverse of kModes: mode 2 gives intfMode 1 and sets
        // kModeBit, which _createNew and _setValues test.
        data.intfMode = mode - 1;
        data.mask |= kModeBit;
    }
    return result();
}

// ---- the interface program ----------------------------------------------------------------

hxResult_t Intf::_getInterfaceIdFromName(const std::string& name, unsigned& id) {
    // A call that reaches the daemon can still carry a non-zero status. That becomes 131 even
    // though the transport succeeded, and id is written only when both succeed.
    int status = 0;
    unsigned found = 0;
    hxResult_t res = hxRpcCall(
        result(), INTERFACE_PROG, rpcInterfaceRoutine,
        [&](CLIENT* c) { return rpc_interface_id_get_1(const_cast<char*>(name.c_str()), c); }, hxNoStatus, 0,
        [&](const rpcIfcResultId* reply) {
            status = reply->code;
            found = reply->id;
        });
    if (res.code == 0 && status != 0) return fail(131, __LINE__);
    if (res.code == 0) id = found;
    return res;
}

// The same pattern as the id look-up: 131 for a non-zero status, and name is untouched unless the
// call and the status both succeed.
hxResult_t Intf::_getInterfaceNameFromId(unsigned id, std::string& name) {
    int status = 0;
    std::string found;
    hxResult_t res = hxRpcCall(
        result(), INTERFACE_PROG, rpcInterfaceRoutine, [&](CLIENT* c) { return rpc_interface_name_get_1(id, c); },
        hxNoStatus, 0,
        [&](const rpcIfcResultName* reply) {
            status = reply->code;
            found = yrpc::textOfField(reply->name);
        });
    if (res.code == 0 && status != 0) return fail(131, __LINE__);
    if (res.code == 0) name = found;
    return res;
}

// ---- reading ------------------------------------------------------------------------------

hxResult_t Intf::readAttachments(const std::string& intf, const std::string& acl, bool first,
                                 std::vector<st_BllData>& attachments) {
    // The output is cleared first, so any failure returns with only the attachments gathered
    // before it.
    attachments.clear();
    std::vector<rpcIgmpMCastAclStatus> records;
    hxResult_t res = hxRpcCall(
        result(), IGMP_PROG, rpcIgmpRoutine, [](CLIENT* c) { return rpc_igmp_acl_get_all_acl_statuses_1(c); },
        [](const rpcIgmpResultMCastAclStatus* reply) { return reply->code; }, 160,
        [&](const rpcIgmpResultMCastAclStatus* reply) {
            // At most kMaxWalkSteps interface records are copied, however many the daemon sends.
            const u_int count = std::min<u_int>(reply->statuses.statuses_len, hxNode::kMaxWalkSteps);
            records.assign(reply->statuses.statuses_val, reply->statuses.statuses_val + count);
        });
    if (res.code != 0) {
        hxNode::traceFailure(debug(), __func__, __LINE__);
        return res;
    }
    for (const rpcIgmpMCastAclStatus& record : records) {
        const size_t used = yrpc::entriesInVector(record.aclCount, record.acls);
        // Records with no ACLs are skipped before the interface program is asked for their name,
        // which saves one RPC for each of them.
        if (used == 0) continue;
        std::string name;
        // A name that cannot be resolved (131 or a transport error) ends the whole read, not just
        // this record.
        res = _getInterfaceNameFromId(record.intfId, name);
        if (res.code != 0) return res;
        if (!intf.empty() && name != intf) continue;
        for (size_t k = 0; k < used; ++k) {
            st_BllData data;
            data.aclName = yrpc::textOfField(record.acls[k].name);
            if (!acl.empty() && data.aclName != acl) continue;
            data.interfaceName = name;
            // previousMode keeps the action as read, so _setValues can restore it when the new
            // attach is refused.
            data.intfMode = data.previousMode = record.acls[k].action;
            data.intfId = record.intfId;
            // Marks the record as read from the daemon; _setValues changes only such records.
            data.current = true;
            attachments.push_back(data);
            // With `first` the first matching ACL ends the read. The total is also capped at
            // kMaxWalkSteps, counted across interfaces.
            if (first || attachments.size() >= hxNode::kMaxWalkSteps) return res;
        }
    }
    return res;
}

hxResult_t Intf::_getAclVectorPerIntfAll(std::vector<st_BllData>& attachments) {
    return readAttachments("", "", false, attachments);
}

hxResult_t Intf::_getAclVectorPerIntfByIntf(const std::string& intf, std::vector<st_BllData>& attachments) {
    return readAttachments(intf, "", false, attachments);
}

hxResult_t Intf::_getAclPerIntfByIntfAclName(const std::string& intf, const std::string& acl, st_BllData& data) {
    std::vector<st_BllData> attachments;
    hxResult_t res = readAttachments(intf, acl, true, attachments);
    if (res.code != 0) return res;
    // No attachment matches both names, so the answer is 160.
    if (attachments.empty()) return fail(160, __LINE__);
    data = attachments.front();
    return res;
}

hxResult_t Intf::_getData(const hxNode::Key& key, st_BllData& data) {
    return _getAclPerIntfByIntfAclName(key.part(0), key.part(1), data);
}

// A query keeps what the look-up found: it already holds only the key's parts.
hxResult_t Intf::lookUp(const std::string& raw, bool, std::vector<st_BllData>& attachments) {
    hxNode::Key key;
    if (!raw.empty() && !hxNode::splitCompositeKey(raw, kKeyKinds, std::size(kKeyKinds), key))
        return levelFail(17, __LINE__);
    if (!key.has(0)) return _getAclVectorPerIntfAll(attachments);
    if (!key.has(1)) return _getAclVectorPerIntfByIntf(key.part(0), attachments);
    st_BllData data;
    hxResult_t res = _getAclPerIntfByIntfAclName(key.part(0), key.part(1), data);
    // The output is written only when the single look-up succeeds.
    if (res.code == 0) attachments.assign(1, data);
    return res;
}

// ---- writing ------------------------------------------------------------------------------

hxResult_t Intf::attach(const st_BllData& data, unsigned id, int action) {
    // Daemon codes -2, -1 and -28 map to 170, 177 and 178, with 161 given to igmpWrite as the
    // general failure code.
    return mcast_acl::igmpWrite(
        result(), rpcIgmpRoutine,
        [&](CLIENT* c) {
            return rpc_igmp_acl_attach_1(id, const_cast<char*>(data.aclName.c_str()),
                                         static_cast<rpcIgmpAclAction>(action), c);
        },
        {{-2, 170}, {-1, 177}, {-28, 178}}, 161);
}

hxResult_t Intf::detach(const st_BllData& data, unsigned id) {
    return mcast_acl::igmpWrite(
        result(), rpcIgmpRoutine,
        [&](CLIENT* c) { return rpc_igmp_acl_detach_1(id, const_cast<char*>(data.aclName.c_str()), c); },
        {{-2, 170}}, 161);
}

hxResult_t Intf::_createNew(st_BllData& data) {
    // A POST without a mode in the body is refused (163, naming the mode leaf) before any RPC is
    // made.
    if ((data.mask & kModeBit) == 0) return fail(163, __LINE__, kModeLeaf);
    unsigned id = 0;
    // The daemon attaches by interface id, so the name is resolved first; an unknown interface
    // stops here with 131.
    hxResult_t res = _getInterfaceIdFromName(data.interfaceName, id);
    if (res.code != 0) return res;
    return attach(data, id, data.intfMode);
}

// The record read holds the interface's id and the action the attachment had.
hxResult_t Intf::_setValues(st_BllData& data) {
    // Nothing happens, and the result is success, unless the record came from the daemon and the
    // body carried a mode. The steps are detach, attach with the new action, and on refusal attach
    // again with previousMode.
    if (!data.current || (data.mask & kModeBit) == 0) return result();
    return replacement().run([&] { return detach(data, data.intfId); },
                             [&] { return attach(data, data.intfId, data.intfMode); },
                             [&] { return attach(data, data.intfId, data.previousMode); });
}

hxResult_t Intf::_delete(const hxNode::Key& key) {
    st_BllData data;
    // detach uses only the ACL name and the id, so the other fields can stay at their defaults.
    data.aclName = key.part(1);
    unsigned id = 0;
    hxResult_t res = _getInterfaceIdFromName(key.part(0), id);
    if (res.code != 0) return res;
    return detach(data, id);
}

namespace {

// The ACL name of a URL key that the daemon cannot hold.
hxResult_t checkUrlAcl(hxResult_t res, const std::string& raw) {
    hxNode::Key key;
    // A key that does not split is returned as it came, so the base handler reports it; only a
    // well-formed key has its ACL part checked.
    if (!hxNode::splitCompositeKey(raw, kKeyKinds, std::size(kKeyKinds), key)) return res;
    return mcast_acl::checkName(std::move(res), key.part(1));
}

}  // namespace

hxResult_t Intf::http_POST_PATCH(bool post, uriParameters p, request_rec* r) {
    // The URL's ACL name is checked before the hold is taken, so a bad name fails without waiting
    // on other writes.
    hxResult_t res = checkUrlAcl(result(), p[1]);
    if (res.code != 0) return res;
    // `held` lives until the return, so the base POST or PATCH, and any _setValues it calls, runs
    // under the hold.
    auto held = replacement().serialise();
    return Mib::http_POST_PATCH(post, p, r);
}

hxResult_t Intf::http_DELETE(uriParameters p, request_rec* r) {
    // A DELETE without a URL key is refused (14) and no body is read.
    if (p[1].empty()) return fail(14, __LINE__, kIntfLeaf);
    hxResult_t res = checkUrlAcl(result(), p[1]);
    if (res.code != 0) return res;
    auto held = replacement().serialise();
    return Mib::http_DELETE(p, r);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
