// msanServiceProfileTable: the leaves of a service profile and its daemon calls.
//
// The leaves are rows of one table (member name, presence bit, the field's place in the
// daemon's record and its value form), which serves both the rendering and the body reader;
// the setters are rows of a second one, in the order the daemon takes them.
#include "msanServiceProfileTable.h"

#include <cstddef>
#include <cstring>

#include "hxBll.h"
#include "hxRpcCall.h"
#include "hxYang.h"
#include "profileRecordLeaves.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Entry = msanServiceProfileTable::msanServiceProfileEntry;
using R = Entry::st_BllData;

namespace {

// How a field shows as a leaf and is read from a body.
enum class Form {
    Text,         // the characters up to the field's NUL; a longer text than the field holds is 27
    Integer,      // a signed 32-bit number, as stored
    // A body value with no pair, such as 0 or 4, is refused by readMember with 21, and a stored
    // value above 4 makes show fail.
    TpType,       // 0 shows 1, 1 shows 2, 2 to 4 show 3; a body's 1 to 3 store 0 to 2
    UniBitmap,    // the 16-bit UNI map as 3 Base64-encoded octets
    // A body value other than 0 or 1 is refused with 21; the table serves only reading, since show
    // handles this form itself.
    Trust,        // 1 shows 0, any other 1; a body's 0 stores 1, 1 stores 2
    OnIsTwo,      // 2 shows 1, any other 0; a body's 1 stores 2, any other number 1
    OffIsOne,     // 1 shows 0, any other 1; a body's 0 stores 1, any other number 2
    // Outside these ranges, a stored value makes show fail and a body value is refused with 21.
    DhcpCircuit,  // 0 to 3 show 1 to 4
    V6InterfaceId,  // 0 to 2 show 1 to 3
    // A body value other than 0 or 1 is refused with 21.
    PppoeOn,      // non-zero shows 1; a body's 0 or 1 as it is
    PppoeRate,    // -1 shows 0; a body's 0 stores -1
    // A body's 2, or any number outside 1, 3 and 4, is refused with 21.
    PppoeCircuit, // 0, 1, 2 show 1, 3, 4
};

// Selects which mask a row's bit lives in; the bit values repeat across the two groups (0x2 is
// both a Main and a Relay bit), so the group is needed to tell them apart.
enum class Group { Main, Relay };

// One leaf: offset and size locate its field inside rpcServProf, and for text the size also bounds
// the length, leaving room for the NUL.
struct Row {
    const char* name;
    Group group;
    uint32_t bit;
    size_t offset;
    size_t size;
    Form form;
};

// Expands to two initializers, filling a Row's offset and size in that order; the operand of
// sizeof is unevaluated, so the null pointer is never dereferenced.
#define FIELD(f) offsetof(rpcServProf, f), sizeof(static_cast<rpcServProf*>(nullptr)->f)

// The order here is the order leaves are rendered, listed by shownLeaves and read from a body, so
// when a body has several bad members the first one in this table is the one reported.
const Row kRows[] = {
    {"msanServiceProfileServiceFlowProfileName", Group::Main, 0x2, FIELD(serviceFlowProfile), Form::Text},
    {"msanServiceProfileMulticastProfileName", Group::Main, 0x4, FIELD(mcastProfile), Form::Text},
    {"msanServiceProfileVlanProfileName", Group::Main, 0x8, FIELD(vlanProfile), Form::Text},
    {"msanServiceProfileL2cpProfileName", Group::Main, 0x10, FIELD(l2cpProfile), Form::Text},
    {"msanServiceProfileSecurityProfileName", Group::Main, 0x20, FIELD(securityProfile), Form::Text},
    {"msanServiceProfileOnuFlowProfileName", Group::Main, 0x40, FIELD(onuFlowProfile), Form::Text},
    {"msanServiceProfileOnuVlanProfileName", Group::Main, 0x80, FIELD(onuVlanProfile), Form::Text},
    {"msanServiceProfileOnuMulticastProfileName", Group::Main, 0x100, FIELD(onuMcastProfile), Form::Text},
    {"msanServiceProfileOnuTcontProfileName", Group::Main, 0x200, FIELD(onuTcontProfile), Form::Text},
    {"msanServiceProfileOnuVirtGemPortId", Group::Main, 0x1000, FIELD(onuVirtGemId), Form::Integer},
    {"msanServiceProfileOnuTpType", Group::Main, 0x2000, FIELD(onuTerminationPoint.tp.type), Form::TpType},
    {"msanServiceProfileOnuTpUniBitMap", Group::Main, 0x4000, FIELD(onuTerminationPoint.tp.uniBitmap),
     Form::UniBitmap},
    {"msanServiceProfileDhcpRa", Group::Relay, 0x1, FIELD(dhcpRa), Form::Integer},
    {"msanServiceProfileDhcpRaTrustClients", Group::Relay, 0x2, FIELD(dhcpRaClientTrust), Form::Trust},
    {"msanServiceProfileDhcpRaOpt82UnicastExtension", Group::Relay, 0x4, FIELD(dhcpRaOpt82UnicastExt),
     Form::OnIsTwo},
    {"msanServiceProfileDhcpRaOpt82Insert", Group::Relay, 0x8, FIELD(dhcpRaOpt82Insertion), Form::OffIsOne},
    {"msanServiceProfileDhcpRaRateLimit", Group::Relay, 0x10, FIELD(dhcpRaMaxRate), Form::Integer},
    {"msanServiceProfileDhcpRaCircuitIdCustomFormat", Group::Relay, 0x20, FIELD(dhcpRaCidFormat), Form::Text},
    {"msanServiceProfileDhcpRaRemoteIdCustomFormat", Group::Relay, 0x40, FIELD(dhcpRaRidFormat), Form::Text},
    {"msanServiceProfileDhcpRaCircuitIdType", Group::Relay, 0x80, FIELD(dhcpRaCircuitId), Form::DhcpCircuit},
    {"msanServiceProfileDhcpv6Ra", Group::Relay, 0x100, FIELD(dhcpRaIpv6), Form::Integer},
    {"msanServiceProfileDhcpv6RaTrustClients", Group::Relay, 0x200, FIELD(dhcpRaClientTrustIpv6), Form::Trust},
    {"msanServiceProfileDhcpv6RaRemoteIdEnterpriseNum", Group::Relay, 0x400, FIELD(dhcpRaEnterpriseNumberIpv6),
     Form::Integer},
    {"msanServiceProfileDhcpv6RaInterfaceIdType", Group::Relay, 0x800, FIELD(dhcpRaInterfaceIdIpv6),
     Form::V6InterfaceId},
    {"msanServiceProfileDhcpv6RaInterfaceIdCustomFormat", Group::Relay, 0x1000, FIELD(dhcpRaCidFormatIpv6),
     Form::Text},
    {"msanServiceProfileDhcpv6RaRemoteIdCustomFormat", Group::Relay, 0x2000, FIELD(dhcpRaRidFormatIpv6),
     Form::Text},
    {"msanServiceProfilePppoeIA", Group::Relay, 0x4000, FIELD(pppoeIa), Form::PppoeOn},
    {"msanServiceProfilePppoeIARateLimit", Group::Relay, 0x8000, FIELD(pppoeIaMaxRate), Form::PppoeRate},
    {"msanServiceProfilePPPoeIACircuitIdType", Group::Relay, 0x10000, FIELD(pppoeIaCircuitId), Form::PppoeCircuit},
    {"msanServiceProfilePPPoeIACircuitIdCustomFormat", Group::Relay, 0x20000, FIELD(pppoeCidFormat), Form::Text},
    {"msanServiceProfilePPPoeIARemoteIdCustomFormat", Group::Relay, 0x40000, FIELD(pppoeRidFormat), Form::Text},
};

#undef FIELD

// Rendered by profileRecords::render from data.usage and listed last by shownLeaves; it has no row
// because it is not written.
constexpr const char* kUsageName = "msanServiceProfileUsage";

// The enumerations as (daemon value, leaf value) pairs; reading takes the first pair of a
// leaf value.
struct Pair {
    int stored;
    int shown;
};
constexpr Pair kTpType[] = {{0, 1}, {1, 2}, {2, 3}, {3, 3}, {4, 3}};
constexpr Pair kDhcpCircuit[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
constexpr Pair kV6InterfaceId[] = {{0, 1}, {1, 2}, {2, 3}};
constexpr Pair kPppoeCircuit[] = {{0, 1}, {1, 3}, {2, 4}};
// show maps Trust and PppoeOn itself, so these two tables are used only when reading a body.
constexpr Pair kTrust[] = {{1, 0}, {2, 1}};
constexpr Pair kPppoeOn[] = {{0, 0}, {1, 1}};

// A pair table and its length; forms without a table get {nullptr, 0}, which makes the lookup
// loops run zero times.
struct Map {
    const Pair* pairs;
    size_t n;
};
template <size_t N>
constexpr Map mapOf(const Pair (&p)[N]) {
    return {p, N};
}
// Only the enumerated forms have a table; show and readMember handle the other forms before they
// get here.
Map mapOf(Form form) {
    switch (form) {
    case Form::TpType: return mapOf(kTpType);
    case Form::DhcpCircuit: return mapOf(kDhcpCircuit);
    case Form::V6InterfaceId: return mapOf(kV6InterfaceId);
    case Form::PppoeCircuit: return mapOf(kPppoeCircuit);
    case Form::Trust: return mapOf(kTrust);
    case Form::PppoeOn: return mapOf(kPppoeOn);
    default: return {nullptr, 0};
    }
}

// Returns a reference so that parseJson can OR a row's bit straight into the right mask.
uint32_t& maskOf(R& data, Group g) { return g == Group::Main ? data.mask : data.relayMask; }

unsigned char* at(rpcServProf& p, const Row& row) { return reinterpret_cast<unsigned char*>(&p) + row.offset; }
const unsigned char* at(const rpcServProf& p, const Row& row) {
    return reinterpret_cast<const unsigned char*>(&p) + row.offset;
}
// memcpy reads sizeof(int) bytes at any alignment, avoiding a cast of the byte pointer to int*.
int readInt(const unsigned char* from) {
    int v = 0;
    std::memcpy(&v, from, sizeof v);
    return v;
}
void writeInt(unsigned char* to, int v) { std::memcpy(to, &v, sizeof v); }

// The UNI map as its leaf shows it: doubled into 32 bits, whose last three big-endian octets
// are encoded in reverse byte and bit order.
std::string uniBitmapText(int16_t stored) {
    unsigned char bytes[4];
    // The cast to uint16_t comes first so that a negative stored value is not sign-extended: -1
    // becomes 0xFFFF, then 0x1FFFE, whose four octets 00 01 FF FE give 01 FF FE to encode.
    yang::longToOctetArray(static_cast<unsigned long>(static_cast<uint16_t>(stored)) << 1, 4, bytes);
    // Zero-filled so that the returned text ends where the encoder stopped writing.
    char out[8] = {};
    yang::terminationPoint_bitmaskToBase64(bytes + 1, 3, out);
    return out;
}
// The reverse of uniBitmapText; false for a text of more than 4 octets.
bool uniBitmapOf(const std::string& text, int16_t& stored) {
    unsigned char bytes[4] = {};
    int decoded = 0;
    // A nonzero answer from the decoder makes the caller refuse the leaf with 21.
    if (yang::terminationPoint_base64ToBitmask(text.c_str(), 4, bytes, decoded) != 0) return false;
    unsigned long w = 0;
    yang::octetArrayToLong(bytes, 4, &w);
    // Shifting right undoes the doubling in uniBitmapText, and the mask keeps only the 16 bits the
    // field holds.
    stored = static_cast<int16_t>(static_cast<uint16_t>((w >> 1) & 0xFFFF));
    return true;
}

// The field's value as its leaf shows it; false for a stored value no mapping takes.
bool show(const Row& row, const rpcServProf& p, rapidjson::Value& v, hxNode::Allocator& a) {
    const unsigned char* from = at(p, row);
    if (row.form == Form::Text) {
        // strnlen is bounded by the field size, so a field that fills its array with no NUL still
        // stops at its end.
        v = hxNode::jsonText(std::string(reinterpret_cast<const char*>(from), strnlen(reinterpret_cast<const char*>(from), row.size)), a);
        return true;
    }
    if (row.form == Form::UniBitmap) {
        int16_t s = 0;
        // The UNI map is a 16-bit field, so only two bytes are copied, not an int.
        std::memcpy(&s, from, sizeof s);
        v = hxNode::jsonText(uniBitmapText(s), a);
        return true;
    }
    const int n = readInt(from);
    switch (row.form) {
    case Form::Integer: v.SetInt(n); return true;
    case Form::Trust:
    case Form::OffIsOne: v.SetInt(n == 1 ? 0 : 1); return true;
    case Form::OnIsTwo: v.SetInt(n == 2 ? 1 : 0); return true;
    case Form::PppoeOn: v.SetInt(n != 0 ? 1 : 0); return true;
    // For example, a stored -1 shows 0 and a stored 100 shows 100; readMember turns a body's 0
    // back into -1.
    case Form::PppoeRate: v.SetInt(n == -1 ? 0 : n); return true;
    default: break;
    }
    const Map m = mapOf(row.form);
    for (size_t i = 0; i < m.n; ++i)
        if (m.pairs[i].stored == n) return v.SetInt(m.pairs[i].shown), true;
    return false;
}

// Reads the row's member when the body has it: 2 absent, 0 read, 1 refused with `res` set.
int readMember(const Row& row, rapidjson::Value& body, rpcServProf& p, hxResult_t& res) {
    unsigned char* to = at(p, row);
    auto refuse = [&](int code, const char* detail) {
        res.code = code;
        res.detail = detail;
        return 1;
    };
    if (row.form == Form::Text || row.form == Form::UniBitmap) {
        std::string s;
        const int answer = hxJson::checkRead_String(row.name, body, s, res, "");
        if (answer != 0) return answer;
        if (row.form == Form::UniBitmap) {
            int16_t stored = 0;
            if (!uniBitmapOf(s, stored)) return refuse(21, "");
            std::memcpy(to, &stored, sizeof stored);
            return 0;
        }
        // The text must leave room for the NUL: a field of 33 bytes takes at most 32 characters,
        // and a 33-character text is refused with 27 and the leaf name as detail.
        if (s.size() >= row.size) return refuse(27, row.name);
        // Clearing the whole field first keeps any tail of an earlier, longer text from staying
        // after the new NUL.
        std::memset(to, 0, row.size);
        std::memcpy(to, s.data(), s.size());
        return 0;
    }
    int n = 0;
    const int answer = hxJson::checkRead_Number(row.name, body, n, res, "");
    if (answer != 0) return answer;
    switch (row.form) {
    case Form::Integer: writeInt(to, n); return 0;
    // For example, a body's 1 stores 2, while 0 or 5 store 1.
    case Form::OnIsTwo: writeInt(to, n == 1 ? 2 : 1); return 0;
    case Form::OffIsOne: writeInt(to, n == 0 ? 1 : 2); return 0;
    case Form::PppoeRate: writeInt(to, n == 0 ? -1 : n); return 0;
    default: break;
    }
    // Enumerations: the first pair of the leaf value (2 to 4 of a type all show 3; 3 stores 2).
    const Map m = mapOf(row.form);
    for (size_t i = 0; i < m.n; ++i) {
        if (m.pairs[i].shown == n) {
            writeInt(to, m.pairs[i].stored);
            return 0;
        }
    }
    // No pair shows this leaf value, for example a Trust of 2 or a TpType of 4.
    return refuse(21, "");
}

// The setters in the order the daemon takes them: the bit that runs one and its call.
using Stub = rpcServProfileResult* (*)(char* name, rpcServProf& p, CLIENT* c);
struct Setter {
    Group group;
    uint32_t bit;
    uint32_t alsoBit;  // a second bit that runs it (the termination point's pair)
    Stub stub;
};

// Both macros expand to the same code; the lambdas capture nothing, so they convert to the Stub
// function pointer.
#define TEXT_SETTER(group, bit, stub, field) \
    Setter { group, bit, 0, [](char* n, rpcServProf& p, CLIENT* c) { return stub(n, p.field, c); } }
#define INT_SETTER(group, bit, stub, field) \
    Setter { group, bit, 0, [](char* n, rpcServProf& p, CLIENT* c) { return stub(n, p.field, c); } }

// This order differs from kRows in places: the TCONT profile is set before the ONU flow profile,
// and the relay circuit ID type is set before its formats. _setValues walks this table, so moving
// an entry changes the order of the daemon calls.
const Setter kSetters[] = {
    TEXT_SETTER(Group::Main, 0x2, rpc_set_serv_profile_serviceflowprofile_1, serviceFlowProfile),
    TEXT_SETTER(Group::Main, 0x4, rpc_set_serv_profile_mcastprofile_1, mcastProfile),
    TEXT_SETTER(Group::Main, 0x8, rpc_set_serv_profile_vlanprofile_1, vlanProfile),
    TEXT_SETTER(Group::Main, 0x10, rpc_set_serv_profile_l2cpprofile_1, l2cpProfile),
    TEXT_SETTER(Group::Main, 0x20, rpc_set_serv_profile_securityprofile_1, securityProfile),
    TEXT_SETTER(Group::Main, 0x200, rpc_set_serv_profile_onu_tcont_profile_1, onuTcontProfile),
    TEXT_SETTER(Group::Main, 0x40, rpc_set_serv_profile_onu_flow_profile_1, onuFlowProfile),
    TEXT_SETTER(Group::Main, 0x80, rpc_set_serv_profile_onu_vlan_profile_1, onuVlanProfile),
    TEXT_SETTER(Group::Main, 0x100, rpc_set_serv_profile_onu_mcast_profile_1, onuMcastProfile),
    INT_SETTER(Group::Main, 0x1000, rpc_set_serv_profile_virt_gem_id_1, onuVirtGemId),
    // Type and UNI map go together: the one the body did not give is the record's.
    Setter{Group::Main, 0x2000, 0x4000,
           [](char* n, rpcServProf& p, CLIENT* c) {
               const rpcServProfOnuTerminationPoint& tp = p.onuTerminationPoint.tp;
               // Type and map always travel in one call, so a body that gives only one of them
               // still sends the value the record already holds for the other.
               return rpc_set_serv_profile_onu_termination_point_1(n, static_cast<int>(tp.type),
                                                                   static_cast<int>(tp.uniBitmap), c);
           }},
    INT_SETTER(Group::Relay, 0x1, rpc_set_serv_profile_dhcpra_1, dhcpRa),
    INT_SETTER(Group::Relay, 0x2, rpc_set_serv_profile_dhcpraclienttrust_1, dhcpRaClientTrust),
    INT_SETTER(Group::Relay, 0x4, rpc_set_serv_profile_dhcpraclientopt82uniex_1, dhcpRaOpt82UnicastExt),
    INT_SETTER(Group::Relay, 0x8, rpc_set_serv_profile_dhcpraclientopt82ins_1, dhcpRaOpt82Insertion),
    INT_SETTER(Group::Relay, 0x10, rpc_set_serv_profile_dhcpramaxrate_1, dhcpRaMaxRate),
    INT_SETTER(Group::Relay, 0x80, rpc_serv_profile_set_dhcpra_circuit_id_1, dhcpRaCircuitId),
    TEXT_SETTER(Group::Relay, 0x20, rpc_set_serv_profile_dhcpra_cid_format_1, dhcpRaCidFormat),
    TEXT_SETTER(Group::Relay, 0x40, rpc_set_serv_profile_dhcpra_rid_format_1, dhcpRaRidFormat),
    INT_SETTER(Group::Relay, 0x100, rpc_set_serv_profile_dhcpra_ipv6_1, dhcpRaIpv6),
    INT_SETTER(Group::Relay, 0x200, rpc_set_serv_profile_dhcpra_clienttrust_ipv6_1, dhcpRaClientTrustIpv6),
    INT_SETTER(Group::Relay, 0x800, rpc_serv_profile_set_dhcpra_interface_id_ipv6_1, dhcpRaInterfaceIdIpv6),
    TEXT_SETTER(Group::Relay, 0x1000, rpc_set_serv_profile_dhcpra_cid_format_ipv6_1, dhcpRaCidFormatIpv6),
    TEXT_SETTER(Group::Relay, 0x2000, rpc_set_serv_profile_dhcpra_rid_format_ipv6_1, dhcpRaRidFormatIpv6),
    INT_SETTER(Group::Relay, 0x400, rpc_set_serv_profile_dhcpra_enterprise_number_ipv6_1,
               dhcpRaEnterpriseNumberIpv6),
    INT_SETTER(Group::Relay, 0x4000, rpc_set_serv_profile_pppoeia_1, pppoeIa),
    INT_SETTER(Group::Relay, 0x8000, rpc_set_serv_profile_pppoeia_maxrate_1, pppoeIaMaxRate),
    INT_SETTER(Group::Relay, 0x10000, rpc_serv_profile_set_pppoeia_circuit_id_1, pppoeIaCircuitId),
    TEXT_SETTER(Group::Relay, 0x20000, rpc_set_serv_profile_pppoe_cid_format_1, pppoeCidFormat),
    TEXT_SETTER(Group::Relay, 0x40000, rpc_set_serv_profile_pppoe_rid_format_1, pppoeRidFormat),
};

#undef TEXT_SETTER
#undef INT_SETTER

// These lambdas pull the daemon's status code and message out of a reply for hxRpcCallWithText.
constexpr auto kCode = [](const rpcServProfileResult* r) { return static_cast<int>(r->code); };
constexpr auto kText = [](const rpcServProfileResult* r) { return yrpc::textOfField(r->message); };

// A call answering rpcServProfileResult: its refusal is `failCode` with the daemon's text.
template <class Call>
hxResult_t plainCall(hxResult_t res, int failCode, Call call) {
    return hxRpcCallWithText(std::move(res), SERVPROFILE_PROG, Entry::rpcServiceProfileRoutine, call, kCode, kText,
                             failCode, hxNoCopy);
}

}  // namespace

hxResult_t Entry::createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                             rapidjson::Value& out) {
    // render passes wanted, which filters rows by the requested leaf or fields, and add, which
    // places a value; the first row that cannot be shown ends the loop with false.
    return profileRecords::render<Entry>(leaf, data, all, kUsageName, a, out, [&](auto wanted, auto add) {
        rapidjson::Value v;
        for (const Row& row : kRows) {
            if (!wanted(row.name)) continue;
            if (!show(row, data.profile, v, a)) return false;
            add(row.name, v);
        }
        return true;
    });
}

