// msanUplinkPortVlanTable: the two-level walk over the uplink interfaces and their forced
// VLANs, and the writes of the forcing and multicast modes.
#include "msanUplinkPortVlanTable.h"

#include "portProfileWalk.h"
#include "hxBll.h"
#include "hxJson.h"
#include "hxRpcCall.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Entry = msanUplinkPortVlanTable::msanUplinkPortVlanEntry;
using R = Entry::st_BllData;
using hxNode::Key;

namespace {

// These four names are both the JSON members that createJson writes and parseJson reads and the
// leaves a URL or a query may select. kIfNameLeaf is also the first key part's name and the second
// interface member a DELETE body may carry.
constexpr const char* kIfNameLeaf = "msanUplinkPortVlanIfName";
constexpr const char* kIdLeaf = "msanUplinkPortVlanId";
constexpr const char* kModeLeaf = "msanUplinkPortVlanMode";
constexpr const char* kMulticastLeaf = "msanUplinkPortVlanMulticastMode";
// DELETE's body names the interface by this member.
constexpr const char* kDeleteNameMember = "msanUplinkPortVlanName";
// These bits go in st_BllData::mask, set by parseJson for each member the body gives. _setValues
// writes the forcing mode only under kModeBit and the multicast mode only under kMulticastBit, so
// a PATCH leaves any mode it does not name as the daemons hold it.
constexpr uint32_t kIfNameBit = 0x1, kIdBit = 0x2, kModeBit = 0x4, kMulticastBit = 0x8;

// kNoMoreVlans is handed to the forced-VID call as its failure code, and readWalk ends the
// interface's list on it. kSkipVlan replaces success when the daemon returns a VLAN that is not
// forced, and readWalk steps past that VLAN without showing it.
constexpr int kSkipVlan = 342, kNoMoreVlans = 343;
// Shown forcing modes are 1 to 3, and createJson refuses any other value with 20. parseJson
// accepts from VLANPROFILE_VID_NOT_FORCED up to this value, so a write may also unforce a VLAN.
constexpr int kMaxForcingMode = 3;
// The multicast daemon's modes 0 to 4 are the MIB's 1 to 5.
constexpr int kMaxMulticastMode = 4;

// This status extractor is generic, so it fits any daemon result with a `code` member; the VLAN
// setter uses it with the VLAN text extractor below.
constexpr auto kVlanStatus = [](const auto* r) { return static_cast<int>(r->code); };
constexpr auto kVlanText = [](const rpcVlanProfResult* r) { return yrpc::textOfField(r->message); };
constexpr auto kMcastStatus = [](const rpcMcastProfileResult* r) { return static_cast<int>(r->status); };
constexpr auto kMcastText = [](const rpcMcastProfileResult* r) { return yrpc::textOfField(r->message); };

// Every GET: the uplink interfaces in the daemon's order and, for each, its forced VLANs in the
// daemon's order, kept to the URL's interface and VLAN. Only a complete walk is answered.
hxResult_t readWalk(const uriParameters& p, const hxNode::Selection& s, rapidjson::Value& value,
                    hxNode::Allocator& a) {
    // Each key part is optional. has(0) filters by interface name and has(1) by VLAN number, so a
    // key with no parts lists every entry.
    const Key filter = Entry::compositeKey(p[1]);
    rapidjson::Value list(rapidjson::kArrayType);
    // The walk covers Ethernet ports and link aggregation groups only. A non-zero result discards
    // the list built so far, so a failed GET never answers a partial table.
    hxResult_t res = Entry::walkInterfaces(
        {RPC_IFC_TYPE_ETHERNET, RPC_IFC_TYPE_LAG}, [&](unsigned id, const std::string& name) {
            // The name is compared exactly as the URL key holds it. An interface that does not
            // match adds nothing and lets the walk go on, because it returns success.
            if (filter.has(0) && name != filter.part(0)) return Entry::result();
            // The walk starts from VLAN 0. Each call asks for the forced VLAN after `vlan`, and
            // `next` is fed back as the next call's start.
            int vlan = 0;
            // kMaxWalkSteps bounds the calls per interface, so a daemon that never answers
            // kNoMoreVlans cannot loop forever. Reaching the bound just ends that interface's
            // list.
            for (unsigned step = 0; step < hxNode::kMaxWalkSteps; ++step) {
                int next = 0, mode = 0, multicast = 0;
                hxResult_t v = Entry::_getNextVlan(id, vlan, next, mode, multicast);
                // Any other failure of either daemon call ends the whole GET through the walk's
                // result.
                if (v.code == kNoMoreVlans) break;
                if (v.code != 0 && v.code != kSkipVlan) return v;
                // The cursor advances before the skip test. Without this a VLAN that is not forced
                // would be asked for again on every step. For example, if the daemon returns VLAN
                // 10 with mode 0, the next call asks for the VLAN after 10.
                vlan = next;
                if (v.code == kSkipVlan) continue;
                // The VLAN filter compares against the key's number widened to long long. A VLAN
                // that does not match is still passed, because `vlan` has already advanced.
                if (filter.has(1) && static_cast<long long>(next) != filter.numbers[1]) continue;
                R data;
                data.ifName = name;
                data.vlanId = next;
                // The aggregate follows st_UplinkPortVlan's member order: name, ifIndex, VLAN,
                // forcing mode, multicast mode.
                data.uplinkPortVlan = {name, id, next, mode, multicast};
                // A failure while rendering one entry aborts the whole walk, so no partial list is
                // answered.
                v = portProfiles::renderEntry<Entry>(data, s, a, list);
                if (v.code != 0) return v;
            }
            return Entry::result();
        });
    if (res.code != 0) return res;
    // The list is placed into `value` only after every interface has been walked without error.
    portProfiles::placeList<Entry>(list, value, a);
    return res;
}

}  // namespace

