// msanServiceFlowProfileTable: the leaves of a service flow profile and its daemon calls.
//
// The match leaves of both directions and the action leaves are rows of two tables: member
// names, mask bit, the field's place in the daemon's record and its value form. One table
// serves the rendering, the body reader and the merge of a body over a base record.
#include "msanServiceFlowProfileTable.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "hxRpcCall.h"
#include "hxYang.h"
#include "profileRecordLeaves.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Entry = msanServiceFlowProfileTable::msanServiceFlowProfileEntry;
using R = Entry::st_BllData;
using hxNode::StatusCode;

namespace {

// How a field's bytes show as a leaf and are read from a body.
enum class Form {
    Integer,      // a signed 32-bit number, as stored
    MatchAny,     // -1 shows 2, any other 1; a body's 1 stores 1, any other number -1
    VlanProfile,  // -1 shows 2, any other 1; a body's 1 stores 0, any other number -1
    Mac,          // six bytes as upper-case "XX:XX:..."; all zero as ""
    Vlans,        // 512 bytes as Base64, in record order
    Ipv4,         // a dotted quad; 0 as ""
    Ipv6,         // eight groups of four upper-case digits; all zero as ""
    PrefixLength, // a 16-byte mask as its number of leading one bits, 0 to 128
    MarkType,     // the daemon's -1 and 0 show 1, 1 shows 3, 2 shows 2
    Scheduling,   // the daemon's 0 shows 1, 1 shows 2
};

// A field's place in the daemon's record: its byte offset from the start of the rule or action
// struct and its size in bytes, so one table row can read, write and copy the field without naming
// the member.
struct Field {
    size_t offset;
    size_t size;
};

// One match leaf in both directions: `up` and `down` are its upstream and downstream leaf names,
// and `bit` is its flag in usRuleMask or dsRuleMask, the same bit in each direction's own mask.
struct MatchRow {
    const char* up;
    const char* down;
    uint64_t bit;
    Field field;  // within rpcFlowProfileRule
    Form form;
};

// One action leaf: its name, its flag in actionMask and its place within the action record.
struct ActionRow {
    const char* name;
    uint64_t bit;
    Field field;  // within rpcFlowProfileAction
    Form form;
};

// sizeof through a null pointer is not evaluated, so it gives the member's size without an object;
// offsetof on a nested member such as macDest.addr gives its offset from the start of the rule.
#define RULE_FIELD(f) Field{offsetof(rpcFlowProfileRule, f), sizeof(static_cast<rpcFlowProfileRule*>(nullptr)->f)}
#define ACTION_FIELD(f) \
    Field{offsetof(rpcFlowProfileAction, f), sizeof(static_cast<rpcFlowProfileAction*>(nullptr)->f)}

// String literal concatenation builds both names from one suffix, e.g. "Any" gives
// "msanServiceFlowProfileMatchUsAny" and "msanServiceFlowProfileMatchDsAny".
#define MATCH(leaf, bit, f, form) \
    MatchRow { "msanServiceFlowProfileMatchUs" leaf, "msanServiceFlowProfileMatchDs" leaf, bit, RULE_FIELD(f), form }

// Table order is the order in which each direction is rendered and read; the 27 rows use the
// distinct bits 0x1 to 0x4000000, one per power of two.
const MatchRow kMatch[] = {
    MATCH("Any", 0x1, matchAny, Form::MatchAny),
    MATCH("MacDestAddr", 0x2, macDest.addr, Form::Mac),
    MATCH("MacDestMask", 0x4, macDest.mask, Form::Mac),
    MATCH("MacSrcAddr", 0x8, macSrc.addr, Form::Mac),
    MATCH("MacSrcMask", 0x10, macSrc.mask, Form::Mac),
    MATCH("CPcp", 0x20, cPcp, Form::Integer),
    MATCH("SPcp", 0x40, sPcp, Form::Integer),
    MATCH("VlanProfile", 0x80, vlanProfile, Form::VlanProfile),
    MATCH("CVlanIdRange", 0x100, cVlanIdRange, Form::Vlans),
    MATCH("SVlanIdRange", 0x200, sVlanIdRange, Form::Vlans),
    MATCH("Ethertype", 0x400, ethertype, Form::Integer),
    MATCH("IpProtocol", 0x800, ipProtocol, Form::Integer),
    MATCH("IpSrcAddr", 0x1000, ipSrc.addr, Form::Ipv4),
    MATCH("IpSrcMask", 0x2000, ipSrc.mask, Form::Ipv4),
    MATCH("IpDestAddr", 0x4000, ipDest.addr, Form::Ipv4),
    MATCH("IpDestMask", 0x8000, ipDest.mask, Form::Ipv4),
    MATCH("IpDscp", 0x10000, ipDscp, Form::Integer),
    MATCH("IpCsc", 0x20000, ipCsc, Form::Integer),
    MATCH("IpDropPrecedence", 0x40000, ipDropPrecedence, Form::Integer),
    MATCH("TcpSrcPort", 0x80000, tcpSrcPort, Form::Integer),
    MATCH("TcpDestPort", 0x100000, tcpDestPort, Form::Integer),
    MATCH("UdpSrcPort", 0x200000, udpSrcPort, Form::Integer),
    MATCH("UdpDstPort", 0x400000, udpDstPort, Form::Integer),
    MATCH("Ipv6SrcAddr", 0x800000, ipv6Src.addr, Form::Ipv6),
    MATCH("Ipv6SrcAddrMaskLen", 0x1000000, ipv6Src.mask, Form::PrefixLength),
    MATCH("Ipv6DstAddr", 0x2000000, ipv6Dest.addr, Form::Ipv6),
    MATCH("Ipv6DstAddrMaskLen", 0x4000000, ipv6Dest.mask, Form::PrefixLength),
};

// The leaf name is the prefix plus the suffix, e.g. "UsCdr" gives "msanServiceFlowProfileUsCdr".
#define ACTION(leaf, bit, f, form) \
    ActionRow { "msanServiceFlowProfile" leaf, bit, ACTION_FIELD(f), form }

// The 18 rows use the bits 0x1 to 0x20000 and render after both directions' match leaves; a mark's
// type and its value are separate rows, so a body can set one without the other.
const ActionRow kAction[] = {
    ACTION("UsCdr", 0x1, usCdr, Form::Integer),
    ACTION("UsCdrBurstSize", 0x2, usCdrBurstSize, Form::Integer),
    ACTION("UsPdr", 0x4, usPdr, Form::Integer),
    ACTION("UsPdrBurstSize", 0x8, usPdrBurstSize, Form::Integer),
    ACTION("UsMarkPcp", 0x10, usMarkPcp.type, Form::MarkType),
    ACTION("UsMarkPcpValue", 0x20, usMarkPcp.value, Form::Integer),
    ACTION("UsMarkDscp", 0x40, usMarkDscp.type, Form::MarkType),
    ACTION("UsMarkDscpValue", 0x80, usMarkDscp.value, Form::Integer),
    ACTION("DsCdr", 0x100, dsCdr, Form::Integer),
    ACTION("DsCdrBurstSize", 0x200, dsCdrBurstSize, Form::Integer),
    ACTION("DsPdr", 0x400, dsPdr, Form::Integer),
    ACTION("DsPdrBurstSize", 0x800, dsPdrBurstSize, Form::Integer),
    ACTION("DsMarkPcp", 0x1000, dsMarkPcp.type, Form::MarkType),
    ACTION("DsMarkPcpValue", 0x2000, dsMarkPcp.value, Form::Integer),
    ACTION("DsMarkDscp", 0x4000, dsMarkDscp.type, Form::MarkType),
    ACTION("DsMarkDscpValue", 0x8000, dsMarkDscp.value, Form::Integer),
    ACTION("DsQueuingPriority", 0x10000, dsQueuingPriority, Form::Integer),
    ACTION("DsSchedulingMode", 0x20000, dsSchedulingMode, Form::Scheduling),
};

#undef MATCH
#undef ACTION
#undef RULE_FIELD
#undef ACTION_FIELD

// The leaf rendered from `usage`; render receives it, and shownLeaves lists it last.
constexpr const char* kUsageName = "msanServiceFlowProfileUsage";
// The VLAN range field is the largest field here, so this sizes both the Base64 buffer in show and
// the scratch bytes in readMember, which must also hold a MAC, IPv4 or IPv6 value.
constexpr int kVlanBytes = sizeof(rpcFlowProfileRule::cVlanIdRange);
constexpr int kIpv6Bytes = 16;

// Both number maps as (daemon value, leaf value) pairs.
struct Pair {
    int stored;
    int shown;
};
// Two stored values show as 1, so this map cannot be reversed; reads use kMarkRead, where a body's
// 1 finds 0 and never -1.
constexpr Pair kMarkShown[] = {{-1, 1}, {0, 1}, {1, 3}, {2, 2}};
constexpr Pair kMarkRead[] = {{0, 1}, {1, 3}, {2, 2}};
// One map serves both directions: stored 0 and 1 show as 1 and 2, and a body's 1 and 2 store 0 and
// 1.
constexpr Pair kSchedulingMap[] = {{0, 1}, {1, 2}};

// Linear scan where the first matching pair wins; on false `shown` is left as it was. show passes
// one variable as both arguments, which works because `stored` is taken by value.
template <size_t N>
bool shownOf(const Pair (&map)[N], int stored, int& shown) {
    for (const Pair& p : map)
        if (p.stored == stored) return (shown = p.shown), true;
    return false;
}
// Returns the first pair whose shown value matches; with kMarkShown a 1 would find -1, which is
// why reads use kMarkRead.
template <size_t N>
bool storedOf(const Pair (&map)[N], int shown, int& stored) {
    for (const Pair& p : map)
        if (p.shown == shown) return (stored = p.stored), true;
    return false;
}

// memcpy reads the int without needing the address to be aligned or typed as int; show calls this
// for every form and ignores the result for the text forms.
int readInt(const unsigned char* at) {
    int v = 0;
    std::memcpy(&v, at, sizeof v);
    return v;
}
void writeInt(unsigned char* at, int v) { std::memcpy(at, &v, sizeof v); }

// The field's value as its leaf shows it; false for a value the form's map does not know.
bool show(Form form, const unsigned char* at, rapidjson::Value& v, hxNode::Allocator& a) {
    // For the text forms `text` stays empty when the value is all zero, so an unset MAC, IPv4 or
    // IPv6 address renders as "". The number forms return before the shared string step at the
    // end.
    std::string text;
    int n = readInt(at);
    switch (form) {
    case Form::Integer: v.SetInt(n); return true;
    case Form::MatchAny:
    case Form::VlanProfile: v.SetInt(n == -1 ? 2 : 1); return true;
    case Form::MarkType:
        // A stored mark type outside the map, e.g. 5, yields false, and createJson's callback then
        // returns false at once.
        if (!shownOf(kMarkShown, n, n)) return false;
        v.SetInt(n);
        return true;
    case Form::Scheduling:
        if (!shownOf(kSchedulingMap, n, n)) return false;
        v.SetInt(n);
        return true;
    // Counts the mask's leading one bits, so a mask of eight 0xFF bytes followed by zeros shows
    // 64.
    case Form::PrefixLength: v.SetInt(yang::ipv6MaskToOffset(at)); return true;
    case Form::Mac:
        if (!yang::mac_isZero(at)) yang::mac_arrayToString(at, text);
        break;
    case Form::Ipv4: {
        unsigned address = 0;
        std::memcpy(&address, at, sizeof address);
        if (address != 0) yang::ipv4_unsignedToString(address, text);
        break;
    }
    case Form::Ipv6:
        if (!yang::ipv6_isZero(at)) yang::ipv6_array16ToString(at, text);
        break;
    case Form::Vlans: {
        // 512 bytes take 4 * ((512 + 2) / 3) = 684 Base64 characters, plus one for the terminator.
        char base64[4 * ((kVlanBytes + 2) / 3) + 1];
        yang::vlan_bitmaskToBase64(at, kVlanBytes, base64, false);
        text = base64;
        break;
    }
    }
    // Every text form ends here and becomes a string value built with the request's allocator.
    v = hxNode::jsonText(text, a);
    return true;
}

// Reads the member `name` into the field when the body has it: 2 absent, 0 read, 1 refused
// with `res` set (the reader's type or range code, or 21 for a value the form does not take;
// the field is then unchanged).
int readMember(const char* name, Form form, rapidjson::Value& body, unsigned char* at, size_t size, hxResult_t& res) {
    // The four text forms read a string member; every other form, PrefixLength included, reads a
    // number.
    const bool text = form == Form::Mac || form == Form::Vlans || form == Form::Ipv4 || form == Form::Ipv6;
    std::string s;
    int n = 0;
    const int answer = text ? hxJson::checkRead_String(name, body, s, res, "")
                            : hxJson::checkRead_Number(name, body, n, res, "");
    // Passes through "absent" (2) and "refused by the reader" (1) with no change to the field.
    if (answer != 0) return answer;
    // Marks the value as one the form does not take, with the member's name as the detail; the
    // field is not yet written when this runs.
    auto refuse = [&] {
        res.code = 21;
        res.detail = name;
        return 1;
    };
    // The scratch bytes start zeroed, so an empty MAC or IPv6 string stores all-zero bytes and an
    // empty IPv4 string stores 0, matching what show renders as "".
    unsigned char bytes[kVlanBytes] = {};
    switch (form) {
    case Form::Integer: writeInt(at, n); return 0;
    // Any number other than 1 stores -1, so a body's 2, 0 or 7 all mean the field's "not set"
    // value.
    case Form::MatchAny: writeInt(at, n == 1 ? 1 : -1); return 0;
    case Form::VlanProfile: writeInt(at, n == 1 ? 0 : -1); return 0;
    case Form::MarkType:
        // A body's 3 stores 1, 2 stores 2 and 1 stores 0; any other number, e.g. 4, is refused
        // with 21.
        if (!storedOf(kMarkRead, n, n)) return refuse();
        writeInt(at, n);
        return 0;
    case Form::Scheduling:
        if (!storedOf(kSchedulingMap, n, n)) return refuse();
        writeInt(at, n);
        return 0;
    case Form::PrefixLength:
        // Negative lengths are refused before the unsigned cast, so -1 cannot wrap to a huge
        // length; ipv6OffsetToMask judges the rest.
        if (n < 0 || !yang::ipv6OffsetToMask(static_cast<unsigned>(n), bytes)) return refuse();
        break;
    // "" is the form a GET shows for an unset address: it reads back as one.
    case Form::Mac:
        if (!s.empty() && yang::mac_stringToArray(s, bytes) != 0) return refuse();
        break;
    case Form::Ipv4: {
        unsigned address = 0;
        if (!s.empty() && yang::ipv4_stringToUnsigned(s, address) != 0) return refuse();
        std::memcpy(bytes, &address, sizeof address);
        break;
    }
    case Form::Ipv6:
        if (!s.empty() && yang::ipv6_stringToArray8(s, bytes) != 0) return refuse();
        break;
    case Form::Vlans: {
        int decoded = 0;
        // Unlike the address forms, an empty string is not special-cased here; the decoder alone
        // decides whether it is accepted.
        if (yang::vlan_base64ToBitmask(s.c_str(), kVlanBytes, bytes, decoded, false) != 0) return refuse();
        break;
    }
    }
    // Runs only after every check has passed, and copies just the field's own size from the
    // scratch bytes, so a refused value leaves the record untouched.
    std::memcpy(at, bytes, size);
    return 0;
}

// The field's bytes within a rule or the action.
template <class Part>
unsigned char* bytesOf(Part& part, const Field& f) {
    // Applies a row's offset to the struct's address; Part must be the struct whose offsetof built
    // the row, the rule for match rows and the action for action rows.
    return reinterpret_cast<unsigned char*>(&part) + f.offset;
}
template <class Part>
const unsigned char* bytesOf(const Part& part, const Field& f) {
    return reinterpret_cast<const unsigned char*>(&part) + f.offset;
}

// Copies the field whole, all of its bytes, e.g. 512 for a VLAN range, from `from` to `to`.
template <class Part>
void copyField(Part& to, const Part& from, const Field& f) {
    std::memcpy(bytesOf(to, f), bytesOf(from, f), f.size);
}

// The create-and-set and set-to-default statuses; any other is 581.
constexpr StatusCode kWriteCodes[] = {
    {FLOWPROFILE_RES_CANNOT_CREATE, 42},
    {FLOWPROFILE_RES_INCOMPATIBLE_RULE, 104},
    {FLOWPROFILE_RES_INCOMPATIBLE_RULE_PER_INTF, 105},
    {FLOWPROFILE_RES_CAC_VIOLATION, 106},
    {FLOWPROFILE_RES_US_RATE_VIOLATION, 107},
    {FLOWPROFILE_RES_DS_RATE_VIOLATION, 108},
    {FLOWPROFILE_RES_HIGH_PRIORITY_QUEUE_VIOLATION, 109},
    {FLOWPROFILE_RES_INCOMPATIBLE_ACTION, 580},
};
// Used both as the call's code for a refusal and as the map's fallback, so a status missing from
// kWriteCodes stays 581.
constexpr int kOtherWriteCode = 581;
constexpr StatusCode kWalkEnd[] = {{FLOWPROFILE_RES_NO_MORE, 45}};

// A write's reply by the status map, the daemon's text kept as the result's info.
template <class Stub>
hxResult_t mappedWrite(hxResult_t res, Stub stub) {
    // The reply's text is kept as the result's info. A code other than 581 (success, or a failure
    // of the call itself) returns unchanged; a 581 carries the daemon's status in backendCode,
    // which the map turns into its code, e.g. INCOMPATIBLE_RULE into 104.
    res = hxRpcCallWithText(
        std::move(res), QOS_PROG, Entry::rpcFlowProfileRoutine, stub, hxReplyCode,
        [](const rpcFlowProfileStrRes* r) { return yrpc::textOfField(r->text); }, kOtherWriteCode, hxNoCopy);
    if (res.code != kOtherWriteCode) return res;
    const int status = res.backendCode;
    return hxNode::mapStatus(std::move(res), status, kWriteCodes, kOtherWriteCode);
}

}  // namespace

