// The named multicast group table: only its variation points, its look-ups and its writes.
#include "msanMulticastGroupTable.h"

#include <algorithm>

#include "hxRpcCall.h"
#include "hxYang.h"
#include "igmp.h"
#include "multicastAccessLists.h"
#include "multicastGroups.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Group = msanMulticastGroupTable::msanMulticastGroupEntry;

namespace {

using mcast_group::kVlanLeaf;
// The address and name leaf names are passed to fail() with 163, so the refusal says which leaf
// the body left out or got wrong.
constexpr const char* kAddressLeaf = "msanMulticastGroupIpAddr";
constexpr const char* kNameLeaf = "msanMulticastGroupName";
// Mask bits of the leaves, in leaf order.
constexpr uint32_t kVlanBit = 0x1, kAddressBit = 0x2, kNameBit = 0x4;
// readKey takes the VLAN as a number in slot 0 and the address as a name in slot kAddressPart, in
// this order; lookUp and http_DELETE read those same slots back.
constexpr hxNode::PartKind kKeyKinds[] = {hxNode::PartKind::Number, hxNode::PartKind::Name};
constexpr size_t kAddressPart = 1;
// Both key parts given.
constexpr unsigned kWholeKey = 0x3;

// These daemon replies are translated by the maps in _createNew (to 175 and 179) and _delete (to
// 176).
constexpr int kNameInUse = static_cast<int>(0x8000007Cu);
constexpr int kPairNamed = static_cast<int>(0x8000007Bu);
constexpr int kNoSuchGroup = -17;

// vlanIndex copies vlan, so a group read from the daemon shows the same VLAN in both fields;
// groupIpText stays empty and mask stays 0.
Group::st_BllData groupOf(const std::string& name, unsigned vlan, unsigned address) {
    Group::st_BllData g;
    g.name = name;
    g.vlan = vlan;
    g.vlanIndex = static_cast<int>(vlan);
    g.groupIpAddr = address;
    return g;
}

// Groups match on VLAN and address alone and the name is ignored, so a record built with an empty
// name still finds the named group in lookUp and checkPresence.
bool samePair(const Group::st_BllData& a, const Group::st_BllData& b) {
    return a.vlan == b.vlan && a.groupIpAddr == b.groupIpAddr;
}

}  // namespace

// The entry; the key: a VLAN of digits, then a comma and a dotted address; the leaf. The key
// stays whole in slot 1 for the template, which splits it at the comma.
const hxNode::Expression Group::kLevel = {
    "([a-zA-Z0-9\\-]+)(=(([0-9]+)(,([0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+))?))?(\\/([a-zA-Z0-9\\-]+)+)?", {1, 3, 8}, 3};

// The whole table is served by the entry's listLevel, which parses the URL with kLevel and
// dispatches to lookUp or the write handlers.
hxResult_t msanMulticastGroupTable::msanMulticastGroupTable_(uriParameters p, request_rec* r) {
    return Group::listLevel(p, r);
}

// The IGMP program's client is passed to every hxRpcCall and igmpWrite in this file.
CLIENT* Group::rpcIgmpRoutine() { return programClient<IGMP_PROG>(); }

// One function-local RemoveAndAdd is shared by every write: POST, PATCH and DELETE keep its
// serialise() result for the whole handler, and _modifyName runs its steps through it.
hxNode::RemoveAndAdd& Group::replacement() {
    static hxNode::RemoveAndAdd steps;
    return steps;
}

// The part order matches kKeyKinds: the VLAN part fills vlan and the address part fills
// groupIpText, which bodyGroups later turns into groupIpAddr.
const std::vector<hxNode::KeyPart<Group::st_BllData>>& Group::keyParts() {
    using R = st_BllData;
    // A body item gives each part the URL lacks (163 when neither does).
    static const std::vector<hxNode::KeyPart<R>> parts = {
        hxNode::numberPart(kVlanLeaf, &R::vlan, 163),
        hxNode::namePart(kAddressLeaf, &R::groupIpText, 163),
    };
    return parts;
}