// Part 0 reads the interface into R::ifName and reports 136; part 1 is a number that reports 341.
// These match the codes http_POST_PATCH answers when a part is missing. The VLAN part has no
// member, so callers take it from Key::numbers[1].
const std::array<hxNode::KeyPart<R>, 2>& Entry::keyParts() {
    static const std::array<hxNode::KeyPart<R>, 2> parts = {
        hxNode::namePart(kIfNameLeaf, &R::ifName, 136),
        hxNode::KeyPart<R>{hxNode::PartKind::Number, kIdLeaf, nullptr, nullptr, 341},
    };
    return parts;
}

// ---- reading ----------------------------------------------------------------------------------

hxResult_t Entry::http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a) {
    // p[2] is the leaf the URL names; `all` selects every leaf instead.
    return readWalk(p, hxNode::leafSelection(p[2], all), value, a);
}

hxResult_t Entry::http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a,
                                    request_rec* r) {
    std::vector<std::string> tokens;
    return readWalk(p, hxNode::querySelection(r, all, tokens), value, a);
}

// Two daemons are asked in turn. A 342 or 343 from the forced-VID call returns before the
// multicast daemon is asked, so a skipped VLAN costs one call and leaves multicastMode at 0.
hxResult_t Entry::_getNextVlan(unsigned ifIndex, int vlanId, int& nextVlanId, int& vlanMode, int& multicastMode) {
    hxResult_t res = get_NextForcedNetworkVid(ifIndex, vlanId, nextVlanId, vlanMode);
    if (res.code != 0) return res;
    return get_VlanMulticastMode(ifIndex, nextVlanId, multicastMode);
}

// The daemon's refusal comes back as kNoMoreVlans, which readWalk reads as the end of the
// interface's VLANs.
hxResult_t Entry::get_NextForcedNetworkVid(unsigned ifIndex, int vlanId, int& nextVlanId, int& vlanMode) {
    hxResult_t res = hxRpcCall(
        result(), VLANPROFILE_PROG, rpcVlanProfileRoutine,
        [&](CLIENT* c) { return rpc_get_next_forced_network_vid_1(static_cast<int>(ifIndex), vlanId, c); },
        [](const rpcResultNetworkVid* r) { return static_cast<int>(r->result.code); }, kNoMoreVlans,
        [&](const rpcResultNetworkVid* r) {
            nextVlanId = r->vid.vlanId;
            vlanMode = static_cast<int>(r->vid.mode);
        });
    // The not-forced test runs only on success. nextVlanId and vlanMode are already set by then,
    // so readWalk can still advance past the skipped VLAN.
    if (res.code == 0 && vlanMode == VLANPROFILE_VID_NOT_FORCED) res.code = kSkipVlan;
    return res;
}