// The callback visits all upstream rows, then all downstream rows, then the action rows, in table
// order, adds only those that `wanted` accepts, and fails at the first stored value its form
// cannot show. `v` is reused for each leaf.
hxResult_t Entry::createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                             rapidjson::Value& out) {
    return profileRecords::render<Entry>(leaf, data, all, kUsageName, a, out, [&](auto wanted, auto add) {
        rapidjson::Value v;
        // Direction 0 is upstream and 1 downstream, matching the choice between row.up and
        // row.down below.
        const rpcFlowProfileRule* rules[] = {&data.info.usRule, &data.info.dsRule};
        for (int direction = 0; direction < 2; ++direction) {
            for (const MatchRow& row : kMatch) {
                const char* name = direction == 0 ? row.up : row.down;
                if (!wanted(name)) continue;
                if (!show(row.form, bytesOf(*rules[direction], row.field), v, a)) return false;
                add(name, v);
            }
        }
        for (const ActionRow& row : kAction) {
            if (!wanted(row.name)) continue;
            if (!show(row.form, bytesOf(data.info.action, row.field), v, a)) return false;
            add(row.name, v);
        }
        return true;
    });
}

// Built once, on the first call: the key, 27 upstream names, 27 downstream names, 18 action names
// and the usage leaf, 1 + 27 + 27 + 18 + 1 = 74.
const std::vector<std::string>& Entry::shownLeaves() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out{kKeyName};
        for (const MatchRow& row : kMatch) out.push_back(row.up);
        for (const MatchRow& row : kMatch) out.push_back(row.down);
        for (const ActionRow& row : kAction) out.push_back(row.name);
        out.push_back(kUsageName);
        return out;
    }();
    return names;
}

