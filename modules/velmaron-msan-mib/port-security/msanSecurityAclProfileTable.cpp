// The security ACL profile table: the access lists bound to security profiles. Its key has
// five parts, which the level expression lets slide into the next place a part fits.
#include "msanSecurityAclProfileTable.h"

#include <cctype>
#include <climits>
#include <iterator>

#include "hxRpcCall.h"
#include "securityProfiles.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Binding = msanSecurityAclProfileTable::msanSecurityAclProfileEntry;

namespace {

constexpr const char* kDirectionLeaf = "msanSecurityAclProfileAclDirection";
constexpr const char* kSequenceLeaf = "msanSecurityAclProfileSequence";
constexpr const char* kIndexLeaf = "msanSecurityAclProfileAclIndex";
constexpr const char* kMacNameLeaf = "msanSecurityAclProfileAclMacName";
// Mask bits of the leaves, in leaf order.
constexpr uint32_t kNameBit = 0x1, kDirectionBit = 0x2, kSequenceBit = 0x4, kIndexBit = 0x8, kMacNameBit = 0x10;
constexpr size_t kAclNameMax = sizeof(rpcResultAcl::acl) - 1;

// Entry; profile; direction; sequence; ACL index; MAC ACL name.
constexpr const char* kLevel =
    "([a-zA-Z0-9\\-]+)?(=([0-9a-zA-Z%_~\\.\\-]+))?(,([12]))?(,([0-9]+))?(,([a-zA-Z0-9]+))?(,([a-zA-Z0-9_\\-]+))?";
// Picks the bare capture groups out of kLevel, so p[0] to p[5] hold the entry, profile, direction,
// sequence, ACL index and MAC name, the order Slot indexes. A part that cannot match its place
// slides on: in "=p1,3" the 3 fails [12], so it lands in the sequence slot; in "=p1,1,abc" the abc
// fails the sequence digits and lands in the index slot.
constexpr unsigned kLevelGroups[] = {1, 3, 5, 7, 9, 11};
enum Slot { kProfile = 1, kDirection = 2, kSequence = 3, kIndex = 4, kMacName = 5 };

// The key-form names of the parts a write needs.
constexpr const char* kProfilePart = "security-profile name";
constexpr const char* kDirectionPart = "direction (us/ds)";

// Both read a daemon reply's result block: kStatus gives the status code that hxRpcCall tests,
// kText the daemon's message for the failure text.
constexpr auto kStatus = [](const auto* reply) { return static_cast<int>(reply->code); };
constexpr auto kText = [](const auto* reply) { return yrpc::textOfField(reply->message); };

// A whole decimal number within an int.
bool intOf(const std::string& text, int& value) {
    // Ten digits at most keeps v within long long before the INT_MAX check: "2147483648" is
    // refused there, and "00000000001" (eleven characters) by length even though its value is 1.
    if (text.empty() || text.size() > 10) return false;
    long long v = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        v = v * 10 + (c - '0');
    }
    if (v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

// An IP ACL's number: the digits its text begins with (0 for none); false when they do not
// fit an int. A MAC ACL has none.
bool aclIndexOf(const rpcResultAcl& acl, int& index) {
    // Set first, so a false return leaves index at 0.
    index = 0;
    // Only kind 1 carries a number in its text; any other kind yields 0 and true.
    if (acl.kind != 1) return true;
    const std::string text = yrpc::textOfField(acl.acl);
    long long v = 0;
    for (char c : text) {
        // Parsing stops at the first non-digit, so "12abc" gives 12 and "abc" gives 0; the
        // overflow test runs after each digit so v never outgrows long long.
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        v = v * 10 + (c - '0');
        if (v > INT_MAX) return false;
    }
    index = static_cast<int>(v);
    return true;
}

// The ACL as the daemon names it: an IP ACL by number (type 1), else a MAC ACL by name; the
// direction 1, or 0 for direction 2.
struct DaemonAcl {
    std::string name;
    int number = 0;
    int type = 0;
    int direction = 0;
};
DaemonAcl daemonAcl(int direction, int aclIndex, const std::string& macName) {
    DaemonAcl acl;
    // A nonzero index chooses an IP ACL (number set, type 1, name empty); zero chooses the MAC
    // name with number 0 and type 0.
    if (aclIndex != 0) {
        acl.number = aclIndex;
        acl.type = 1;
    } else {
        acl.name = macName;
    }
    // Direction 2, or any value but 1, becomes 0; the direction leaf's render maps it back, 0 to
    // 2.
    acl.direction = direction == 1 ? 1 : 0;
    return acl;
}

}  // namespace

// The key's parts are checked here for every method: the profile decoded and the number parts
// whole; a write's key must be taken whole. What the URL writes below the entry is left to the
// method dispatch.
hxResult_t msanSecurityAclProfileTable::msanSecurityAclProfileTable_(uriParameters in, request_rec* r) {
    // The text below the table name, split by kLevel into the slots used below.
    const std::string text = in[1];
    uriParameters p;
    parse_url_groups(text, kLevel, p, kLevelGroups, std::size(kLevelGroups), true);
    // An empty first part, the table itself, passes on as the entry.
    if (!p[0].empty() && p[0] != Binding::kEntryName) return hxResult(sHxModuleName, 14);
    // A write's key is checked whole before anything is decoded, so a partial key is refused with
    // no daemon call.
    if (hxNode::isWrite(r) && !hxNode::keyTakenWhole(p)) return hxResult(sHxModuleName, 17);
    // A bad escape gives no value, which the test below turns into 17.
    const std::optional<std::string> profile = uri_unescape(p[kProfile]);
    if (profile) p[kProfile] = *profile;
    // Scratch only: the test needs just whether the sequence and index parts parse, which later
    // code relies on when it ignores intOf's result.
    int number = 0;
    if (!profile || (!p[kSequence].empty() && !intOf(p[kSequence], number)) ||
        (!p[kIndex].empty() && !intOf(p[kIndex], number)))
        return hxResult(sHxModuleName, 17);
    // A URL naming only the table is dispatched as the entry.
    p[0] = Binding::kEntryName;
    return Binding::http_methods(p, r);
}

CLIENT* Binding::rpcSecurityProfileRoutine() { return programClient<SECPROFILE_PROG>(); }

const std::vector<hxNode::Leaf<Binding::st_BllData>>& Binding::leaves() {
    using R = st_BllData;
    // Bodies fill the request's members; replies show the binding read. Every leaf is a part of
    // the binding's key.
    static const std::vector<hxNode::Leaf<R>> table = [] {
        // The body's direction must be 1 or 2, else 21.
        hxNode::Leaf<R> direction = hxNode::writable(kDirectionLeaf, &R::direction).within(1, 2, 21);
        direction.render = [](const R& d, rapidjson::Value& v, hxNode::Allocator&) {
            // Inverse of daemonAcl's mapping: the daemon's nonzero direction is 1, zero is 2.
            v.SetInt(d.acl.direction != 0 ? 1 : 2);
        };
        hxNode::Leaf<R> sequence = hxNode::writable(kSequenceLeaf, &R::sequence);
        sequence.render = [](const R& d, rapidjson::Value& v, hxNode::Allocator&) { v.SetInt(d.acl.sequence); };
        hxNode::Leaf<R> index = hxNode::writable(kIndexLeaf, &R::aclIndex);
        index.render = [](const R& d, rapidjson::Value& v, hxNode::Allocator&) {
            int n = 0;
            // The return is ignored here because createJson has already refused a number that does
            // not fit; a failure would leave n at 0.
            aclIndexOf(d.acl, n);
            v.SetInt(n);
        };
        hxNode::Leaf<R> macName = hxNode::writable(kMacNameLeaf, &R::aclMacName);
        macName.render = [](const R& d, rapidjson::Value& v, hxNode::Allocator& a) {
            // An IP ACL (kind 1) shows an empty MAC name, since its text is its number.
            v = hxNode::jsonText(d.acl.kind == 1 ? std::string() : yrpc::textOfField(d.acl.acl), a);
        };
        // The order must match the mask bits above, 0x1 for the name through 0x10 for the MAC
        // name; only the name is not marked a key part.
        return std::vector<hxNode::Leaf<R>>{hxNode::writable(kSecProfileNameLeaf, &R::name), direction.asKey(),
                                            sequence.asKey(), index.asKey(), macName.asKey()};
    }();
    return table;
}

hxResult_t Binding::createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                               rapidjson::Value& out) {
    int index = 0;
    // Checked before the base render so a GET of an out-of-range IP ACL number fails with 20
    // instead of showing a truncated value.
    if ((all || leaf == kIndexLeaf) && !aclIndexOf(data.acl, index)) return fail(20, __LINE__, kIndexLeaf);
    return Mib::createJson(leaf, data, all, a, out);
}