// A refusal comes back as 47 with the daemon's text and the detail "VLAN Multicast Mode".
hxResult_t Entry::get_VlanMulticastMode(unsigned ifIndex, int vlanId, int& multicastMode) {
    return hxRpcCallWithText(
        result("VLAN Multicast Mode"), MCASTPROFILE_PROG, rpcMulticastProfileRoutine,
        [&](CLIENT* c) { return rpc_get_vlan_multicast_mode_1(static_cast<int>(ifIndex), vlanId, c); }, kMcastStatus,
        kMcastText, 47, [&](const rpcMcastProfileResult* r) { multicastMode = r->value; });
}

// Members are added in a fixed order, each when `all` is set or `leaf` names it. A mode out of
// range fails the entry with 20 instead of showing a value.
hxResult_t Entry::createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                             rapidjson::Value& out) {
    if (!out.IsObject()) out.SetObject();
    if (all || leaf == kIfNameLeaf) out.AddMember(rapidjson::StringRef(kIfNameLeaf), hxNode::jsonText(data.ifName, a), a);
    if (all || leaf == kIdLeaf) out.AddMember(rapidjson::StringRef(kIdLeaf), data.vlanId, a);
    if (all || leaf == kModeLeaf) {
        const int mode = data.uplinkPortVlan.vlanMode;
        // readWalk skips VLANs that are not forced, so mode 0 does not reach this check from a
        // GET.
        if (mode < 1 || mode > kMaxForcingMode) return fail(20, __LINE__, "VLAN Mode");
        out.AddMember(rapidjson::StringRef(kModeLeaf), mode, a);
    }
    if (all || leaf == kMulticastLeaf) {
        const int mode = data.uplinkPortVlan.multicastMode;
        if (mode < 0 || mode > kMaxMulticastMode) return fail(20, __LINE__, "Multicast Mode");
        // The daemon's multicast mode 0 to 4 is shown as 1 to 5; for example, 2 is shown as 3.
        out.AddMember(rapidjson::StringRef(kMulticastLeaf), mode + 1, a);
    }
    return result();
}

const std::vector<std::string>& Entry::shownLeaves() {
    static const std::vector<std::string> names = {kIfNameLeaf, kIdLeaf, kModeLeaf, kMulticastLeaf};
    return names;
}

// ---- writing ----------------------------------------------------------------------------------

hxResult_t Entry::parseJson(st_BllData& data, rapidjson::Value& body) {
    // The mask is cleared first, so only members of this body count, even when the parse fails
    // partway.
    data.mask = 0;
    if (!body.IsObject()) return fail(21, __LINE__);
    hxResult_t res = result();
    std::string name;
    // checkRead answers 1 for an error already placed in `res`, 0 when the member was read, and 2
    // when it is absent.
    int answer = hxJson::checkRead_String(kIfNameLeaf, body, name, res, kIfNameLeaf);
    if (answer == 1) return res;
    if (answer == 0) {
        // The name goes into both the outer record and the daemon's record, so that both stay in
        // step.
        data.ifName = name;
        data.uplinkPortVlan.ifName = name;
        data.mask |= kIfNameBit;
    }
    int number = 0;
    answer = hxJson::checkRead_Number(kIdLeaf, body, number, res, kIdLeaf);
    if (answer == 1) return res;
    if (answer == 0) {
        data.vlanId = number;
        data.uplinkPortVlan.vlanId = number;
        data.mask |= kIdBit;
    }
    answer = hxJson::checkRead_Number(kModeLeaf, body, number, res, kModeLeaf);
    if (answer == 1) return res;
    if (answer == 0) {
        // A forcing mode of VLANPROFILE_VID_NOT_FORCED is accepted, so a POST or PATCH may unforce
        // a VLAN just as DELETE does.
        if (number < VLANPROFILE_VID_NOT_FORCED || number > kMaxForcingMode) return fail(21, __LINE__, "VLAN Mode");
        data.uplinkPortVlan.vlanMode = number;
        data.mask |= kModeBit;
    }
    answer = hxJson::checkRead_Number(kMulticastLeaf, body, number, res, kMulticastLeaf);
    if (answer == 1) return res;
    if (answer == 0) {
        // The MIB's 1 to 5 becomes the daemon's 0 to 4; for example, 5 is stored as 4 and 0 is
        // refused with 21.
        if (number < 1 || number > kMaxMulticastMode + 1) return fail(21, __LINE__, "Multicast Mode");
        data.uplinkPortVlan.multicastMode = number - 1;
        data.mask |= kMulticastBit;
    }
    return result();
}