// Keep this order in step with kVlanBit, kAddressBit and kNameBit, because moving a leaf shifts
// the mask bit that parseJson and http_DELETE test.
const std::vector<hxNode::Leaf<Group::st_BllData>>& Group::leaves() {
    using R = st_BllData;
    static const std::vector<hxNode::Leaf<R>> table = {
        mcast_group::vlanLeaf<R>(),
        mcast_group::addressLeaf<R>(kAddressLeaf),
        hxNode::writable(kNameLeaf, &R::name),
    };
    return table;
}

// After the shared member read, takeVlan and takeAddress act on their leaves by mask bit; only the
// address step can turn into a refusal, 163 naming the address leaf.
hxResult_t Group::parseJson(st_BllData& data, rapidjson::Value& body) {
    hxResult_t res = Mib::parseJson(data, body);
    if (res.code != 0) return res;
    mcast_group::takeVlan(data, kVlanBit);
    if (!mcast_group::takeAddress(data, kAddressBit)) return fail(163, __LINE__, kAddressLeaf);
    return result();
}

// Both parts pass through keyFits (slots 0 and kAddressPart), and any refusal from readKey becomes
// levelFail 17.
hxResult_t Group::urlKey(const std::string& raw, hxNode::Key& key) {
    const auto fits = [](hxNode::Key& k) { return mcast_group::keyFits(k, 0, kAddressPart); };
    if (!mcast_group::readKey(raw, kKeyKinds, key, fits))
        return levelFail(17, __LINE__);
    return result();
}

// ---- reading ------------------------------------------------------------------------------

hxResult_t Group::_getGroupVectorAll(std::vector<st_BllData>& groups) {
    // The vector is cleared first, so it holds only this reply's groups.
    groups.clear();
    hxResult_t res = hxRpcCall(
        result(), IGMP_PROG, rpcIgmpRoutine, [](CLIENT* c) { return rpc_igmp_named_group_get_all_1(c); }, hxReplyCode,
        160,
        [&](const rpcIgmpResultNamedMCastGrps* reply) {
            // The copy stops at kMaxWalkSteps entries even when the daemon reports more.
            for (u_int i = 0; i < reply->groups.groups_len && i < hxNode::kMaxWalkSteps; ++i) {
                const rpcIgmpNamedMCastGrp& g = reply->groups.groups_val[i];
                // A null name becomes an empty string rather than being handed to the std::string
                // constructor.
                groups.push_back(groupOf(g.name != nullptr ? g.name : "", g.vlanId, g.groupAddress));
            }
        });
    if (res.code != 0) hxNode::traceFailure(debug(), __func__, __LINE__);
    return res;
}

// This reads every group and keeps those of `vlan`; the erase also runs when the read failed, and
// that failure is returned unchanged.
hxResult_t Group::_getGroupVectorByVlan(unsigned vlan, std::vector<st_BllData>& groups) {
    hxResult_t res = _getGroupVectorAll(groups);
    groups.erase(std::remove_if(groups.begin(), groups.end(), [&](const st_BllData& g) { return g.vlan != vlan; }),
                 groups.end());
    return res;
}

hxResult_t Group::_getGroupByVlanIp(unsigned vlan, unsigned address, st_BllData& group) {
    std::vector<st_BllData> groups;
    hxResult_t res = _getGroupVectorAll(groups);
    if (res.code != 0) return res;
    const st_BllData wanted = groupOf("", vlan, address);
    auto found = std::find_if(groups.begin(), groups.end(), [&](const st_BllData& g) { return samePair(g, wanted); });
    if (found == groups.end()) return fail(176, __LINE__);
    group = *found;
    return res;
}

