// The multicast profile static group table: only its variation points, its walks and its writes.
#include "msanMulticastProfileStaticGroupTable.h"

#include "hxRpcCall.h"
#include "hxYang.h"
#include "mcastprofile.h"
#include "msanMulticastProfileTable.h"
#include "multicastGroups.h"
#include "multicastProfiles.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using StaticGroup = msanMulticastProfileStaticGroupTable::msanMulticastProfileStaticGroupEntry;

namespace {

// This name goes with the 21 that parseJson returns when takeAddress refuses an item's address.
constexpr const char* kAddressLeaf = "msanMulticastProfileStaticGroupIpAddr";
// This is the status that ends a walk; walks stop on it, and _getGroup returns it for a group that
// was not found.
constexpr int kEnd = 45;
// Both parts are read as names; only slot 1 is checked as an address, by addressFits in urlKey.
constexpr hxNode::PartKind kKeyKinds[] = {hxNode::PartKind::Name, hxNode::PartKind::Name};
// Mask bits of the leaves, in leaf order.
constexpr uint32_t kNameBit = 0x1, kAddressBit = 0x2;

// Status and message readers are shared by every call whose reply carries both.
constexpr auto kStatus = [](const auto* reply) { return static_cast<int>(reply->status); };
constexpr auto kText = [](const auto* reply) { return yrpc::textOfField(reply->message); };

// groupIpText stays empty and mask stays 0 for records built from the daemon or the key.
StaticGroup::st_BllData groupOf(const std::string& name, unsigned address) {
    StaticGroup::st_BllData g;
    g.name = name;
    g.groupIpAddr = address;
    return g;
}

}  // namespace

// The entry; the key: the profile, then "," and a dotted address; the leaf (letters and "-").
// The key stays whole in slot 1 for the template, which splits it at the comma.
const hxNode::Expression StaticGroup::kLevel = {
    "([a-zA-Z0-9\\-]+)(=(([0-9a-zA-Z%_~\\.\\-]+)(,([0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+))?))?(\\/([a-zA-Z\\-]+)+)?",
    {1, 3, 8},
    3};

hxResult_t msanMulticastProfileStaticGroupTable::msanMulticastProfileStaticGroupTable_(uriParameters p,
                                                                                       request_rec* r) {
    // The whole table is served by the entry's listLevel, which parses the URL with kLevel.
    return StaticGroup::listLevel(p, r);
}

CLIENT* StaticGroup::rpcMulticastProfileRoutine() { return programClient<MCASTPROFILE_PROG>(); }

// The profile part fills name and the address part fills groupIpText, which http_POST converts to
// groupIpAddr.
const std::vector<hxNode::KeyPart<StaticGroup::st_BllData>>& StaticGroup::keyParts() {
    using R = st_BllData;
    // A body item gives each part the URL lacks (163 when neither does).
    static const std::vector<hxNode::KeyPart<R>> parts = {
        hxNode::namePart(kMcastProfileNameLeaf, &R::name, 163),
        hxNode::namePart(kAddressLeaf, &R::groupIpText, 163),
    };
    return parts;
}

// This order fixes the mask bits: the profile name is 0x1 and the address is 0x2, which parseJson
// tests.
const std::vector<hxNode::Leaf<StaticGroup::st_BllData>>& StaticGroup::leaves() {
    using R = st_BllData;
    static const std::vector<hxNode::Leaf<R>> table = {hxNode::writable(kMcastProfileNameLeaf, &R::name),
                                                       mcast_group::addressLeaf<R>(kAddressLeaf)};
    return table;
}

hxResult_t StaticGroup::parseJson(st_BllData& data, rapidjson::Value& body) {
    hxResult_t res = Mib::parseJson(data, body);
    if (res.code != 0) return res;
    // The name is checked with the profile table's checkName only when the body gave it; the
    // address then passes through takeAddress, and its refusal gives 21.
    if ((data.mask & kNameBit) != 0) {
        res = msanMulticastProfileTable::msanMulticastProfileEntry::checkName(result(), data.name);
        if (res.code != 0) return res;
    }
    if (!mcast_group::takeAddress(data, kAddressBit)) return fail(21, __LINE__, kAddressLeaf);
    return result();
}

hxResult_t StaticGroup::urlKey(const std::string& raw, hxNode::Key& key) {
    // The profile part is not checked here, so http_POST and http_DELETE run checkName on it
    // themselves.
    if (!mcast_group::readKey(raw, kKeyKinds, key, [](hxNode::Key& k) { return mcast_group::addressFits(k, 1); }))
        return levelFail(17, __LINE__);
    return result();
}