hxResult_t Binding::http_GET_uriParameters(uriParameters p, bool, rapidjson::Value& value, hxNode::Allocator& a) {
    // The caller's all flag is ignored; clearing p[2] and passing true makes the base render every
    // leaf.
    p[2].clear();
    return MibLookUpList::http_GET_uriParameters(p, true, value, a);
}

// ---- reading ------------------------------------------------------------------------------

hxResult_t Binding::readBindings(hxResult_t res, const std::string& profile, st_BllData& data) {
    st_AllAcl bindings;
    bindings.name = profile;
    std::string cursor;
    // The cursor is the last binding's ACL text and direction, which the daemon needs to return
    // the one after it; the first call passes an empty cursor and 0.
    int direction = 0;
    for (unsigned step = 0; step < hxNode::kMaxWalkSteps; ++step) {
        int status = 0;
        std::string text;
        rpcResultAcl acl{};
        res = hxRpcCall(
            std::move(res), SECPROFILE_PROG, rpcSecurityProfileRoutine,
            [&](CLIENT* c) {
                return rpc_get_next_sec_profile_acl_1(const_cast<char*>(profile.c_str()),
                                                      const_cast<char*>(cursor.c_str()), direction, c);
            },
            hxNoStatus, 0,
            [&](const rpcResultSecProfAcl* reply) {
                status = reply->result.code;
                text = kText(&reply->result);
                acl = reply->acl;
            });
        // A transport failure returns without appending, so no partial profile reaches data.
        if (res.code != 0) return res;
        // End of list and no ACL both end the walk; a profile with no bindings is still appended
        // with an empty list.
        if (status == SECPROFILE_END_OF_LIST || status == SECPROFILE_NO_ACL) break;
        if (status != 0) {
            // Any other daemon status is 182, carrying the daemon's text and its status as
            // backendCode.
            res.code = 182;
            res.info = text;
            res.backendCode = status;
            return res;
        }
        bindings.acls.push_back(acl);
        cursor = yrpc::textOfField(acl.acl);
        direction = acl.direction;
    }
    // Reached on a normal end or when kMaxWalkSteps runs out; in both cases the bindings read so
    // far are kept.
    data.allAcls.push_back(std::move(bindings));
    return res;
}

