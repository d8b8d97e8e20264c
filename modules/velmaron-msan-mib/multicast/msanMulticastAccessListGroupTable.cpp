// The multicast ACL group table: only its variation points, its look-ups and its writes.
#include "msanMulticastAccessListGroupTable.h"

#include <cctype>
#include <optional>

#include "hxRpcCall.h"
#include "hxYang.h"
#include "multicastAccessLists.h"
#include "multicastGroups.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Group = msanMulticastAccessListGroupTable::msanMulticastAccessListGroupEntry;

namespace {

using mcast_group::kVlanLeaf;
// Shows each address of the IGMP daemon's multicast ACL ranges as one group entry, keyed by ACL
// name, VLAN and IPv4 address. Reads fetch every ACL with mcast_acl::readAcls and expand the
// matching ranges address by address through a Filter. Writes go through readWrite, which handles
// the URL key and the body. checkPresence then requires every group to be absent for POST or
// present for DELETE. Each group is then added or removed as a one-address range, stopping at the
// first failure. The table entry point rewrites the key text before the template parses it.
constexpr const char* kAddressLeaf = "msanMulticastAccessListGroupIpAddr";
// Mask bits of the leaves, in leaf order.
constexpr uint32_t kNameBit = 0x1, kVlanBit = 0x2, kAddressBit = 0x4;
// The key parts in order: the ACL as a name, the VLAN as a number, and the address, written as
// text, as a name.
constexpr hxNode::PartKind kKeyKinds[] = {hxNode::PartKind::Name, hxNode::PartKind::Number, hxNode::PartKind::Name};
constexpr size_t kAddressPart = 2;

Group::st_BllData groupOf(const std::string& acl, unsigned vlan, unsigned address) {
    Group::st_BllData g;
    g.aclName = acl;
    g.vlan = vlan;
    // vlanIndex mirrors vlan as an int.
    g.vlanIndex = static_cast<int>(vlan);
    g.groupIpAddr = address;
    return g;
}

}  // namespace

// Which groups of the daemon's ACL list a look-up or a write names: a part left empty takes any.
struct Group::Filter {
    std::optional<std::string> acl;
    std::optional<unsigned> vlan;
    std::optional<unsigned> address;

    // The addresses of `range` the filter keeps, from `first` to `last`; false for none.
    bool span(const McastAcl& list, const rpcIgmpMCastAclRange& range, unsigned& first, unsigned& last) const {
        if ((acl && list.name != *acl) || (vlan && range.vlanId != *vlan)) return false;
        first = range.firstAddress;
        last = range.lastAddress;
        if (address) {
            // An address narrows the span to that single address. For range 10..20, address 15
            // gives 15..15, while address 25 is outside the range and yields nothing.
            if (*address < first || *address > last) return false;
            first = last = *address;
        }
        // A range whose first address is above its last yields no addresses.
        return first <= last;
    }
};

// The entry; the key: the ACL, a VLAN of digits (maybe empty), an address of digits and dots;
// the leaf. The key stays whole in slot 1 for the template, which splits it at the commas.
const hxNode::Expression Group::kLevel = {
    "([a-zA-Z0-9\\-]+)(=(([0-9a-zA-Z%_~\\.\\-]+)(,([0-9]+)?)?(,([0-9]+\\.[0-9.]*))?))?(\\/([a-zA-Z0-9\\-]+)+)?",
    {1, 3, 10},
    3};

hxResult_t msanMulticastAccessListGroupTable::msanMulticastAccessListGroupTable_(uriParameters p, request_rec* r) {
    std::string& text = p[1];
    const size_t key = text.find('=');
    // `end` bounds the key at the first '/' or '?', so a comma in the leaf or the query is never
    // taken as a key comma.
    const size_t end = text.find_first_of("/?", key == std::string::npos ? 0 : key);
    const size_t comma = key == std::string::npos ? key : text.find(',', key);
    if (comma != std::string::npos && comma < end) {
        size_t digits = comma + 1;
        while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
        if (digits > comma + 1 && digits < text.size() && text[digits] == '.') text.insert(comma, ",");
    }
    // `p` is this call's own copy, and the rewritten key is what listLevel parses.
    return Group::listLevel(p, r);
}

