// msanOnuVlanProfileRuleTable: the members of a tagging rule in the MIB's numbering, the
// two-level walk over the profiles and their rules, and the rule writes.
#include "msanOnuVlanProfileRuleTable.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "onuVlanProfileCalls.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Entry = msanOnuVlanProfileRuleTable::msanOnuVlanProfileRuleEntry;
using R = Entry::st_BllData;
using hxNode::Key;
using Tag = rpcOnuVlanTag rpcOnuVlanProfileRule::*;

namespace {

// ---- the members of a rule ------------------------------------------------------------------
//
// Tag codes: tagControl 0 a tag is there (matched or added), 15 none; in a matched tag VLAN id
// 4096 is any VLAN and priority 8 any priority. TPID/DE codes: matched 0 any, 4 0x8100, 5 and 6
// the input TPID; added 0 and 1 copied from the inner and outer tag, 2 and 3 the output TPID,
// 4 0x8100, 6 the output TPID with DE 0.

constexpr unsigned kNoTag = 15;
constexpr unsigned kAnyVid = 4096;
constexpr unsigned kAnyPcp = 8;

// A matched VLAN id: 4096 no tag, -1 a tag with any VLAN id, else the id.
template <Tag T>
bool showMatchVid(const R& d, long long& v) {
    const rpcOnuVlanTag& t = d.rule.*T;
    v = t.tagControl == kNoTag ? 4096 : (t.vid == kAnyVid ? -1 : static_cast<long long>(t.vid));
    return true;
}
template <Tag T>
bool takeMatchVid(R& d, long long v) {
    rpcOnuVlanTag& t = d.rule.*T;
    if (v == 4096) {
        t.tagControl = kNoTag;
        return true;
    }
    if (v < -1 || v > 4095) return false;
    t.tagControl = 0;
    t.vid = v == -1 ? kAnyVid : static_cast<unsigned>(v);
    return true;
}

// A matched priority: -1 any.
template <Tag T>
bool showMatchPcp(const R& d, long long& v) {
    const unsigned pcp = (d.rule.*T).pcp;
    v = pcp == kAnyPcp ? -1 : static_cast<long long>(pcp);
    return true;
}
template <Tag T>
bool takeMatchPcp(R& d, long long v) {
    (d.rule.*T).pcp = v == -1 ? kAnyPcp : static_cast<unsigned>(v);
    return true;
}

// A matched TPID: 0 any, 1 0x8100, 2 the input TPID.
template <Tag T>
bool showMatchTpid(const R& d, long long& v) {
    switch ((d.rule.*T).tpid) {
    case 0: v = 0; return true;
    case 4: v = 1; return true;
    case 5:
    case 6: v = 2; return true;
    default: return false;
    }
}
template <Tag T>
bool takeMatchTpid(R& d, long long v) {
    static constexpr unsigned codes[] = {0, 4, 5};
    if (v < 0 || v > 2) return false;
    (d.rule.*T).tpid = codes[v];
    return true;
}

// An added tag: 1 added, 2 none.
template <Tag T>
bool showAddTag(const R& d, long long& v) {
    const unsigned c = (d.rule.*T).tagControl;
    if (c != 0 && c != kNoTag) return false;
    v = c == 0 ? 1 : 2;
    return true;
}
template <Tag T>
bool takeAddTag(R& d, long long v) {
    if (v != 1 && v != 2) return false;
    (d.rule.*T).tagControl = v == 1 ? 0 : kNoTag;
    return true;
}

// An added tag's priority and VLAN id, as they are.
template <Tag T, unsigned rpcOnuVlanTag::*F>
bool showPlain(const R& d, long long& v) {
    v = (d.rule.*T).*F;
    return true;
}
template <Tag T, unsigned rpcOnuVlanTag::*F>
bool takePlain(R& d, long long v) {
    (d.rule.*T).*F = static_cast<unsigned>(v);
    return true;
}

// An added TPID: 1 0x8100, 2 the output TPID, 3 copied from the inner tag, 4 from the outer.
template <Tag T>
bool showAddTpid(const R& d, long long& v) {
    switch ((d.rule.*T).tpid) {
    case 0: v = 3; return true;
    case 1: v = 4; return true;
    case 2:
    case 3:
    case 6: v = 2; return true;
    case 4: v = 1; return true;
    default: return false;
    }
}
template <Tag T>
bool takeAddTpid(R& d, long long v) {
    static constexpr unsigned codes[] = {4, 6, 0, 1};
    if (v < 1 || v > 4) return false;
    (d.rule.*T).tpid = codes[v - 1];
    return true;
}

bool showRuleId(const R& d, long long& v) {
    v = d.ruleId;
    return true;
}
bool takeRuleId(R& d, long long v) {
    d.ruleId = static_cast<int>(v);
    d.rule.ruleId = d.ruleId;
    return true;
}

// Ethertype codes 0 to 4, tags removed 1 to 4.
template <int rpcOnuVlanProfileRule::*F>
bool showInt(const R& d, long long& v) {
    v = d.rule.*F;
    return true;
}
template <int rpcOnuVlanProfileRule::*F, int Low, int High>
bool takeInt(R& d, long long v) {
    if (v < Low || v > High) return false;
    d.rule.*F = static_cast<int>(v);
    return true;
}

enum class Reader { Int, Long, Unsigned };

struct RuleMember {
    const char* name;
    Reader reader;
    bool (*show)(const R&, long long&);  // false: a stored code the member has no value for (20)
    bool (*take)(R&, long long);         // false: a value the member has no code for (21)
};

constexpr Tag kSOuter = &rpcOnuVlanProfileRule::filterOuter;
constexpr Tag kCInner = &rpcOnuVlanProfileRule::filterInner;
constexpr Tag kSAdd = &rpcOnuVlanProfileRule::treatmentOuter;
constexpr Tag kCAdd = &rpcOnuVlanProfileRule::treatmentInner;

// Every member after the profile name, in order; member i + 1 owns mask bit 1 << (i + 1).
const RuleMember kMembers[] = {
    {Entry::kRuleIdName, Reader::Int, showRuleId, takeRuleId},
    {"msanOnuVlanProfileRuleMatchSVlanId", Reader::Long, showMatchVid<kSOuter>, takeMatchVid<kSOuter>},
    {"msanOnuVlanProfileRuleMatchSPcp", Reader::Long, showMatchPcp<kSOuter>, takeMatchPcp<kSOuter>},
    {"msanOnuVlanProfileRuleMatchSTPID", Reader::Long, showMatchTpid<kSOuter>, takeMatchTpid<kSOuter>},
    {"msanOnuVlanProfileRuleMatchCVlanId", Reader::Long, showMatchVid<kCInner>, takeMatchVid<kCInner>},
    {"msanOnuVlanProfileRuleMatchCPcp", Reader::Long, showMatchPcp<kCInner>, takeMatchPcp<kCInner>},
    {"msanOnuVlanProfileRuleMatchCTPID", Reader::Long, showMatchTpid<kCInner>, takeMatchTpid<kCInner>},
    {"msanOnuVlanProfileRuleMatchEthertype", Reader::Long, showInt<&rpcOnuVlanProfileRule::filterEthertype>,
     takeInt<&rpcOnuVlanProfileRule::filterEthertype, 0, 4>},
    {"msanOnuVlanProfileRuleRemoveTags", Reader::Long, showInt<&rpcOnuVlanProfileRule::removeTags>,
     takeInt<&rpcOnuVlanProfileRule::removeTags, 1, 4>},
    {"msanOnuVlanProfileRuleAddSTag", Reader::Long, showAddTag<kSAdd>, takeAddTag<kSAdd>},
    {"msanOnuVlanProfileRuleAddSPcp", Reader::Unsigned, showPlain<kSAdd, &rpcOnuVlanTag::pcp>,
     takePlain<kSAdd, &rpcOnuVlanTag::pcp>},
    {"msanOnuVlanProfileRuleAddSVlanId", Reader::Unsigned, showPlain<kSAdd, &rpcOnuVlanTag::vid>,
     takePlain<kSAdd, &rpcOnuVlanTag::vid>},
    {"msanOnuVlanProfileRuleAddSTPID", Reader::Long, showAddTpid<kSAdd>, takeAddTpid<kSAdd>},
    {"msanOnuVlanProfileRuleAddCTag", Reader::Long, showAddTag<kCAdd>, takeAddTag<kCAdd>},
    {"msanOnuVlanProfileRuleAddCPcp", Reader::Unsigned, showPlain<kCAdd, &rpcOnuVlanTag::pcp>,
     takePlain<kCAdd, &rpcOnuVlanTag::pcp>},
    {"msanOnuVlanProfileRuleAddCVlanId", Reader::Unsigned, showPlain<kCAdd, &rpcOnuVlanTag::vid>,
     takePlain<kCAdd, &rpcOnuVlanTag::vid>},
    {"msanOnuVlanProfileRuleAddCTPID", Reader::Long, showAddTpid<kCAdd>, takeAddTpid<kCAdd>},
};

constexpr uint32_t kNameBit = 0x1;

// One number member with its reader: 0 read, 1 unusable (res set), 2 absent.
int readNumber(const RuleMember& m, rapidjson::Value& body, long long& out, hxResult_t& res) {
    int answer = 2;
    if (m.reader == Reader::Int) {
        int v = 0;
        answer = hxJson::checkRead_Number(m.name, body, v, res, "");
        out = v;
    } else if (m.reader == Reader::Long) {
        long v = 0;
        answer = hxJson::checkRead_Number(m.name, body, v, res, "");
        out = v;
    } else {
        unsigned v = 0;
        answer = hxJson::checkRead_Number(m.name, body, v, res, "");
        out = v;
    }
    return answer;
}

// The default rule the URL's key names (an absent part empty, or rule 0).
void ruleOfUrl(const uriParameters& p, R& data) {
    Entry::_setDefault(data);
    const Key key = Entry::compositeKey(p[1]);
    data.name = key.has(0) ? key.parts[0] : "";
    data.ruleId = key.has(1) ? static_cast<int>(key.numbers[1]) : 0;
    data.rule.ruleId = data.ruleId;
}

// ---- the daemon ---------------------------------------------------------------------------

using onuVlanProfiles::kNestedStatus;
using onuVlanProfiles::kNestedText;
using onuVlanProfiles::kStatus;
using onuVlanProfiles::kText;

template <class... Args>
hxResult_t call(Args&&... args) {
    return onuVlanProfiles::call<Entry>("", std::forward<Args>(args)...);
}

// The names of the walk's last name list, on the walking thread.
std::vector<std::string>& walkedNames() {
    thread_local std::vector<std::string> names;
    return names;
}

}  // namespace