// ---- reading ------------------------------------------------------------------------------

hxResult_t StaticGroup::_getNextProfile(const std::string& previous, std::string& next) {
    // This returns in `next` the profile after `previous`; lookUp starts from an empty name, and
    // kEnd ends the walk.
    return hxRpcCall(
        result(), MCASTPROFILE_PROG, rpcMulticastProfileRoutine,
        [&](CLIENT* c) { return rpc_get_next_mcast_profile_1(const_cast<char*>(previous.c_str()), c); },
        [](const rpcResultMcastProf* r) { return kStatus(&r->result); }, kEnd,
        [&](const rpcResultMcastProf* r) { next = yrpc::textOfField(r->profile.name); });
}

// This is used as an existence check before POST adds; the reply is not copied (hxNoCopy).
hxResult_t StaticGroup::_getProfile(const std::string& name) {
    return hxRpcCallWithText(
        result(), MCASTPROFILE_PROG, rpcMulticastProfileRoutine,
        [&](CLIENT* c) { return rpc_get_mcast_profile_1(const_cast<char*>(name.c_str()), c); },
        [](const rpcResultMcastProf* r) { return kStatus(&r->result); },
        [](const rpcResultMcastProf* r) { return kText(&r->result); }, 41, hxNoCopy);
}

// This returns in `next` the address after `previous` in the profile; the walks start from 0.
hxResult_t StaticGroup::_getNextGroup(const std::string& name, unsigned previous, unsigned& next) {
    return hxRpcCall(
        result(), MCASTPROFILE_PROG, rpcMulticastProfileRoutine,
        [&](CLIENT* c) { return rpc_get_next_mcast_profile_static_group_1(const_cast<char*>(name.c_str()), previous, c); },
        [](const rpcResultStaticGroup* r) { return kStatus(&r->result); }, kEnd,
        [&](const rpcResultStaticGroup* r) { next = r->group.group; });
}

// The walk starts at address 0 and uses each reply as the next cursor; kEnd stops it with success,
// any other failure returns, and it ends quietly after kMaxWalkSteps. Groups are appended, not
// cleared.
hxResult_t StaticGroup::groupsOf(const std::string& name, std::vector<st_BllData>& groups) {
    unsigned previous = 0;
    for (unsigned step = 0; step < hxNode::kMaxWalkSteps; ++step) {
        unsigned next = 0;
        hxResult_t res = _getNextGroup(name, previous, next);
        if (res.code == kEnd) break;
        if (res.code != 0) return res;
        groups.push_back(groupOf(name, next));
        previous = next;
    }
    return result();
}

hxResult_t StaticGroup::_getGroup(const std::string& name, unsigned address, st_BllData& group) {
    unsigned previous = 0;
    for (unsigned step = 0; step < hxNode::kMaxWalkSteps; ++step) {
        unsigned next = 0;
        hxResult_t res = _getNextGroup(name, previous, next);
        if (res.code != 0) return res;
        if (next == address) {
            group = groupOf(name, next);
            return res;
        }
        previous = next;
    }
    // 5000 groups without the address: not found.
    return fail(kEnd, __LINE__);
}

hxResult_t StaticGroup::lookUp(const std::string& raw, bool query, std::vector<st_BllData>& groups) {
    hxNode::Key key;
    hxResult_t res = urlKey(raw, key);
    if (res.code != 0) return res;
    // An empty name means no profile was given.
    const std::string& name = key.part(0);
    const unsigned address = key.has(1) ? key.numberOf(1) : 0;
    // Without a query but with a profile, only that profile is read: all its groups, or the one
    // address, where kEnd becomes 41.
    if (!query && !name.empty()) {
        if (address == 0) return groupsOf(name, groups);
        st_BllData group;
        res = _getGroup(name, address, group);
        if (res.code == kEnd) return fail(41, __LINE__);
        if (res.code == 0) groups.push_back(group);
        return res;
    }
    // Otherwise every profile is walked. With a query and a profile, the other profiles are
    // skipped; for example "p1" reads only p1's groups, and an address keeps only matching groups.
    std::string previous;
    for (unsigned step = 0; step < hxNode::kMaxWalkSteps; ++step) {
        std::string next;
        res = _getNextProfile(previous, next);
        if (res.code == kEnd) break;
        if (res.code != 0) return res;
        // previous advances before the name test, so skipped profiles still move the cursor.
        previous = next;
        if (!name.empty() && next != name) continue;
        std::vector<st_BllData> own;
        res = groupsOf(next, own);
        if (res.code != 0) return res;
        for (const st_BllData& g : own)
            if (address == 0 || g.groupIpAddr == address) groups.push_back(g);
    }
    return result();
}