CLIENT* Group::rpcIgmpRoutine() { return programClient<IGMP_PROG>(); }

const std::vector<hxNode::KeyPart<Group::st_BllData>>& Group::keyParts() {
    using R = st_BllData;
    // A body item gives each part the URL lacks (163 when neither does).
    static const std::vector<hxNode::KeyPart<R>> parts = {
        hxNode::namePart(kMcastAclNameLeaf, &R::aclName, 163),
        hxNode::numberPart(kVlanLeaf, &R::vlan, 163),
        hxNode::namePart(kAddressLeaf, &R::groupIpText, 163),
    };
    return parts;
}

const std::vector<hxNode::Leaf<Group::st_BllData>>& Group::leaves() {
    using R = st_BllData;
    static const std::vector<hxNode::Leaf<R>> table = {
        hxNode::writable(kMcastAclNameLeaf, &R::aclName),
        mcast_group::vlanLeaf<R>(),
        mcast_group::addressLeaf<R>(kAddressLeaf),
    };
    return table;
}

hxResult_t Group::parseJson(st_BllData& data, rapidjson::Value& body) {
    hxResult_t res = Mib::parseJson(data, body);
    if (res.code != 0) return res;
    // The ACL name is checked only when the body gave it.
    if ((data.mask & kNameBit) != 0) {
        res = mcast_acl::checkName(result(), data.aclName);
        if (res.code != 0) return res;
    }
    mcast_group::takeVlan(data, kVlanBit);
    // An address that takeAddress rejects is 163, naming the address leaf.
    if (!mcast_group::takeAddress(data, kAddressBit)) return fail(163, __LINE__, kAddressLeaf);
    return result();
}

hxResult_t Group::urlKey(const std::string& raw, hxNode::Key& key) {
    const auto fits = [](hxNode::Key& k) { return mcast_group::keyFits(k, 1, kAddressPart); };
    // A key that does not parse into the three kinds, or that fails keyFits for the VLAN and
    // address parts, is 17.
    if (!mcast_group::readKey(raw, kKeyKinds, key, fits))
        return levelFail(17, __LINE__);
    return result();
}

// ---- reading ------------------------------------------------------------------------------

hxResult_t Group::expand(const Filter& filter, std::vector<st_BllData>& groups) {
    // Cleared first, so a failed read or an empty match never leaves old groups behind.
    groups.clear();
    std::vector<McastAcl> acls;
    hxResult_t res = mcast_acl::readAcls(result(), rpcIgmpRoutine, acls);
    if (res.code != 0) {
        hxNode::traceFailure(debug(), __func__, __LINE__);
        return res;
    }
    for (const McastAcl& acl : acls) {
        for (const auto& range : acl.ranges) {
            unsigned first = 0, last = 0;
            if (!filter.span(acl, range, first, last)) continue;
            // Counted up to the last address, which may be 255.255.255.255.
            for (unsigned address = first;; ++address) {
                // When the walk limit is reached, the groups collected so far are returned as a
                // success.
                if (groups.size() >= hxNode::kMaxWalkSteps) return res;
                groups.push_back(groupOf(acl.name, range.vlanId, address));
                if (address == last) break;
            }
        }
    }
    return res;
}

hxResult_t Group::_getGroupVectorAll(std::vector<st_BllData>& groups) { return expand(Filter{}, groups); }

hxResult_t Group::_getGroupVectorByAclName(const std::string& name, std::vector<st_BllData>& groups) {
    return expand(Filter{name, {}, {}}, groups);
}

hxResult_t Group::_getGroupVectorByAclNameVlan(const std::string& name, unsigned vlan,
                                               std::vector<st_BllData>& groups) {
    return expand(Filter{name, vlan, {}}, groups);
}