const std::array<hxNode::KeyPart<R>, 2>& Entry::keyParts() {
    static const std::array<hxNode::KeyPart<R>, 2> parts = {
        hxNode::namePart(kKeyName, &R::name),
        hxNode::KeyPart<R>{hxNode::PartKind::Number, kRuleIdName, nullptr, nullptr, 41},
    };
    return parts;
}

const std::vector<hxNode::Leaf<R>>& Entry::leaves() {
    static const std::vector<hxNode::Leaf<R>> table = {hxNode::keyLeaf(kKeyName, &R::name),
                                                       hxNode::keyLeaf(kRuleIdName, &R::ruleId)};
    return table;
}

// ---- reading ------------------------------------------------------------------------------

hxResult_t Entry::http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a) {
    hxResult_t res = MibProfile::http_GET_uriParameters(p, all, value, a);
    const Key key = Entry::compositeKey(p[1]);
    if (res.code != 0 || !key.has(0) || key.has(1)) return res;
    const auto& names = walkedNames();
    if (std::find(names.begin(), names.end(), key.parts[0]) == names.end())
        return fail(40, __LINE__, "ONU VLAN profile");
    return res;
}

hxResult_t Entry::createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                             rapidjson::Value& out) {
    if (!out.IsObject()) out.SetObject();
    if (all || leaf == kKeyName)
        out.AddMember(rapidjson::StringRef(kKeyName), rapidjson::Value(data.name.c_str(), a), a);
    for (const RuleMember& m : kMembers) {
        if (!all && leaf != m.name) continue;
        long long v = 0;
        if (!m.show(data, v)) return fail(20, __LINE__, m.name);
        out.AddMember(rapidjson::StringRef(m.name), rapidjson::Value(static_cast<int64_t>(v)), a);
    }
    return result();
}

