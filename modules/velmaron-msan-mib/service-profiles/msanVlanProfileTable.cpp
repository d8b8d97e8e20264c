// msanVlanProfileTable: the leaves of a VLAN profile, its External flags and its daemon calls.
#include "msanVlanProfileTable.h"

#include <cstring>

#include "hxBll.h"
#include "hxRpcCall.h"
#include "hxYang.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Entry = msanVlanProfileTable::msanVlanProfileEntry;
using R = Entry::st_BllData;

namespace {

// Both the base64 buffer and every copy of the mask are sized from the daemon's mask array.
constexpr int kMaskBytes = sizeof(rpcVlanProf::cvidMask);
// VLAN 0 is bit 0 of the daemon's last mask byte; it carries the External C-VID set.
constexpr int kVlan0Byte = kMaskBytes - 1;

// These bits go in st_BllData::mask, set by parseJson. Each setter in _setValues runs only under
// its bits. kNameBit is set but no setter reads it.
constexpr uint32_t kNameBit = 0x001, kCvidBit = 0x002, kNativeBit = 0x004, kRemarkBit = 0x008, kSvidBit = 0x010,
                   kEtherTypeBit = 0x020, kNetworkCtagBit = 0x040, kCvidExternalBit = 0x080,
                   kNativeExternalBit = 0x100, kRemarkExternalBit = 0x200, kSvidExternalBit = 0x400;

// The integer members: name, display name, bit and where the value goes.
struct IntRow {
    const char* name;
    const char* display;
    uint32_t bit;
    int rpcVlanProf::*field;  // nullptr: an External flag or the C-tag switch
};

// A value and its External flag, and the setter that decides between them.
struct Pair {
    uint32_t valueBit;
    uint32_t externalBit;
    int rpcVlanProf::*field;
    bool R::*external;
    rpcVlanProfResult* (*stub)(char*, int, CLIENT*);
    const char* detail;  // of the call's failure
    const char* refusal;
    const char* refusalMember;
};

// The order of kPairs is the order of the writes: native C-VID, then remark C-VID, then S-VID. The
// S-VID's failure carries an empty detail.
const Pair kPairs[] = {
    {kNativeBit, kNativeExternalBit, &rpcVlanProf::nativeCvid, &R::cvidNativeExternal,
     rpc_set_vlan_profile_native_cvid_1, "C-vid Native", "Invalid combination of C-VID Native and External C-VID Native",
     "msanVlanProfileCVidNativeExternal"},
    {kRemarkBit, kRemarkExternalBit, &rpcVlanProf::remarkCvid, &R::cvidRemarkExternal,
     rpc_set_vlan_profile_remark_cvid_1, "C-vid Remark", "Invalid combination of C-VID Remark and External C-VID Remark",
     "msanVlanProfileCVidRemarkExternal"},
    {kSvidBit, kSvidExternalBit, &rpcVlanProf::svid, &R::svidExternal, rpc_set_vlan_profile_svid_1, "",
     "Invalid combination of S-VID and External S-VID", "msanVlanProfileSVidExternal"},
};

// Flags are shown the MIB way, 1 for true and 2 for false.
int flag(bool on) { return on ? 1 : 2; }

// The daemon's non-zero code becomes `failCode`, with the daemon's message as text. No result
// fields are copied back.
template <class Call>
hxResult_t plainCall(hxResult_t res, int failCode, Call call) {
    return hxRpcCallWithText(
        std::move(res), VLANPROFILE_PROG, Entry::rpcVlanprofileRoutine, call,
        [](const rpcVlanProfResult* r) { return static_cast<int>(r->code); },
        [](const rpcVlanProfResult* r) { return yrpc::textOfField(r->message); }, failCode, hxNoCopy);
}

// A setter's call: its failure (30, 46) carries the setter's detail.
template <class Call>
hxResult_t setterCall(const char* detail, Call call) {
    // A setter's refusal is 46, and the detail is set only on failure, so a success keeps its own
    // detail.
    hxResult_t res = plainCall(Entry::result(), 46, call);
    if (res.code != 0) res.detail = detail;
    return res;
}

// A profile read whole: `failCode` for the daemon's refusal.
hxResult_t readProfile(const std::string& name, int failCode, rpcVlanProf& out) {
    // The stubs take char*. The pointer stays valid while `name` lives, which covers the call.
    char* key = const_cast<char*>(name.c_str());
    return hxRpcCallWithText(
        Entry::result(), VLANPROFILE_PROG, Entry::rpcVlanprofileRoutine,
        [&](CLIENT* c) { return rpc_get_vlan_profile_1(key, c); },
        [](const rpcResultVlanProf* r) { return static_cast<int>(r->result.code); },
        [](const rpcResultVlanProf* r) { return yrpc::textOfField(r->result.message); }, failCode,
        [&](const rpcResultVlanProf* r) { out = r->profile; });
}

}  // namespace