// ---- writing ------------------------------------------------------------------------------

hxResult_t StaticGroup::_createNew(const std::vector<st_BllData>& groups) {
    // Groups are added in order; the first refusal (mapped with 42) returns, and earlier adds
    // stay.
    for (const st_BllData& g : groups) {
        hxResult_t res = hxRpcCallWithText(
            result(), MCASTPROFILE_PROG, rpcMulticastProfileRoutine,
            [&](CLIENT* c) {
                return rpc_set_mcast_profile_multicast_static_group_ip_1(const_cast<char*>(g.name.c_str()),
                                                                         g.groupIpAddr, c);
            },
            kStatus, kText, 42, hxNoCopy);
        if (res.code != 0) return res;
    }
    return result();
}

// One group, or with the address 0 every group of the profile.
hxResult_t StaticGroup::_delete(st_BllData group) {
    // name points into this by-value copy and stays valid for both calls below.
    char* name = const_cast<char*>(group.name.c_str());
    if (group.groupIpAddr == 0)
        return hxRpcCallWithText(
            result(), MCASTPROFILE_PROG, rpcMulticastProfileRoutine,
            [&](CLIENT* c) { return rpc_set_mcast_profile_multicast_static_group_ip_del_all_1(name, c); }, kStatus,
            kText, 44, hxNoCopy);
    return hxRpcCallWithText(
        result(), MCASTPROFILE_PROG, rpcMulticastProfileRoutine,
        [&](CLIENT* c) { return rpc_set_mcast_profile_multicaststaticgroupip_1(name, group.groupIpAddr, c); },
        kStatus, kText, 44, hxNoCopy);
}

// The body's groups, or without a body the key's one group; each checked before the first add:
// its profile held (41), the group not (121). A walk that ends otherwise lets the daemon decide.
hxResult_t StaticGroup::http_POST(uriParameters p, request_rec* r) {
    hxNode::Key key;
    // The URL's profile must pass checkName even when a body supplies the groups.
    hxResult_t res = urlKey(p[1], key);
    if (res.code == 0)
        res = msanMulticastProfileTable::msanMulticastProfileEntry::checkName(result(), key.part(0));
    if (res.code != 0) return res;
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    res = hxNode::readBody(sHxModuleName, r, given, doc, body);
    if (res.code != 0) return res;
    std::vector<st_BllData> groups;
    if (given) {
        bool listForm = false;
        res = readBodyEntries(p, body, groups, listForm);
        if (res.code != 0) {
            hxSyslog(LOG_ERR, "%s:%d \n", __func__, __LINE__);
            return res;
        }
        // Each address is a dotted literal by now, from the key or from the item.
        for (st_BllData& g : groups) yang::ipv4_stringToUnsigned(g.groupIpText, g.groupIpAddr);
    } else {
        // Without a body both key parts (0x3) are needed, else 14.
        if (key.given != 0x3) return fail(14, __LINE__);
        groups.push_back(groupOf(key.part(0), key.numberOf(1)));
    }
    // Duplicate items in one body both pass, since each is compared only with what the daemon
    // already holds.
    for (const st_BllData& g : groups) {
        res = _getProfile(g.name);
        if (res.code != 0) return res;
        st_BllData found;
        res = _getGroup(g.name, g.groupIpAddr, found);
        if (res.code == 0) return fail(121, __LINE__);
        if (res.code != kEnd) return res;
    }
    return _createNew(groups);
}

// By the key only: one group, or with no address (or 0.0.0.0) every group of the profile. With
// both parts a body may only repeat them.
hxResult_t StaticGroup::http_DELETE(uriParameters p, request_rec* r) {
    hxNode::Key key;
    hxResult_t res = urlKey(p[1], key);
    if (res.code == 0)
        res = msanMulticastProfileTable::msanMulticastProfileEntry::checkName(result(), key.part(0));
    // A body is compared with the URL only when the address is given; with the profile alone no
    // body is read.
    if (res.code == 0 && key.has(1)) res = refuseOtherDeleteBodyKey(key, r);
    if (res.code != 0) return res;
    // A missing address gives 0, which _delete turns into removing every group of the profile.
    return _delete(groupOf(key.part(0), key.has(1) ? key.numberOf(1) : 0));
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