// A missing key part reads as 0, which picks the read: VLAN 0 reads all groups, a VLAN with no
// address reads that VLAN's groups, and both parts read one group.
hxResult_t Group::lookUp(const std::string& raw, bool query, std::vector<st_BllData>& groups) {
    hxNode::Key key;
    hxResult_t res = urlKey(raw, key);
    if (res.code != 0) return res;
    const unsigned vlan = key.has(0) ? key.numberOf(0) : 0;
    const unsigned address = key.has(kAddressPart) ? key.numberOf(kAddressPart) : 0;
    if (vlan == 0) {
        res = _getGroupVectorAll(groups);
    } else if (address == 0) {
        res = _getGroupVectorByVlan(vlan, groups);
    } else {
        st_BllData group;
        res = _getGroupByVlanIp(vlan, address, group);
        if (res.code == 0) groups.assign(1, group);
    }
    // A query keeps the groups of the key's address on every VLAN when the VLAN is 0.
    if (res.code == 0 && query)
        groups.erase(std::remove_if(groups.begin(), groups.end(),
                                    [&](const st_BllData& g) {
                                        return (vlan != 0 && g.vlan != vlan) ||
                                               (address != 0 && g.groupIpAddr != address);
                                    }),
                     groups.end());
    return res;
}

// ---- writing ------------------------------------------------------------------------------

hxResult_t Group::readWrite(const uriParameters& p, request_rec* r, hxNode::Key& key, bool& given,
                            rapidjson::Document& doc, rapidjson::Value& body) {
    // The key comes from p[1] as kLevel captures it, and the body is read only after the key
    // decodes.
    hxResult_t res = urlKey(p[1], key);
    if (res.code != 0) return res;
    return hxNode::readBody(sHxModuleName, r, given, doc, body);
}

hxResult_t Group::bodyGroups(const uriParameters& p, rapidjson::Value& body, std::vector<st_BllData>& groups) {
    bool listForm = false;
    // readBodyEntries fills each record from the URL key and the body item as keyParts allow; its
    // listForm output is unused because the callers test the body's form themselves.
    hxResult_t res = readBodyEntries(p, body, groups, listForm);
    if (res.code != 0) return res;
    // Each address is a dotted literal by now, from the key or from the item.
    for (st_BllData& g : groups) yang::ipv4_stringToUnsigned(g.groupIpText, g.groupIpAddr);
    return res;
}

// One daemon read serves the whole batch. Two body items with the same pair both pass, since each
// is compared only with the daemon's list.
hxResult_t Group::checkPresence(const std::vector<st_BllData>& groups, bool wanted, int code) {
    std::vector<st_BllData> named;
    hxResult_t res = _getGroupVectorAll(named);
    if (res.code != 0) return res;
    for (const st_BllData& g : groups)
        if (std::any_of(named.begin(), named.end(), [&](const st_BllData& h) { return samePair(h, g); }) != wanted)
            return fail(code, __LINE__);
    return res;
}

hxResult_t Group::http_POST_PATCH(bool post, uriParameters p, request_rec* r) {
    auto held = replacement().serialise();
    hxNode::Key key;
    bool given = false;
    rapidjson::Document doc;
    rapidjson::Value body;
    hxResult_t res = readWrite(p, r, key, given, doc, body);
    if (res.code != 0) return res;
    // A write without a body is refused with 11, and a body that is not an object with 21.
    if (!given) return fail(11, __LINE__);
    if (!body.IsObject()) return fail(21, __LINE__);
    // The list form is an object carrying a kEntryName member; any other object is one group under
    // the URL key.
    const bool listForm = body.HasMember(kEntryName);
    // A rename takes one group: the list form could only ever fail.
    if (listForm && !post) return fail(18, __LINE__);
    // A single-object body needs both key parts in the URL, meaning key.given equals kWholeKey
    // (0x3); otherwise it is refused with 14.
    if (!listForm && key.given != kWholeKey) return fail(14, __LINE__);
    std::vector<st_BllData> groups;
    res = bodyGroups(p, body, groups);
    if (res.code != 0) return res;
    // A PATCH only gets here with a single object under the whole key, so the first record is the
    // only one.
    if (!post) {
        // The new name is checked before the old group is deleted.
        if (groups.front().name.empty()) return fail(163, __LINE__, kNameLeaf);
        return _modifyName(groups.front());
    }
    // A single-object POST skips the name and presence checks and leaves a missing name or a taken
    // pair to the refusal map in _createNew.
    if (listForm) {
        for (const st_BllData& g : groups)
            if (g.name.empty()) return fail(163, __LINE__, kNameLeaf);
        res = checkPresence(groups, false, 179);
        if (res.code != 0) return res;
    }
    return _createNew(groups);
}