// The record is reset whole first, so no member of an earlier use survives. The three VIDs default
// to -1 (none), and the network C-tag defaults to 1.
hxResult_t Entry::_setDefault(st_BllData& data) {
    data = st_BllData{};
    data.profile.nativeCvid = -1;
    data.profile.remarkCvid = -1;
    data.profile.svid = -1;
    data.profile.sTagEthertype = 34984;
    data.profile.networkCtag = 1;
    return result();
}

hxResult_t Entry::createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                             rapidjson::Value& out) {
    auto add = [&](const char* name, rapidjson::Value v) {
        if (all || leaf == name) out.AddMember(rapidjson::StringRef(name), v, a);
    };
    // The buffer holds 4 characters per 3 mask bytes, rounded up, plus a terminator. For example,
    // 4 bytes need 4*2+1 = 9.
    char base64[4 * ((kMaskBytes + 2) / 3) + 1];
    yang::vlan_bitmaskToBase64(reinterpret_cast<const unsigned char*>(data.profile.cvidMask), kMaskBytes, base64,
                               true);
    const rpcVlanProf& p = data.profile;
    add(kKeyName, hxNode::jsonText(data.name, a));
    add("msanVlanProfileCVid", hxNode::jsonText(base64, a));
    add("msanVlanProfileCVidNative", rapidjson::Value(p.nativeCvid));
    add("msanVlanProfileCVidRemark", rapidjson::Value(p.remarkCvid));
    add("msanVlanProfileSVid", rapidjson::Value(p.svid));
    add("msanVlanProfileSEtherType", rapidjson::Value(p.sTagEthertype));
    // Network C-tag 1 is shown as 1, and any other stored value as 2.
    add("msanVlanProfileNetworkPortCTag", rapidjson::Value(p.networkCtag == 1 ? 1 : 2));
    add("msanVlanProfileCVidExternal", rapidjson::Value(flag(data.cvidExternal)));
    add("msanVlanProfileCVidNativeExternal", rapidjson::Value(flag(data.cvidNativeExternal)));
    add("msanVlanProfileCVidRemarkExternal", rapidjson::Value(flag(data.cvidRemarkExternal)));
    add("msanVlanProfileSVidExternal", rapidjson::Value(flag(data.svidExternal)));
    add("msanVlanProfileUsage", rapidjson::Value(flag(data.usage)));
    return result();
}

const std::vector<std::string>& Entry::shownLeaves() {
    static const std::vector<std::string> names = {
        kKeyName, "msanVlanProfileCVid", "msanVlanProfileCVidNative", "msanVlanProfileCVidRemark",
        "msanVlanProfileSVid", "msanVlanProfileSEtherType", "msanVlanProfileNetworkPortCTag",
        "msanVlanProfileCVidExternal", "msanVlanProfileCVidNativeExternal", "msanVlanProfileCVidRemarkExternal",
        "msanVlanProfileSVidExternal", "msanVlanProfileUsage"};
    return names;
}