const std::vector<std::string>& Entry::shownLeaves() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out{kKeyName};
        for (const RuleMember& m : kMembers) out.push_back(m.name);
        return out;
    }();
    return names;
}

hxResult_t Entry::_setDefault(st_BllData& data) {
    data.rule = rpcOnuVlanProfileRule{};
    for (Tag t : {kSOuter, kCInner, kSAdd, kCAdd}) (data.rule.*t).tagControl = kNoTag;
    data.rule.removeTags = 1;
    data.mask = 0;
    return result();
}

hxResult_t Entry::_getData(const std::string& name, st_BllData& data) {
    data.name = name;
    return call(
        name, 47, [&](char* n, CLIENT* c) { return rpc_onu_vlan_profile_rule_get_1(n, data.ruleId, TRUE, c); },
        kNestedStatus, kNestedText, [&](const rpcOnuVlanProfileRuleResult* r) { data.rule = r->rule; });
}

hxResult_t Entry::_getData(const Key& key, st_BllData& data) {
    data.ruleId = static_cast<int>(key.numbers[1]);
    return _getData(key.parts[0], data);
}

hxResult_t Entry::_getNext(const std::string& name, int ruleId, int& nextRuleId) {
    hxResult_t res = call(
        name, 47, [&](char* n, CLIENT* c) { return rpc_onu_vlan_profile_rule_get_next_1(n, ruleId, c); },
        kNestedStatus, kNestedText, [&](const rpcOnuVlanProfileRuleResult* r) { nextRuleId = r->rule.ruleId; });
    if (res.code == 47 && res.backendCode == ONUVLANPROFILE_NO_MORE_RULES) res.code = kEndCode;
    return res;
}