hxResult_t Binding::_getData(const std::string& profile, st_BllData& data) {
    return readBindings(result(), profile, data);
}

hxResult_t Binding::_getNext(const std::string& profile, std::string& next) {
    // The daemon's next profile name after `profile`; a nonzero daemon status maps to 45.
    return hxRpcCall(
        result("Get next"), SECPROFILE_PROG, rpcSecurityProfileRoutine,
        [&](CLIENT* c) { return rpc_get_next_sec_profile_1(const_cast<char*>(profile.c_str()), c); },
        [](const rpcResultSecProf* r) { return kStatus(&r->result); }, 45,
        [&](const rpcResultSecProf* r) { next = yrpc::textOfField(r->profile.name); });
}

hxResult_t Binding::_getDataAll(st_BllData& data) {
    hxResult_t res = result("Get data");
    std::string previous;
    for (unsigned step = 0; step < hxNode::kMaxWalkSteps; ++step) {
        std::string next;
        res = _getNext(previous, next);
        // A 45 from _getNext is taken as the walk's end and turned into success.
        if (res.code == 45) return result();
        if (res.code != 0) return res;
        previous = next;
        res = readBindings(res, next, data);
        if (res.code != 0) return res;
    }
    return res;
}

hxResult_t Binding::lookUp(const std::string& profile, bool query, std::vector<st_BllData>& bindings) {
    st_BllData data;
    // Only a key without a query reads one profile; a query or an empty key reads every profile,
    // and the loop below passes over the ones the key does not name.
    hxResult_t res = !query && !profile.empty() ? _getData(profile, data) : _getDataAll(data);
    if (res.code != 0) return res;
    for (const st_AllAcl& one : data.allAcls) {
        if (!profile.empty() && one.name != profile) continue;
        for (const rpcResultAcl& acl : one.acls) {
            st_BllData binding;
            binding.name = one.name;
            binding.acl = acl;
            bindings.push_back(std::move(binding));
        }
    }
    // A fresh result, so the read's info and detail do not reach the reply.
    return result();
}

// ---- writing ------------------------------------------------------------------------------

hxResult_t Binding::checkSecurityProfileName(const std::string& profile) {
    hxResult_t res = hxRpcCallWithText(
        result(), SECPROFILE_PROG, rpcSecurityProfileRoutine,
        [&](CLIENT* c) { return rpc_get_sec_profile_1(const_cast<char*>(profile.c_str()), c); },
        [](const rpcResultSecProf* r) { return kStatus(&r->result); },
        [](const rpcResultSecProf* r) { return kText(&r->result); }, 40, hxNoCopy);
    // The detail names the member in the 40 the daemon's refusal becomes.
    if (res.code == 40) res.detail = "Security Profile name";
    return res;
}