hxResult_t Entry::http_POST(uriParameters p, request_rec* r) {
    // POST checks the interface type before anything else. An absent interface is passed as an
    // empty name, and the look-up's failure is answered unchanged.
    const Key key = Entry::compositeKey(p[1]);
    rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
    hxResult_t res = hxBll::interfaces::get_InterfaceType(key.has(0) ? key.part(0) : std::string(), type);
    if (res.code != 0) return res;
    if (type != RPC_IFC_TYPE_ETHERNET && type != RPC_IFC_TYPE_LAG) {
        res.code = 131;  // under the look-up's name, with its detail
        return res;
    }
    return http_POST_PATCH(true, p, r);
}

hxResult_t Entry::http_PATCH(uriParameters p, request_rec* r) { return http_POST_PATCH(false, p, r); }

hxResult_t Entry::http_POST_PATCH(bool isPost, uriParameters p, request_rec* r) {
    st_BllData data;
    // Starting from a zero mask means that a write with no body sets nothing.
    _setDefault(data);
    const Key key = Entry::compositeKey(p[1]);
    const std::string name = key.has(0) ? key.part(0) : std::string();
    // 136 and, below, 341 are the same codes the key parts report.
    if (name.empty()) return fail(136, __LINE__);
    unsigned id = 0;
    // The interface is resolved to its index before the body is read, so an unknown interface
    // fails before any parsing.
    hxResult_t res = hxBll::interfaces::interface_stringToId(name, id);
    if (res.code != 0) return res;
    if (!key.has(1)) return fail(341, __LINE__);
    // kNumberKeyMax in the header limits a URL VLAN to INT_MAX, so this cast keeps the value.
    const int vlan = static_cast<int>(key.numbers[1]);
    data.ifName = name;
    data.vlanId = vlan;
    data.uplinkPortVlan.ifName = name;
    data.uplinkPortVlan.ifIndex = id;
    data.uplinkPortVlan.vlanId = vlan;
    // _getData sets only the name, so a PATCH writes just the modes the body gives.
    if (!isPost) _getData(name, data);

    bool given = false;
    rapidjson::Document doc;
    rapidjson::Value body;
    // `given` is false when there is no body. A PATCH without a body then writes nothing and
    // succeeds, while a POST without one fails below with 341.
    res = hxNode::readBody(sHxModuleName, r, given, doc, body);
    if (res.code != 0) return res;
    if (given) {
        res = parseJson(data, body);
        if (res.code != 0) return res;
        // The write acts on the URL's entry: a body naming another one is refused.
        if ((data.mask & kIfNameBit) != 0 && !data.ifName.empty() && data.ifName != name)
            return fail(1040, __LINE__);
        if ((data.mask & kIdBit) != 0 && data.vlanId != vlan) return fail(43, __LINE__, kIdLeaf);
    }
    // The URL's name is put back after parsing, because a body with an empty interface passes the
    // check above yet would have blanked both fields.
    data.ifName = name;
    data.uplinkPortVlan.ifName = name;
    // A new entry needs its forcing mode; no mode the body leaves out is written.
    if (isPost && (data.mask & kModeBit) == 0) return fail(341, __LINE__, "VLAN Mode");
    // The VLAN and ifIndex still come from the URL: a body VLAN that differs was refused, and an
    // equal one changes nothing.
    return _setValues(data);
}

hxResult_t Entry::_getData(const std::string& ifName, st_BllData& data) {
    data.ifName = ifName;
    return result();
}

hxResult_t Entry::_setDefault(st_BllData& data) {
    data.mask = 0;
    return result();
}

hxResult_t Entry::_setValues(st_BllData& data) {
    const st_UplinkPortVlan& v = data.uplinkPortVlan;
    // The forcing mode is written first. If it fails, the multicast mode is not written; if the
    // multicast write fails, the forcing mode has already been written.
    if ((data.mask & kModeBit) != 0) {
        hxResult_t res = set_NetworkVlan(v.ifIndex, v.vlanId, v.vlanMode);
        if (res.code != 0) return res;
    }
    if ((data.mask & kMulticastBit) != 0) return set_VlanMulticastMode(v.ifIndex, v.vlanId, v.multicastMode);
    return result();
}