hxResult_t Entry::parseJson(st_BllData& data, rapidjson::Value& body) {
    if (!body.IsObject()) return fail(21, __LINE__);
    data.mask = 0;
    hxResult_t res = result();
    std::string text;
    int answer = hxJson::checkRead_String(kKeyName, body, text, res, "Profile Name");
    if (answer == 1) return res;
    if (answer == 0) {
        // A name longer than kNameMax is refused with 27 before anything is stored.
        if (text.size() > kNameMax) return fail(27, __LINE__, kKeyName);
        data.name = text;
        data.mask |= kNameBit;
    }
    answer = hxJson::checkRead_String("msanVlanProfileCVid", body, text, res, "C-VID");
    if (answer == 1) return res;
    if (answer == 0) {
        unsigned char bytes[kMaskBytes] = {};
        int decoded = 0;
        // Malformed base64 is 21. The decoded bytes are copied only after a successful decode.
        if (yang::vlan_base64ToBitmask(text.c_str(), kMaskBytes, bytes, decoded, true) != 0)
            return fail(21, __LINE__, "C-VID");
        std::memcpy(data.profile.cvidMask, bytes, kMaskBytes);
        data.mask |= kCvidBit;
    }
    // "C-VID Nativer" is the name the daemon's users know the member by.
    const IntRow rows[] = {
        {"msanVlanProfileCVidNative", "C-VID Nativer", kNativeBit, &rpcVlanProf::nativeCvid},
        {"msanVlanProfileCVidRemark", "C-VID Remark", kRemarkBit, &rpcVlanProf::remarkCvid},
        {"msanVlanProfileSVid", "S-VID", kSvidBit, &rpcVlanProf::svid},
        {"msanVlanProfileSEtherType", "EtherType", kEtherTypeBit, &rpcVlanProf::sTagEthertype},
        {"msanVlanProfileNetworkPortCTag", "Network Port C-Tag", kNetworkCtagBit, nullptr},
        {"msanVlanProfileCVidExternal", "C-VID External", kCvidExternalBit, nullptr},
        {"msanVlanProfileCVidNativeExternal", "C-VID Native External", kNativeExternalBit, nullptr},
        {"msanVlanProfileCVidRemarkExternal", "C-VID Remark External", kRemarkExternalBit, nullptr},
        {"msanVlanProfileSVidExternal", "S-VID External", kSvidExternalBit, nullptr},
    };
    // Each member present sets its bit. Flags and the C-tag are mapped to booleans or to 1/0, and
    // the rest are stored unchecked through the member pointer. For example, C-tag 2 is stored as
    // 0, and External 1 becomes true.
    for (const IntRow& row : rows) {
        int n = 0;
        answer = hxJson::checkRead_Number(row.name, body, n, res, row.display);
        if (answer == 1) return res;
        if (answer == 2) continue;
        data.mask |= row.bit;
        switch (row.bit) {
        case kNetworkCtagBit: data.profile.networkCtag = n == 1 ? 1 : 0; break;
        case kCvidExternalBit: data.cvidExternal = n == 1; break;
        case kNativeExternalBit: data.cvidNativeExternal = n == 1; break;
        case kRemarkExternalBit: data.cvidRemarkExternal = n == 1; break;
        case kSvidExternalBit: data.svidExternal = n == 1; break;
        default: data.profile.*row.field = n;
        }
    }
    return result();
}

hxResult_t Entry::vlanProfile_isAttachedOnIntf(const std::string& name, bool& applied) {
    char* key = const_cast<char*>(name.c_str());
    return hxRpcCall(
        result(), VLANPROFILE_PROG, rpcVlanprofileRoutine,
        [&](CLIENT* c) { return rpc_vlan_profile_is_applied_on_intf_1(key, c); }, hxNoStatus, 0,
        [&](const rpcVlanProfileAppliedResult* r) { applied = r->applied != 0; });
}

// The read is whole, with 40 for a refusal, and is then turned into the MIB's view. Bit 0 of the
// last mask byte becomes External C-VID and is cleared, so VLAN 0 never shows. A native or remark
// value of 0 means External and is still shown as 0. An S-VID of 0 means External and is shown as
// -1.
hxResult_t Entry::_getData(const std::string& name, st_BllData& data) {
    hxResult_t res = readProfile(name, 40, data.profile);
    if (res.code != 0) return res;
    rpcVlanProf& p = data.profile;
    data.name = yrpc::textOfField(p.name);
    data.cvidExternal = (p.cvidMask[kVlan0Byte] & 0x01) != 0;
    p.cvidMask[kVlan0Byte] &= ~0x01;
    data.cvidNativeExternal = p.nativeCvid == 0;
    data.cvidRemarkExternal = p.remarkCvid == 0;
    data.svidExternal = p.svid == 0;
    if (data.svidExternal) p.svid = -1;
    // Usage comes from a separate call that asks whether any interface has this profile applied.
    return vlanProfile_isAttachedOnIntf(name, data.usage);
}

hxResult_t Entry::_getNext(const std::string& previous, std::string& next) {
    char* key = const_cast<char*>(previous.c_str());
    hxResult_t res = hxRpcCallWithText(
        result(), VLANPROFILE_PROG, rpcVlanprofileRoutine, [&](CLIENT* c) { return rpc_get_next_vlan_profile_1(key, c); },
        [](const rpcResultVlanProf* r) { return static_cast<int>(r->result.code); },
        [](const rpcResultVlanProf* r) { return yrpc::textOfField(r->result.message); }, 47,
        [&](const rpcResultVlanProf* r) { next = yrpc::textOfField(r->profile.name); });
    // The daemon's end-of-list codes become kEndCode; every other refusal stays 47.
    if (res.code == 47 && (res.backendCode == VLANPROFILE_NO_MORE || res.backendCode == VLANPROFILE_END_OF_LIST))
        return fail(kEndCode, __LINE__);
    return res;
}