hxResult_t Binding::_createNew(const std::string& profile, int direction, int sequence, int aclIndex,
                               const std::string& aclMacName) {
    // The profile is checked first, so a missing profile is 40 rather than the daemon's 186 for
    // the binding.
    hxResult_t res = checkSecurityProfileName(profile);
    if (res.code != 0) return res;
    DaemonAcl acl = daemonAcl(direction, aclIndex, aclMacName);
    return hxRpcCallWithText(
        res, SECPROFILE_PROG, rpcSecurityProfileRoutine,
        [&](CLIENT* c) {
            return rpc_set_sec_profile_acl_1(const_cast<char*>(profile.c_str()), const_cast<char*>(acl.name.c_str()),
                                             acl.number, acl.type, acl.direction, sequence, c);
        },
        kStatus, kText, 186, hxNoCopy);
}

hxResult_t Binding::_delete(const std::string& profile, int direction, int aclIndex, const std::string& aclMacName,
                            bool all) {
    hxResult_t res = checkSecurityProfileName(profile);
    if (res.code != 0) return res;
    char* name = const_cast<char*>(profile.c_str());
    // Removing all needs only the profile; direction and ACL are not sent.
    if (all)
        return hxRpcCallWithText(
            res, SECPROFILE_PROG, rpcSecurityProfileRoutine,
            [&](CLIENT* c) { return rpc_remove_sec_profile_acl_all_1(name, c); }, kStatus, kText, 187, hxNoCopy);
    DaemonAcl acl = daemonAcl(direction, aclIndex, aclMacName);
    return hxRpcCallWithText(
        res, SECPROFILE_PROG, rpcSecurityProfileRoutine,
        [&](CLIENT* c) {
            return rpc_remove_sec_profile_acl_1(name, const_cast<char*>(acl.name.c_str()), acl.number, acl.type,
                                                acl.direction, c);
        },
        kStatus, kText, 187, hxNoCopy);
}

hxResult_t Binding::parseJson(std::vector<st_BllData>& items, rapidjson::Value& body, bool& isArray) {
    items.clear();
    hxResult_t res = readBodyItems(body, isArray, [&](rapidjson::Value& element) {
        st_BllData item;
        // Defaults first, so members the element leaves out keep them; the mask then records which
        // members were given.
        _setDefault(item);
        hxResult_t step = Mib::parseJson(item, element);
        if (step.code != 0) return step;
        // A body's profile name is checked only when given, as a key-form POST takes the name from
        // the URL.
        if ((item.mask & kNameBit) != 0 && (step = sec_profile::checkName(result(), item.name)).code != 0) return step;
        if ((item.mask & kMacNameBit) != 0 && item.aclMacName.size() > kAclNameMax)
            return fail(27, __LINE__, kMacNameLeaf);
        items.push_back(std::move(item));
        return result();
    });
    if (res.code != 0) return res;
    // A list that names no binding binds nothing, which is no request.
    if (items.empty()) return fail(21, __LINE__, kEntryName);
    return result();
}

// The key names the binding; a body, where there is one, may only repeat it.
hxResult_t Binding::postKey(const uriParameters& p, request_rec* r) {
    const std::string& profile = p[kProfile];
    // The checks run in key order, so the first missing part named in the failure is the earliest
    // one.
    if (profile.empty()) return fail(190, __LINE__, kProfilePart);
    hxResult_t res = sec_profile::checkName(result(), profile);
    if (res.code != 0) return res;
    if (p[kDirection].empty()) return fail(190, __LINE__, kDirectionPart);
    if (p[kSequence].empty()) return fail(190, __LINE__, "sequence");
    int sequence = 0, index = 0;
    // The results are ignored because the entry handler has already refused number parts that are
    // not whole ints.
    intOf(p[kSequence], sequence);
    // Any sequence but 1 is refused before the daemon is asked.
    if (sequence != 1) return fail(181, __LINE__, "sequence must be 1");
    if (p[kIndex].empty()) return fail(190, __LINE__, "ACL IP name");
    intOf(p[kIndex], index);
    // An index of 0 means a MAC ACL, which then needs its name.
    if (index == 0 && p[kMacName].empty()) return fail(190, __LINE__, "ACL MAC name");
    if (p[kMacName].size() > kAclNameMax) return fail(27, __LINE__, kMacNameLeaf);
    // The level admits only 1 or 2 in this slot, so anything but "1" is 2.
    const int direction = p[kDirection] == "1" ? 1 : 2;

    bool given = false;
    std::vector<st_BllData> items;
    res = bodyItems(r, given, items);
    if (res.code != 0) return res;
    if (given) {
        for (const st_BllData& item : items) {
            // The item's key members are overwritten with the URL's, so the compare below finds a
            // difference only where the body names another binding.
            st_BllData url = item;
            url.name = profile;
            url.direction = direction;
            url.sequence = sequence;
            url.aclIndex = index;
            url.aclMacName = p[kMacName];
            res = refuseOtherBodyKey(url, item);
            if (res.code != 0) return res;
        }
    }
    // The body only guards the key; the binding made is always the URL's.
    return _createNew(profile, direction, sequence, index, p[kMacName]);
}