hxResult_t Entry::parseJson(st_BllData& data, rapidjson::Value& body) {
    // All masks are cleared first, so only this body's members are marked; members absent from the
    // body leave their bits clear and the record's bytes as they were. setsValues records that a
    // body was given.
    if (!body.IsObject()) return fail(21, __LINE__);
    data.mask = 0;
    data.usRuleMask = data.dsRuleMask = data.actionMask = 0;
    data.setsValues = true;
    hxResult_t res = profileRecords::readName<Entry>(data, body, 0);
    if (res.code != 0) return traced(res, __func__, __LINE__);
    int answer = 0;
    struct Direction {
        rpcFlowProfileRule& rule;
        uint64_t& mask;
        bool up;
    };
    Direction directions[] = {{data.info.usRule, data.usRuleMask, true}, {data.info.dsRule, data.dsRuleMask, false}};
    for (Direction& d : directions) {
        for (const MatchRow& row : kMatch) {
            // A member found sets the row's bit in that direction's own mask; the first refused
            // member ends the read with readMember's code.
            answer = readMember(d.up ? row.up : row.down, row.form, body, bytesOf(d.rule, row.field), row.field.size,
                                res);
            if (answer == 1) return traced(res, __func__, __LINE__);
            if (answer == 0) d.mask |= row.bit;
        }
    }
    for (const ActionRow& row : kAction) {
        answer = readMember(row.name, row.form, body, bytesOf(data.info.action, row.field), row.field.size, res);
        if (answer == 1) return traced(res, __func__, __LINE__);
        if (answer == 0) data.actionMask |= row.bit;
    }
    return result();
}