hxResult_t Entry::_getNextProfile(const std::string& name, std::string& next) {
    return nextInNames(name, next, [](std::vector<std::string>& names) {
        hxResult_t res = onuVlanProfiles::allNames<Entry>(names);
        walkedNames() = names;
        return res;
    });
}

hxResult_t Entry::_getNextOuter(const Key& previous, Key& next) {
    std::string name;
    hxResult_t res = _getNextProfile(previous.has(0) ? previous.parts[0] : std::string(), name);
    if (res.code == 0) next.set(0, name);
    return res;
}

// The rules of the profile in `previous`, from the first (no rule in `previous`) on.
hxResult_t Entry::_getNextInner(const Key& previous, Key& next) {
    const int after = previous.has(1) ? static_cast<int>(previous.numbers[1]) : -1;
    int id = 0;
    hxResult_t res = _getNext(previous.parts[0], after, id);
    if (res.code != 0) return res;
    next.set(0, previous.parts[0]);
    next.set(1, std::to_string(id), static_cast<unsigned>(id));
    return res;
}

// ---- writing ------------------------------------------------------------------------------

hxResult_t Entry::parseJson(st_BllData& data, rapidjson::Value& body) {
    hxResult_t res = result();
    res.code = 21;
    data.mask = 0;
    if (!body.IsObject()) return res;
    int answer = hxJson::checkRead_String(kKeyName, body, data.name, res, "");
    if (answer == 1) return res;
    if (answer == 0) data.mask |= kNameBit;
    for (size_t i = 0; i < std::size(kMembers); ++i) {
        const RuleMember& m = kMembers[i];
        long long v = 0;
        answer = readNumber(m, body, v, res);
        if (answer == 1) return res;
        if (answer == 2) continue;
        if (!m.take(data, v)) {
            res.code = 21;
            res.detail = m.name;
            return res;
        }
        data.mask |= 1u << (i + 1);
    }
    return result();
}

hxResult_t Entry::http_POST_PATCH(bool isPost, uriParameters p, request_rec* r) {
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    hxResult_t res = hxNode::readBody(sHxModuleName, r, given, doc, body);
    if (res.code != 0) return res;
    if (!given) return http_POST_PATCH_single(isPost, p, false, body);
    if (body.IsArray()) return http_POST_PATCH_multiple(isPost, p, body);
    if (body.IsObject()) {
        auto wrapped = body.FindMember(kEntryName);
        if (wrapped != body.MemberEnd()) {
            if (wrapped->value.IsArray()) return http_POST_PATCH_multiple(isPost, p, wrapped->value);
            if (!wrapped->value.IsObject()) return fail(21, __LINE__, kEntryName);
            return http_POST_PATCH_single(isPost, p, true, wrapped->value);
        }
    }
    return http_POST_PATCH_single(isPost, p, true, body);
}