hxResult_t Group::_getGroupByAclNameVlanIp(const std::string& name, unsigned vlan, unsigned address,
                                           st_BllData& group) {
    std::vector<st_BllData> groups;
    hxResult_t res = expand(Filter{name, vlan, address}, groups);
    if (res.code != 0) return res;
    // An exact key that matches no address of any range is 160.
    if (groups.empty()) return fail(160, __LINE__);
    group = groups.front();
    return res;
}

// A VLAN or an address of 0 in the key stands for none given.
hxResult_t Group::lookUp(const std::string& raw, bool query, std::vector<st_BllData>& groups) {
    hxNode::Key key;
    hxResult_t res = urlKey(raw, key);
    if (res.code != 0) return res;
    const std::string& name = key.part(0);
    // An absent VLAN or address reads as 0, so a given 0 behaves as if it were absent.
    const unsigned vlan = key.has(1) ? key.numberOf(1) : 0;
    const unsigned address = key.has(kAddressPart) ? key.numberOf(kAddressPart) : 0;
    // The cases are tried in order: no ACL lists everything, and VLAN 0 with an address searches
    // that address in every VLAN of the ACL, but only for a query. Otherwise VLAN 0 lists the
    // whole ACL and drops the address, no address lists the ACL's VLAN, and a full key reads one
    // group.
    if (name.empty()) return _getGroupVectorAll(groups);
    if (vlan == 0 && query && address != 0) return expand(Filter{name, {}, address}, groups);
    if (vlan == 0) return _getGroupVectorByAclName(name, groups);
    if (address == 0) return _getGroupVectorByAclNameVlan(name, vlan, groups);
    st_BllData group;
    res = _getGroupByAclNameVlanIp(name, vlan, address, group);
    if (res.code == 0) groups.assign(1, group);
    return res;
}

// ---- writing ------------------------------------------------------------------------------

hxResult_t Group::readWrite(const uriParameters& p, request_rec* r, const char* function, hxNode::Key& key,
                            bool& given, std::vector<st_BllData>& groups) {
    hxResult_t res = urlKey(p[1], key);
    // The URL key is parsed and its ACL name checked before the body is read, so a bad URL fails
    // without the body being touched.
    if (res.code == 0) res = mcast_acl::checkName(result(), key.part(0));
    if (res.code != 0) return res;
    rapidjson::Document doc;
    rapidjson::Value body;
    res = hxNode::readBody(sHxModuleName, r, given, doc, body);
    // Without a body, `given` stays false and the caller works from the key alone.
    if (res.code != 0 || !given) return res;
    bool listForm = false;
    res = readBodyEntries(p, body, groups, listForm);
    if (res.code != 0) {
        hxSyslog(LOG_ERR, "%s:%d \n", function, __LINE__);
        return res;
    }
    // Each address is a dotted literal by now, from the key or from the item.
    for (st_BllData& g : groups) yang::ipv4_stringToUnsigned(g.groupIpText, g.groupIpAddr);
    return res;
}

hxResult_t Group::checkPresence(const std::vector<st_BllData>& groups, bool wanted, int code) {
    std::vector<McastAcl> acls;
    hxResult_t res = mcast_acl::readAcls(result(), rpcIgmpRoutine, acls);
    if (res.code != 0) {
        hxNode::traceFailure(debug(), __func__, __LINE__);
        return res;
    }
    for (const st_BllData& g : groups) {
        // Every part of the filter is set, so a group is present only if its exact address lies in
        // a range of its own ACL and VLAN.
        const Filter filter{g.aclName, g.vlan, g.groupIpAddr};
        bool present = false;
        unsigned first = 0, last = 0;
        for (const McastAcl& acl : acls)
            for (const auto& range : acl.ranges) present = present || filter.span(acl, range, first, last);
        // The first group whose presence is wrong fails with `code` (175 for POST, 176 for
        // DELETE). The check runs before any write, so a failure here writes nothing.
        if (present != wanted) return fail(code, __LINE__);
    }
    return res;
}