// Copies each flagged member whole from request into base and leaves every unflagged member at
// base's value; e.g. usRuleMask 0x2 copies only usRule.macDest.addr.
void Entry::flowProfile_setProfileParms(const st_BllData& request, st_BllData& base) {
    for (const MatchRow& row : kMatch) {
        if (request.usRuleMask & row.bit) copyField(base.info.usRule, request.info.usRule, row.field);
        if (request.dsRuleMask & row.bit) copyField(base.info.dsRule, request.info.dsRule, row.field);
    }
    for (const ActionRow& row : kAction)
        if (request.actionMask & row.bit) copyField(base.info.action, request.info.action, row.field);
}

// The stub's parameter is a non-const char*, hence the cast. The first call copies the name and
// the whole record; a refusal there returns kNotFoundCode before the attached query runs.
hxResult_t Entry::_getData(const std::string& name, st_BllData& data) {
    char* key = const_cast<char*>(name.c_str());
    hxResult_t res = hxRpcCall(
        result(), QOS_PROG, rpcFlowProfileRoutine, [&](CLIENT* c) { return rpc_flowprofile_get_1(key, c); },
        hxReplyCode, kNotFoundCode, [&](const rpcFlowProfileInfoRes* r) {
            data.name = yrpc::textOfField(r->info.name);
            data.info = r->info;
        });
    if (res.code != 0) return traced(res, __func__, __LINE__);
    // The attached query's status is not looked at; no reply fails the read.
    res = hxRpcCall(
        res, QOS_PROG, rpcFlowProfileRoutine, [&](CLIENT* c) { return rpc_flowprofile_attached_get_1(key, c); },
        hxNoStatus, 0, [&](const rpcFlowProfileAttachedRes* r) { data.usage = r->attached != 0; });
    return traced(res, __func__, __LINE__);
}