// The rule of a write as the body reads it: the URL's key over the defaults, the body's members
// over them; a body may repeat the URL's key, not name another (what the URL does not give is
// the body's). No daemon is asked.
hxResult_t Entry::bodyRule(const uriParameters& p, rapidjson::Value& body, st_BllData& data) {
    ruleOfUrl(p, data);
    hxResult_t res = parseJson(data, body);
    if (res.code != 0) return res;
    const Key key = Entry::compositeKey(p[1]);
    R url = data;
    if (key.has(0)) url.name = key.parts[0];
    if (key.has(1)) url.ruleId = static_cast<int>(key.numbers[1]);
    return refuseOtherBodyKey(url, data);
}

// An element of an array body is an entry object (21 naming the entry) and reads as one rule.
hxResult_t Entry::checkArrayElement(bool, const uriParameters& p, rapidjson::Value& element) {
    if (!element.IsObject()) return fail(21, __LINE__, kEntryName);
    st_BllData data{};
    return bodyRule(p, element, data);
}

hxResult_t Entry::http_POST_PATCH_single(bool isPost, uriParameters p, bool hasBody, rapidjson::Value& body) {
    st_BllData data{};
    if (!hasBody) {
        ruleOfUrl(p, data);
        if (data.name.empty()) return fail(kMissingKeyCode, __LINE__, kKeyName);
        if (isPost) return _setValues(data);
        return _getData(data.name, data);
    }
    hxResult_t res = bodyRule(p, body, data);
    if (res.code != 0) return res;
    if (isPost) {
        res = _createNew(data);
        if (res.code != 0) return res;
        return _setValues(data);
    }
    res = _getData(data.name, data);
    if (res.code != 0) return res;
    res = parseJson(data, body);
    if (res.code != 0) return res;
    return _setValues(data);
}

hxResult_t Entry::_createNew(st_BllData& data) {
    return call(
        data.name, 42, [&](char* n, CLIENT* c) { return rpc_onu_vlan_profile_rule_create_1(n, data.ruleId, TRUE, c); },
        kStatus, kText, hxNoCopy);
}

// The whole rule, whatever the body gave.
hxResult_t Entry::_setValues(st_BllData& data) {
    return call(
        data.name, 46,
        [&](char* n, CLIENT* c) { return rpc_onu_vlan_profile_rule_set_1(n, data.ruleId, data.rule, TRUE, c); },
        kStatus, kText, hxNoCopy);
}

// ---- deleting -----------------------------------------------------------------------------

hxResult_t Entry::_delete(const std::string& name, int ruleId) {
    if (ruleId == -1)
        return call(
            name, 44, [](char* n, CLIENT* c) { return rpc_onu_vlan_profile_rule_delete_all_1(n, TRUE, c); }, kStatus,
            kText, hxNoCopy);
    return call(
        name, 44, [&](char* n, CLIENT* c) { return rpc_onu_vlan_profile_rule_delete_1(n, ruleId, TRUE, c); },
        kStatus, kText, hxNoCopy);
}

hxResult_t Entry::http_DELETE(uriParameters p, request_rec* r) {
    if (!p[1].empty()) {
        const Key key = Entry::compositeKey(p[1]);
        if (!key.has(1)) return _delete(key.parts[0], -1);
        // One rule: a body may only repeat its key.
        st_BllData url;
        _setDefault(url);
        url.name = key.parts[0];
        url.ruleId = static_cast<int>(key.numbers[1]);
        hxResult_t res = refuseOtherDeleteBodyKey(url, r);
        if (res.code != 0) return res;
        return _delete(url.name, url.ruleId);
    }
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    hxResult_t res = hxNode::readBody(sHxModuleName, r, given, doc, body);
    if (res.code != 0) return res;
    if (!given) return fail(16, __LINE__);
    if (!body.IsObject()) return fail(21, __LINE__);
    std::string name;
    const int answer = hxJson::checkRead_String(kKeyName, body, name, res, "");
    if (answer == 1) return res;
    if (answer == 2) return fail(20, __LINE__);
    // Every rule of the profile goes: a body that names one rule is not taken for that.
    if (body.HasMember(kRuleIdName)) return fail(21, __LINE__, kRuleIdName);
    return _delete(name, -1);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