hxResult_t Binding::bodyItems(request_rec* r, bool& given, std::vector<st_BllData>& items) {
    hxNode::BodyText text;
    hxResult_t res = hxNode::readBodyText(sHxModuleName, r, text, given);
    // No body is success with given false, which the callers read as a request without one.
    if (res.code != 0 || !given) return res;
    rapidjson::Value body;
    res = hxNode::parseBodyText(sHxModuleName, text, body);
    if (res.code != 0) return res;
    bool isArray = false;
    return parseJson(items, body, isArray);
}

// Every binding of the body checked before the first is made; those made before a refusal stay.
hxResult_t Binding::postBody(request_rec* r) {
    bool given = false;
    std::vector<st_BllData> items;
    hxResult_t res = bodyItems(r, given, items);
    if (res.code != 0 || !given) return res;
    for (const st_BllData& item : items) {
        if ((item.mask & kNameBit) == 0) return fail(163, __LINE__, kSecProfileNameLeaf);
        if ((item.mask & kDirectionBit) == 0) return fail(163, __LINE__, kDirectionLeaf);
        if ((item.mask & kSequenceBit) == 0) return fail(163, __LINE__, kSequenceLeaf);
        // Either the IP index or the MAC name is enough to name the ACL.
        if ((item.mask & (kIndexBit | kMacNameBit)) == 0) return fail(163, __LINE__, kIndexLeaf);
        if (item.sequence != 1) return fail(181, __LINE__, "sequence must be 1");
    }
    for (const st_BllData& item : items) {
        res = _createNew(item.name, item.direction, item.sequence, item.aclIndex, item.aclMacName);
        if (res.code != 0) return res;
    }
    return result();
}

hxResult_t Binding::http_POST_PATCH(bool, uriParameters p, request_rec* r) {
    // A MAC name alone does not make the key form; such a request is read as a body-form POST.
    const bool keyForm = !p[kProfile].empty() || !p[kDirection].empty() || !p[kSequence].empty() || !p[kIndex].empty();
    return keyForm ? postKey(p, r) : postBody(r);
}

// By the key only: the profile's name alone removes every binding; any further part names one
// binding, which needs its direction and its ACL.
hxResult_t Binding::http_DELETE(uriParameters p, request_rec* r) {
    const std::string& profile = p[kProfile];
    if (profile.empty()) return fail(190, __LINE__, kProfilePart);
    hxResult_t res = sec_profile::checkName(result(), profile);
    if (res.code != 0) return res;
    // The profile alone removes every binding it has.
    if (p[kDirection].empty() && p[kSequence].empty() && p[kIndex].empty() && p[kMacName].empty())
        return _delete(profile, 0, 0, "", true);
    if (p[kDirection].empty()) return fail(190, __LINE__, kDirectionPart);
    if (p[kIndex].empty()) return fail(190, __LINE__, "ACL IP name");
    int index = 0;
    intOf(p[kIndex], index);
    if (index == 0 && p[kMacName].empty()) return fail(190, __LINE__, "ACL MAC name");
    if (p[kMacName].size() > kAclNameMax) return fail(27, __LINE__, kMacNameLeaf);
    const int direction = p[kDirection] == "1" ? 1 : 2;
    // A body may only repeat the binding's key.
    res = refuseOtherDeleteBodyKey(r, [&](st_BllData& url) {
        url.name = profile;
        url.direction = direction;
        // The sequence only feeds the body compare; the daemon's removal does not take it.
        if (!p[kSequence].empty()) intOf(p[kSequence], url.sequence);
        url.aclIndex = index;
        if (!p[kMacName].empty()) url.aclMacName = p[kMacName];
    });
    if (res.code != 0) return res;
    return _delete(profile, direction, index, p[kMacName], false);
}

bool Binding::deleteGivesWholeKey(const uriParameters& p) {
    int index = 0;
    // intOf also refuses an index part that is not a whole int, so such a key counts as not whole.
    return !p[kProfile].empty() && !p[kDirection].empty() && !p[kIndex].empty() && intOf(p[kIndex], index) &&
           (index != 0 || !p[kMacName].empty());
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