// Starts from `previous` and returns only the next profile's name; the NO_MORE status maps to 45
// and any other refusal to 47.
hxResult_t Entry::_getNext(const std::string& previous, std::string& next) {
    char* key = const_cast<char*>(previous.c_str());
    return traced(hxNode::rpcMappedCall(
                      result(), QOS_PROG, rpcFlowProfileRoutine,
                      [&](CLIENT* c) { return rpc_flowprofile_next_get_1(key, c); }, hxReplyCode, kWalkEnd, 47,
                      [&](const rpcFlowProfileInfoRes* r) { next = yrpc::textOfField(r->info.name); }),
                  __func__, __LINE__);
}

hxResult_t Entry::_delete(const std::string& name) {
    char* key = const_cast<char*>(name.c_str());
    // The reply itself is the status; a refusal is 44. The second argument is passed as 0.
    return traced(hxRpcCall(
                      result(), QOS_PROG, rpcFlowProfileRoutine,
                      [&](CLIENT* c) { return rpc_flowprofile_delete_1(key, 0, c); }, hxReplyIsStatus, 44, hxNoCopy),
                  __func__, __LINE__);
}

// Copies only the record into data, leaving its name, masks and flags unchanged; a refusal is 101.
hxResult_t Entry::_getDataDefault(st_BllData& data) {
    return traced(hxRpcCall(
                      result(), QOS_PROG, rpcFlowProfileRoutine,
                      [&](CLIENT* c) { return rpc_flowprofile_default_parms_get_1(c); }, hxReplyCode, 101,
                      [&](const rpcFlowProfileInfoRes* r) { data.info = r->info; }),
                  __func__, __LINE__);
}