hxResult_t Group::http_DELETE(uriParameters p, request_rec* r) {
    auto held = replacement().serialise();
    hxNode::Key key;
    bool given = false;
    rapidjson::Document doc;
    rapidjson::Value body;
    hxResult_t res = readWrite(p, r, key, given, doc, body);
    if (res.code != 0) return res;
    // When a body is present, the groups come from it; otherwise they come from the key alone.
    if (given) {
        std::vector<st_BllData> groups;
        res = bodyGroups(p, body, groups);
        if (res.code != 0) {
            hxSyslog(LOG_ERR, "%s:%d \n", __func__, __LINE__);
            return res;
        }
        // A body that lists the groups to go names each whole, its name among its members. Under
        // the whole key the items can only repeat the URL's pair, which alone says what goes.
        if (key.given != kWholeKey)
            for (const st_BllData& g : groups)
                if ((g.mask & kNameBit) == 0) return fail(163, __LINE__, kNameLeaf);
        // Every group must exist (else 176) before the first delete, so a missing pair stops the
        // request with nothing removed.
        res = checkPresence(groups, true, 176);
        if (res.code != 0) return res;
        return _delete(groups);
    }
    // A VLAN without an address is refused with 341; an address alone passes with VLAN 0.
    if (key.has(0) && !key.has(kAddressPart)) return fail(341, __LINE__, kAddressLeaf);
    const st_BllData group = groupOf("", key.numberOf(0), key.numberOf(kAddressPart));
    if (group.vlan == 0 && group.groupIpAddr == 0) return _deleteAll();
    return _delete({group});
}

hxResult_t Group::_createNew(const std::vector<st_BllData>& groups) {
    for (const st_BllData& g : groups) {
        hxResult_t res = mcast_acl::igmpWrite(
            result(), rpcIgmpRoutine,
            [&](CLIENT* c) {
                // The VLAN is narrowed to uint16_t for the call, and the name pointer stays valid
                // only while `g` lives.
                return rpc_igmp_named_group_create_1(const_cast<char*>(g.name.c_str()), static_cast<uint16_t>(g.vlan),
                                                     g.groupIpAddr, c);
            },
            {{kNameInUse, 175}, {kPairNamed, 179}}, 161);
        if (res.code != 0) {
            hxNode::traceFailure(debug(), __func__, __LINE__);
            return res;
        }
    }
    return result();
}

hxResult_t Group::_delete(const std::vector<st_BllData>& groups) {
    for (const st_BllData& g : groups) {
        hxNode::trace(debug(), "%s:%d delete groupVlan: %d, groupIp: %d\n", __func__, __LINE__,
                      static_cast<int>(g.vlan), static_cast<int>(g.groupIpAddr));
        hxResult_t res = mcast_acl::igmpWrite(
            result(), rpcIgmpRoutine,
            [&](CLIENT* c) {
                // Each group is deleted by its pair only; its name is not sent.
                return rpc_igmp_named_group_delete_by_vid_ip_1(static_cast<uint16_t>(g.vlan), g.groupIpAddr, c);
            },
            {{kNoSuchGroup, 176}}, 161);
        if (res.code != 0) {
            hxNode::traceFailure(debug(), __func__, __LINE__);
            return res;
        }
    }
    return result();
}

// This is one daemon call with an empty refusal map.
hxResult_t Group::_deleteAll() {
    hxNode::trace(debug(), "%s:%d delete_all\n", __func__, __LINE__);
    return mcast_acl::igmpWrite(
        result(), rpcIgmpRoutine, [](CLIENT* c) { return rpc_igmp_named_group_delete_all_1(c); }, {}, 161);
}

// The stored group is read first so the restore step can recreate it with its old name. run
// receives three steps in this order: delete the old group, create the new one, and create the old
// one again.
hxResult_t Group::_modifyName(const st_BllData& wanted) {
    st_BllData old;
    hxResult_t res = _getGroupByVlanIp(wanted.vlan, wanted.groupIpAddr, old);
    if (res.code != 0) return res;
    return replacement().run([&] { return _delete({old}); }, [&] { return _createNew({wanted}); },
                             [&] { return _createNew({old}); });
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