hxResult_t Entry::_createNew(const st_BllData& data) {
    char* key = const_cast<char*>(data.name.c_str());
    // A refused creation is 42; a refused deletion below is 44.
    return plainCall(result(), 42, [&](CLIENT* c) { return rpc_create_vlan_profile_1(key, c); });
}

hxResult_t Entry::_delete(const std::string& name) {
    char* key = const_cast<char*>(name.c_str());
    return plainCall(result(), 44, [&](CLIENT* c) { return rpc_delete_vlan_profile_1(key, c); });
}

hxResult_t Entry::vlanProfile_setVlanMask(const st_BllData& data) {
    // The mask is left untouched unless the body gives the C-VID set or its External flag.
    if ((data.mask & (kCvidBit | kCvidExternalBit)) == 0) return result();
    rpcVlanProf stored{};
    // The daemon takes the whole mask, so the stored one is read first. With only the External
    // flag given, the stored VLANs are kept. With only the C-VID set given, bit 0 of the last byte
    // is whatever the body's bitmask holds.
    hxResult_t res = readProfile(data.name, 47, stored);
    if (res.code != 0) {
        res.detail = "VLAN Mask";
        return res;
    }
    rpcVlanProfPortMask mask{};
    std::memcpy(mask.mask, (data.mask & kCvidBit) ? data.profile.cvidMask : stored.cvidMask, kMaskBytes);
    if (data.mask & kCvidExternalBit) {
        // For example, a stored mask with VLAN 0's bit clear and External set to 1 is sent with
        // that bit set, and every other byte is unchanged.
        if (data.cvidExternal) mask.mask[kVlan0Byte] |= 0x01;
        else mask.mask[kVlan0Byte] &= ~0x01;
    }
    char* key = const_cast<char*>(data.name.c_str());
    return setterCall("VLAN Mask", [&](CLIENT* c) { return rpc_set_vlan_profile_vlanmask_1(key, mask, c); });
}

// Order: mask, the three value/External pairs, EtherType, C-tag, then the uplink reconfiguration.
// Each failure stops the later writes, and the earlier writes stay applied.
hxResult_t Entry::_setValues(st_BllData& data) {
    char* key = const_cast<char*>(data.name.c_str());
    hxResult_t res = vlanProfile_setVlanMask(data);
    if (res.code != 0) return res;
    // The native C-VID, the remark C-VID and the S-VID: a value, or External (0) or none (-1);
    // a value other than -1 together with External is refused.
    for (const Pair& pair : kPairs) {
        // Traced cases. A value alone sends the value. External alone, or External with a value of
        // -1, sends 0 when External is true and -1 when it is false. A value other than -1 with
        // External false sends the value; with External true it is refused with 10. For example,
        // native 5 with External 2 sends 5, and native 5 with External 1 gives 10.
        const bool value = (data.mask & pair.valueBit) != 0;
        const bool external = (data.mask & pair.externalBit) != 0;
        if (!value && !external) continue;
        const int given = data.profile.*pair.field;
        const bool isExternal = data.*pair.external;
        int sent = given;
        if (external && (!value || given == -1)) sent = isExternal ? 0 : -1;
        else if (external && isExternal) {
            hxResult_t refused = fail(10, __LINE__, pair.refusalMember);
            refused.info = pair.refusal;
            return refused;
        }
        // The stub is copied into a local so the lambda can capture it by reference.
        auto stub = pair.stub;
        res = setterCall(pair.detail, [&](CLIENT* c) { return stub(key, sent, c); });
        if (res.code != 0) return res;
    }
    if (data.mask & kEtherTypeBit) {
        const int v = data.profile.sTagEthertype;
        res = setterCall("EtherType", [&](CLIENT* c) { return rpc_set_vlan_profile_ethertype_1(key, v, c); });
        if (res.code != 0) return res;
    }
    if (data.mask & kNetworkCtagBit) {
        const int v = data.profile.networkCtag;
        res = setterCall("Network C-tag", [&](CLIENT* c) { return rpc_set_vlan_profile_networkctag_1(key, v, c); });
        if (res.code != 0) return res;
    }
    // After every given member has been written, the uplink ports are reconfigured for this
    // profile, and that call's result is the answer.
    return hxBll::servProfile::reconfigureUplinkPorts(data.name, 2);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