// Any failure to read the defaults is reported as 103, replacing the call's own code such as 101.
hxResult_t Entry::_createNew(st_BllData& data) {
    st_BllData base;
    hxResult_t res = _getDataDefault(base);
    if (res.code != 0) {
        res.code = 103;
        return traced(res, __func__, __LINE__);
    }
    // The body's flagged members go over the defaults first, and only then does the merged record
    // replace data.info; setsValues is forced so that _setValues creates the profile.
    flowProfile_setProfileParms(data, base);
    data.info = base.info;
    data.setsValues = true;
    return result();
}

hxResult_t Entry::_setValues(st_BllData& data) {
    // A PATCH without a body: the daemon's defaults.
    if (!data.setsValues) return flowProfile_setToDefault(data.name);
    return flowProfile_createAndSet(data);
}

hxResult_t Entry::flowProfile_createAndSet(const st_BllData& data) {
    // Works on a copy, so data stays const. The name field is zeroed, then gets at most sizeof - 1
    // bytes, so it always ends with a terminator; the name also goes separately as the call's key.
    rpcFlowProfileInfo info = data.info;
    // The record's name field carries the profile's name (at most 32 characters, checked
    // before any call).
    std::memset(info.name, 0, sizeof info.name);
    std::memcpy(info.name, data.name.data(), std::min(data.name.size(), sizeof info.name - 1));
    char* name = const_cast<char*>(data.name.c_str());
    return traced(mappedWrite(result(), [&](CLIENT* c) { return rpc_flowprofile_create_and_set_1(name, info, c); }),
                  __func__, __LINE__);
}

// The reset goes through the same status map as create-and-set, so its refusals get the same
// codes.
hxResult_t Entry::flowProfile_setToDefault(const std::string& name) {
    char* key = const_cast<char*>(name.c_str());
    return traced(mappedWrite(result(), [&](CLIENT* c) { return rpc_flowprofile_default_parms_set_1(key, c); }),
                  __func__, __LINE__);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