hxResult_t Entry::set_NetworkVlan(unsigned ifIndex, int vlanId, int vlanMode) {
    return hxRpcCallWithText(
        result("Network VLAN"), VLANPROFILE_PROG, rpcVlanProfileRoutine,
        [&](CLIENT* c) {
            return rpc_set_forced_network_interface_vid_1(static_cast<int>(ifIndex), vlanId, vlanMode, c);
        },
        kVlanStatus, kVlanText, 46, hxNoCopy);
}

hxResult_t Entry::set_VlanMulticastMode(unsigned ifIndex, int vlanId, int multicastMode) {
    return hxRpcCallWithText(
        result("VLAN Multicast Mode"), MCASTPROFILE_PROG, rpcMulticastProfileRoutine,
        [&](CLIENT* c) { return rpc_set_vlan_multicast_mode_1(static_cast<int>(ifIndex), vlanId, multicastMode, c); },
        kMcastStatus, kMcastText, 46, hxNoCopy);
}

hxResult_t Entry::http_DELETE(uriParameters p, request_rec* r) {
    const Key key = Entry::compositeKey(p[1]);
    std::string name = key.has(0) ? key.part(0) : std::string();
    // VLAN 0 is only a placeholder until the URL's or the body's VLAN is known.
    int vlan = key.has(1) ? static_cast<int>(key.numbers[1]) : 0;
    hxResult_t res = result();
    // With both parts in the URL, a body is optional and may only repeat them.
    if (key.has(0) && key.has(1)) {
        // The URL's entry; a body may only repeat its parts.
        res = checkDeleteBody(r, [&](rapidjson::Value& body) { return deleteKeyOfBody(body, name, vlan, true); });
        if (res.code != 0) return res;
        return _delete(name, vlan);
    }

    // The key's parts the URL lacks come from the body (a URL key gives no VLAN without an
    // interface).
    bool given = false;
    rapidjson::Document doc;
    rapidjson::Value body;
    res = hxNode::readBody(sHxModuleName, r, given, doc, body);
    if (res.code != 0) return res;
    // A keyless DELETE must carry an object body, or it fails with 21.
    if (!given || !body.IsObject()) return fail(21, __LINE__);
    res = deleteKeyOfBody(body, name, vlan, false);
    if (res.code != 0) return res;
    return _delete(name, vlan);
}

// The interface a DELETE body names, unless it is the URL's (1040), and its VLAN: the URL's,
// which the body may only repeat (43), or the body's (341 without one). The body may also
// repeat the key leaf the GET shows; another interface there is 1040, as a POST answers it.
hxResult_t Entry::deleteKeyOfBody(rapidjson::Value& body, std::string& name, int& vlan, bool urlVlan) {
    // `res` collects any read error that checkRead reports with answer 1.
    hxResult_t res = result();
    std::string bodyName;
    // The "Name" member fills an interface the URL lacks. When the URL has one, a non-empty
    // different name is 1040, and an empty name is ignored.
    int answer = hxJson::checkRead_String(kDeleteNameMember, body, bodyName, res, kDeleteNameMember);
    if (answer == 1) return res;
    if (answer == 0) {
        if (name.empty()) name = bodyName;
        else if (!bodyName.empty() && bodyName != name) return fail(1040, __LINE__);
    }
    // The GET's interface leaf is compared only: it never supplies the name.
    answer = hxJson::checkRead_String(kIfNameLeaf, body, bodyName, res, kIfNameLeaf);
    if (answer == 1) return res;
    if (answer == 0 && !name.empty() && !bodyName.empty() && bodyName != name) return fail(1040, __LINE__);
    int number = 0;
    answer = hxJson::checkRead_Number(kIdLeaf, body, number, res, kIdLeaf);
    if (answer == 1) return res;
    // With a URL VLAN, the body's VLAN is compared and never taken. For example, URL VLAN 100 with
    // body 200 gives 43, and an absent VLAN passes.
    if (urlVlan) return answer == 0 && number != vlan ? fail(43, __LINE__, kIdLeaf) : result();
    // Without a URL VLAN, the body must give one.
    if (answer == 2) return fail(341, __LINE__);
    vlan = number;
    return result();
}

// Deleting resolves the name and writes the not-forced mode. The multicast daemon is not called,
// so it is not told of the removal.
hxResult_t Entry::_delete(const std::string& ifName, int vlanId) {
    unsigned id = 0;
    hxResult_t res = hxBll::interfaces::interface_stringToId(ifName, id);
    if (res.code != 0) return res;
    return set_NetworkVlan(id, vlanId, VLANPROFILE_VID_NOT_FORCED);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