hxResult_t Group::_createNew(const std::vector<st_BllData>& groups) {
    for (const st_BllData& g : groups) {
        // Each group is added as a range whose first and last address are the same. The listed
        // daemon replies map to their MIB codes, and 161 is passed for any other failure.
        hxResult_t res = mcast_acl::igmpWrite(
            result(), rpcIgmpRoutine,
            [&](CLIENT* c) {
                return rpc_igmp_acl_range_add_1(const_cast<char*>(g.aclName.c_str()), static_cast<uint16_t>(g.vlan),
                                                g.groupIpAddr, g.groupIpAddr, c);
            },
            {{-2, 170}, {-22, 171}, {-28, 172}}, 161);
        // Stopping here leaves the groups already added in place.
        if (res.code != 0) return res;
    }
    return result();
}

hxResult_t Group::_delete(const std::vector<st_BllData>& groups) {
    for (const st_BllData& g : groups) {
        hxNode::trace(debug(), "%s:%d delete for aclName: %s, groupIp: %d, vlanId: %d\n", __func__, __LINE__,
                      g.aclName.c_str(), static_cast<int>(g.groupIpAddr), static_cast<int>(g.vlan));
        hxResult_t res = mcast_acl::igmpWrite(
            result(), rpcIgmpRoutine,
            [&](CLIENT* c) {
                return rpc_igmp_acl_range_del_1(const_cast<char*>(g.aclName.c_str()), static_cast<uint16_t>(g.vlan),
                                                g.groupIpAddr, g.groupIpAddr, c);
            },
            {{-2, 176}}, 161);
        if (res.code != 0) return res;
    }
    return result();
}

hxResult_t Group::_deleteAll(const std::string& name) {
    hxNode::trace(debug(), "%s:%d delete_all for aclName: %s\n", __func__, __LINE__, name.c_str());
    // A single call removes every range of the ACL.
    return mcast_acl::igmpWrite(
        result(), rpcIgmpRoutine,
        [&](CLIENT* c) { return rpc_igmp_acl_range_del_all_1(const_cast<char*>(name.c_str()), c); }, {{-2, 176}},
        161);
}

// Groups from the body, every one new; or, without a body, the one group of a whole key.
hxResult_t Group::http_POST(uriParameters p, request_rec* r) {
    hxNode::Key key;
    bool given = false;
    std::vector<st_BllData> groups;
    hxResult_t res = readWrite(p, r, __func__, key, given, groups);
    if (res.code != 0) return res;
    if (!given) {
        // Without a body, POST needs all three key parts, mask 0x7, or it fails with 14.
        if (key.given != 0x7) return fail(14, __LINE__);
        groups.push_back(groupOf(key.part(0), key.numberOf(1), key.numberOf(kAddressPart)));
    }
    // A body with no items succeeds and writes nothing.
    if (groups.empty()) return result();
    res = checkPresence(groups, false, 175);
    if (res.code != 0) return res;
    return _createNew(groups);
}

// Groups from the body, every one present; or, without a body, by the key: one group, or with
// neither VLAN nor address (or both 0) every group of the ACL.
hxResult_t Group::http_DELETE(uriParameters p, request_rec* r) {
    hxNode::Key key;
    bool given = false;
    std::vector<st_BllData> groups;
    hxResult_t res = readWrite(p, r, __func__, key, given, groups);
    if (res.code != 0) return res;
    if (given) {
        if (groups.empty()) return res;
        res = checkPresence(groups, true, 176);
        if (res.code != 0) return res;
        return _delete(groups);
    }
    // Without a body the ACL is required, and the VLAN and the address must come together.
    // Whichever of them is missing is named with 341.
    if (!key.has(0)) return fail(341, __LINE__, kMcastAclNameLeaf);
    if (key.has(1) && !key.has(kAddressPart)) return fail(341, __LINE__, kAddressLeaf);
    if (!key.has(1) && key.has(kAddressPart)) return fail(341, __LINE__, kVlanLeaf);
    const st_BllData group = groupOf(key.part(0), key.numberOf(1), key.numberOf(kAddressPart));
    // A VLAN and an address that are both 0 remove every group of the ACL, not a single group.
    if (group.vlan == 0 && group.groupIpAddr == 0) return _deleteAll(group.aclName);
    return _delete({group});
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