const std::vector<std::string>& Entry::shownLeaves() {
    // Built once, on the first call: the key, the 31 rows in table order, then the usage, which
    // makes 33 names.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out{kKeyName};
        for (const Row& row : kRows) out.push_back(row.name);
        out.push_back(kUsageName);
        return out;
    }();
    return names;
}

hxResult_t Entry::parseJson(st_BllData& data, rapidjson::Value& body) {
    if (!body.IsObject()) return fail(21, __LINE__);
    // The masks are cleared so that only the members of this body are marked; fields of
    // data.profile that the body lacks keep whatever they already held.
    data.mask = 0;
    data.relayMask = 0;
    hxResult_t res = profileRecords::readName<Entry>(data, body, kNameMax);
    if (res.code != 0) return res;
    for (const Row& row : kRows) {
        const int answer = readMember(row, body, data.profile, res);
        // res holds the code and detail set by readMember or by the hxJson reader.
        if (answer == 1) return res;
        if (answer == 0) maskOf(data, row.group) |= row.bit;
    }
    return result();
}

hxResult_t Entry::serviceProfile_isAttachedOnIntf(const std::string& name, bool& applied) {
    char* key = const_cast<char*>(name.c_str());
    return hxRpcCall(
        result(), SERVPROFILE_PROG, rpcServiceProfileRoutine,
        [&](CLIENT* c) { return rpc_serv_profile_is_applied_on_intf_1(key, c); }, hxNoStatus, 0,
        [&](const rpcServProfileAppliedResult* r) { applied = r->applied != 0; });
}

hxResult_t Entry::_getData(const std::string& name, st_BllData& data) {
    char* key = const_cast<char*>(name.c_str());
    hxResult_t res = hxRpcCallWithText(
        result(), SERVPROFILE_PROG, rpcServiceProfileRoutine,
        [&](CLIENT* c) { return rpc_get_serv_profile_1(key, c); },
        [](const rpcResultServProf* r) { return static_cast<int>(r->result.code); },
        [](const rpcResultServProf* r) { return yrpc::textOfField(r->result.message); }, 47,
        [&](const rpcResultServProf* r) {
            // The whole daemon record is copied, and the name is then taken from its name field.
            data.profile = r->profile;
            data.name = yrpc::textOfField(r->profile.name);
        });
    if (res.code != 0) return res;
    // This runs only after the profile has been read; if it fails, its result is returned even
    // though data.profile is already filled.
    return serviceProfile_isAttachedOnIntf(name, data.usage);
}

hxResult_t Entry::_getNext(const std::string& previous, std::string& next) {
    char* key = const_cast<char*>(previous.c_str());
    hxResult_t res = hxRpcCallWithText(
        result(), SERVPROFILE_PROG, rpcServiceProfileRoutine,
        [&](CLIENT* c) { return rpc_get_next_serv_profile_1(key, c); },
        [](const rpcResultServProf* r) { return static_cast<int>(r->result.code); },
        [](const rpcResultServProf* r) { return yrpc::textOfField(r->result.message); }, 47,
        [&](const rpcResultServProf* r) { next = yrpc::textOfField(r->profile.name); });
    // Only the daemon's end-of-list status becomes kEndCode; every other refusal stays 47.
    if (res.code == 47 && res.backendCode == SERVPROFILE_END_OF_LIST) return fail(kEndCode, __LINE__);
    return res;
}

hxResult_t Entry::_createNew(const st_BllData& data) {
    char* key = const_cast<char*>(data.name.c_str());
    return plainCall(result(), 42, [&](CLIENT* c) { return rpc_create_serv_profile_1(key, c); });
}

hxResult_t Entry::_delete(const std::string& name) {
    char* key = const_cast<char*>(name.c_str());
    return plainCall(result(), 44, [&](CLIENT* c) { return rpc_delete_serv_profile_1(key, c); });
}

hxResult_t Entry::_setValues(st_BllData& data) {
    char* key = const_cast<char*>(data.name.c_str());
    for (const Setter& s : kSetters) {
        // The termination-point setter runs when either of its two bits is set.
        if ((maskOf(data, s.group) & (s.bit | s.alsoBit)) == 0) continue;
        // Each call gets a fresh copy of the record, because a stub takes it by non-const
        // reference.
        rpcServProf record = data.profile;
        hxResult_t res = plainCall(result(), 46, [&](CLIENT* c) { return s.stub(key, record, c); });
        // Setters that ran before a refusal stay applied, and the uplink reconfiguration is then
        // skipped.
        if (res.code != 0) return res;
    }
    // This is reached only when every setter that ran succeeded, including when the body gave no
    // members at all.
    return hxBll::servProfile::reconfigureUplinkPorts(data.name, 1);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
