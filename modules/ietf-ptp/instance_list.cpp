// ietf-ptp: the PTP clock instances, read from and configured in the PTP daemon.
#include <algorithm>
#include <limits>

#include "ietf_ptp.h"

namespace ietf_ptp {
namespace ptp {

namespace {

using hxNode::EnumText;

// The same table serves reading and rendering: textOf turns a stored mode into its text, and
// readEnumeration turns a body's text into the stored mode. A daemon value missing here fails a
// read with 6700, and a body text missing here is refused with 6701.
const EnumText kPtpModes[] = {{PTP_CLOCK_TYPE_ORDINARY, "ordinary"}, {PTP_CLOCK_TYPE_BOUNDARY, "boundary"}};
const EnumText kSyncModes[] = {{PTP_SYNC_MODE_PTP_ONLY, "ptp"}, {PTP_SYNC_MODE_HYBRID, "hybrid"}};
// A G.8275.2 clock is shown as "g8275.2" but configured as "g8275.2.1".
const EnumText kProfilesShown[] = {{PTP_PROFILE_G8275_1, "g8275.1"}, {PTP_PROFILE_G8275_2, "g8275.2"}};
// Reading therefore takes "g8275.1" and "g8275.2.1" only, so a body that repeats the "g8275.2" a
// GET shows is refused with 6701.
const EnumText kProfilesTaken[] = {{PTP_PROFILE_G8275_1, "g8275.1"}, {PTP_PROFILE_G8275_2, "g8275.2.1"}};
// A single entry: a stream whose daemon transport is anything else fails the whole instance's
// rendering with 6700.
const EnumText kTransports[] = {{PTP_TRANSPORT_IPV4, "ipv4"}};
// The table values are the stored ints themselves; ptp_setStream turns transfer type 1 into the
// daemon's unicast flag.
const EnumText kTransferTypes[] = {{0, "multicast"}, {1, "unicast"}};
// ptp_setStream sends "enabled" (0) as PTP_FALSE and "disabled" (1) as PTP_TRUE, because it passes
// unicastNegotiation != 0.
const EnumText kNegotiations[] = {{0, "enabled"}, {1, "disabled"}};

// Instance and domain numbers travel as signed 8-bit values, priorities as signed 16-bit ones:
// anything above would reach the daemon as another number.
constexpr uint32_t kSint8Max = std::numeric_limits<RpcPtpSint8T>::max();
// With these signed types the limits are 127 and 32767: an instance-number or domain-number of 128
// is refused with 32, and so is a priority of 32768.
constexpr uint32_t kSint16Max = std::numeric_limits<RpcPtpSint16T>::max();

// The four default-ds members travel in one dataset call. parseJson_defaultDs refuses a body that
// gives only some of them (6711), and _setValues makes that call only when all four bits are set.
constexpr uint32_t kDatasetGroup = instance_list::kNumberPorts | instance_list::kDomainNumber |
                                   instance_list::kSlaveOnly | instance_list::kProfile;
// Mode and synchronization mode travel in one clock-type call, so they are taken together or not
// at all.
constexpr uint32_t kClockTypeGroup = instance_list::kPtpMode | instance_list::kSyncMode;
// The six stream members of a port; underlying-interface is left out because it travels with
// port-number in ptp_setPort instead.
constexpr uint32_t kStreamGroup = instance_list::kPortNumber | instance_list::kTransportLayer |
                                  instance_list::kTransferType | instance_list::kUnicastNegotiation |
                                  instance_list::kClockAddress | instance_list::kPriority;

// Linear search that returns the text of the first entry with that value, or nullptr when none
// matches; the renderers turn nullptr into 6700 with the member's name.
template <size_t N>
const char* textOf(const EnumText (&texts)[N], int value) {
    for (const auto& t : texts)
        if (t.value == value) return t.text;
    return nullptr;
}

// A member whose text must be one of `texts`: 0 read, 1 refused (6701), 2 absent.
template <size_t N>
int readEnumeration(const char* name, rapidjson::Value& object, const EnumText (&texts)[N], int& out,
                    hxResult_t& res) {
    std::string text;
    // Absent (2) or refused by the string reader (1) passes straight back, with res as the reader
    // left it.
    int answer = hxJson::checkRead_String(name, object, text, res, "");
    if (answer != 0) return answer;
    // The comparison is exact: "Ordinary" or " ordinary" matches no entry.
    for (const auto& t : texts)
        if (text == t.text) {
            out = t.value;
            return 0;
        }
    res.code = 6701;
    res.detail = name;
    return 1;
}

// A whole number within [low, high]: 0 read, 1 refused (the reader's code, or 6709), 2 absent.
int readRange(const char* name, rapidjson::Value& object, long low, long high, long& out, hxResult_t& res) {
    // The reader's own refusal, such as a non-number, comes back as 1 with its code; the range
    // test applies only to a value that was read.
    int answer = hxJson::checkRead_Number(name, object, out, res, "");
    if (answer != 0) return answer;
    // Both bounds are inclusive: for hold-off-time, 300 and 500 are read, while 299 is refused
    // with 6709.
    if (out < low || out > high) {
        res.code = 6709;
        res.detail = name;
        return 1;
    }
    return 0;
}

// A text the port record takes whole: a longer one is refused, never cut.
int readText(const char* name, rapidjson::Value& object, size_t max, std::string& out, hxResult_t& res) {
    int answer = hxJson::checkRead_String(name, object, out, res, "");
    // Only a text that was read is measured: a 20-character interface name is over its maximum of
    // 19 and is refused with 27.
    if (answer == 0 && out.size() > max) {
        res.code = 27;
        res.detail = name;
        return 1;
    }
    return answer;
}

// Takes res by value, so the caller gets a copy whose code and detail are replaced while its other
// fields are kept; unlike fail, it is given no source line.
hxResult_t refuse(hxResult_t res, int code, const char* detail) {
    res.code = code;
    res.detail = detail;
    return res;
}

// Tells a partly given group. For kClockTypeGroup (0x400 | 0x800 = 0xC00), mask 0x400 gives 0x400,
// which is neither 0 nor 0xC00, so the answer is true; masks 0 and 0xC00 both give false.
bool someButNotAll(uint32_t mask, uint32_t group) {
    uint32_t given = mask & group;
    return given != 0 && given != group;
}

RpcPtpBooleanE ptpBool(bool value) { return value ? PTP_TRUE : PTP_FALSE; }

}  // namespace

// The creator that each ptpCall in this class receives for reaching the daemon.
CLIENT* instance_list::rpcPtpRoutine() { return programClient<PTP_PROG>(); }

hxResult_t instance_list::http_methods(uriParameters p, request_rec* r) {
    // Only a path whose first slot is the entry name "instance-list" goes on to the generic method
    // handling; anything else gets 14.
    if (p[0] != kEntryName) return fail(14, __LINE__);
    return Node::http_methods(p, r);
}

// A query is not looked at: every member is answered.
hxResult_t instance_list::http_GET(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a, request_rec* r) {
    // A missing request is refused with 10 before any daemon call.
    if (r == nullptr) return fail(10, __LINE__);
    return http_GET_uriParameters(p, true, value, a);
}

// The `all` flag goes unused here: createJson is always asked for every member.
hxResult_t instance_list::http_GET_uriParameters(uriParameters p, bool, rapidjson::Value& value,
                                                 hxNode::Allocator& a) {
    rapidjson::Value array(rapidjson::kArrayType);
    hxResult_t res = result();
    // With a key, exactly one entry is read, and an instance not in use reaches the client as
    // 6710. Without a key, that code only marks an instance to skip.
    if (!p[1].empty()) {
        unsigned instance = 0;
        if (!hxNode::decodeNumberKey(p[1], instance)) return fail(17, __LINE__, "instance");
        // This check runs before _getData, so a key of 0 is answered with 6709 here rather than
        // with the 6701 that _getData would give.
        if (instance < 1 || instance > kMaxInstance) return fail(6709, __LINE__, "instance");
        st_BllData data;
        _setDefault(data);
        res = _getData(instance, data);
        if (res.code != 0) return res;
        rapidjson::Value entry(rapidjson::kObjectType);
        res = createJson("", data, true, a, entry);
        if (res.code != 0) return res;
        array.PushBack(entry, a);
    } else {
        bool found = false;
        // One daemon call per instance number, four in all. Each reply carries every clock, but
        // only the one asked for is used.
        for (unsigned instance = 1; instance <= kMaxInstance; ++instance) {
            st_BllData data;
            _setDefault(data);
            res = _getData(instance, data);
            // 6710 marks an instance not in use and is skipped. Any other failure drops the
            // entries already built and returns that failure.
            if (res.code == 6710) continue;
            if (res.code != 0) return res;
            rapidjson::Value entry(rapidjson::kObjectType);
            res = createJson("", data, true, a, entry);
            if (res.code != 0) return res;
            array.PushBack(entry, a);
            found = true;
        }
        // No instance at all is answered as such, not as an empty list.
        if (!found) return res;
        // This reset is needed: with instances 1 and 2 in use and 3 and 4 not, the loop ends with
        // res holding instance 4's 6710 even though found is true. When none is in use, the return
        // just above answers with that same 6710.
        res = result();
    }
    value.AddMember("instance-list", array, a);
    return res;
}

// ---- rendering -------------------------------------------------------------------------

hxResult_t instance_list::createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                     rapidjson::Value& out) {
    // instance-number comes first. "default-ds" is always added, even when empty, while
    // "port-ds-list" is added only when ports were read.
    out.AddMember("instance-number", rapidjson::Value().SetInt64(data.instanceNumber), a);
    hxResult_t res = createJson_defaultDs(leaf, data, all, a, out);
    if (res.code != 0) return res;
    return createJson_portDsList(leaf, data, all, a, out);
}

hxResult_t instance_list::createJson_defaultDs(std::string, st_BllData data, bool, hxNode::Allocator& a,
                                               rapidjson::Value& out) {
    rapidjson::Value ds(rapidjson::kObjectType);
    // Only _getData sets kDefaultDsRead, and only after a full read; without that bit,
    // "default-ds" is written as an empty object.
    if ((data.instanceMask & kDefaultDsRead) != 0) {
        // All three texts are resolved before any member is added, so a failure returns without
        // "default-ds" and leaves only instance-number in out.
        const char* mode = textOf(kPtpModes, data.ptpMode);
        if (mode == nullptr) return fail(6700, __LINE__, "ptp-mode");
        const char* sync = textOf(kSyncModes, data.synchronizationMode);
        if (sync == nullptr) return fail(6700, __LINE__, "synchronization-mode");
        const char* profile = textOf(kProfilesShown, data.profile);
        if (profile == nullptr) return fail(6700, __LINE__, "profile");
        ds.AddMember("number-ports", rapidjson::Value().SetUint(data.numberPorts), a);
        ds.AddMember("domain-number", rapidjson::Value().SetUint(data.domainNumber), a);
        ds.AddMember("slave-only", data.slaveOnly, a);
        // StringRef stores the pointer without copying it, which works because the table texts are
        // static and outlive the document.
        ds.AddMember("ptp-mode", rapidjson::StringRef(mode), a);
        ds.AddMember("synchronization-mode", rapidjson::StringRef(sync), a);
        ds.AddMember("profile", rapidjson::StringRef(profile), a);
        ds.AddMember("announce-timeout-intervals", rapidjson::Value().SetUint(data.announceTimeoutIntervals), a);
        ds.AddMember("hold-off-time", rapidjson::Value().SetUint(data.holdOffTime), a);
        // Always written as an empty object; no stored field feeds it.
        ds.AddMember("lock-out-selection", rapidjson::Value(rapidjson::kObjectType), a);
    }
    out.AddMember("default-ds", ds, a);
    return result();
}

hxResult_t instance_list::createJson_portDsList(std::string, st_BllData data, bool, hxNode::Allocator& a,
                                                rapidjson::Value& out) {
    // Unlike "default-ds", the "port-ds-list" member is left out entirely when no port was marked
    // in use.
    if ((data.instanceMask & kPortsRead) == 0) return result();
    // The flag covers the whole instance and not each port: once any port had a stream in use,
    // every element gets stream members, and a port without a stream shows its record's defaults.
    const bool streams = (data.instanceMask & kStreamsRead) != 0;
    rapidjson::Value list(rapidjson::kArrayType);
    // portCount comes from the daemon's numberPorts, so element i shows record i whether or not
    // port slot i was in use. The clamp keeps the index inside the four records.
    const uint32_t count = std::min<uint32_t>(data.portCount, kMaxPorts);
    for (uint32_t i = 0; i < count; ++i) {
        const st_PortData& port = data.ports[i];
        rapidjson::Value element(rapidjson::kObjectType);
        element.AddMember("port-number", rapidjson::Value().SetUint(port.portNumber), a);
        element.AddMember("underlying-interface", hxNode::jsonText(port.underlyingInterface, a), a);
        if (streams) {
            const char* transport = textOf(kTransports, port.transportLayer);
            if (transport == nullptr) return fail(6700, __LINE__, "transport-layer");
            const char* transfer = textOf(kTransferTypes, port.transferType);
            if (transfer == nullptr) return fail(6700, __LINE__, "transfer-type");
            const char* negotiation = textOf(kNegotiations, port.unicastNegotiation);
            if (negotiation == nullptr) return fail(6700, __LINE__, "unicast-negotiation");
            element.AddMember("transport-layer", rapidjson::StringRef(transport), a);
            element.AddMember("transfer-type", rapidjson::StringRef(transfer), a);
            element.AddMember("unicast-negotiation", rapidjson::StringRef(negotiation), a);
            element.AddMember("clock-address", hxNode::jsonText(port.clockAddress, a), a);
            element.AddMember("priority", rapidjson::Value().SetUint(port.priority), a);
        }
        list.PushBack(element, a);
    }
    out.AddMember("port-ds-list", list, a);
    return result();
}

// ---- body ------------------------------------------------------------------------------

// The body's instance number, the key it may repeat.
hxResult_t instance_list::parseBodyKey(st_BllData& data, rapidjson::Value& body) {
    hxResult_t res = result();
    // Absent (2) leaves kInstanceGiven clear, so the later steps take the URL's key or no instance
    // at all.
    int answer = hxJson::checkRead_Number("instance-number", body, data.instanceNumber, res, "");
    if (answer == 1) return res;
    if (answer == 0) {
        // For example, 300 is refused with 32, and kInstanceGiven stays clear.
        if (data.instanceNumber > kSint8Max) return refuse(res, 32, "instance-number");
        data.instanceMask |= kInstanceGiven;
    }
    return result();
}

// A body that names an instance names the URL's.
hxResult_t instance_list::refuseOtherInstance(const st_BllData& data, unsigned key) {
    // Only a number that was given and differs is refused: a URL key of 2 with a body number of 3
    // gives 43, and a body without a number passes.
    if ((data.instanceMask & kInstanceGiven) != 0 && data.instanceNumber != key) return fail(43, __LINE__, kKeyName);
    return result();
}

hxResult_t instance_list::parseJson(st_BllData& data, rapidjson::Value& body) {
    hxResult_t res = result();
    // The code is preset, so a body that is not an object returns 21 with no detail.
    res.code = 21;
    if (!body.IsObject()) return res;
    // The body's instance number is read first, so a bad number is reported before any member
    // below it.
    res = parseBodyKey(data, body);
    if (res.code != 0) return res;
    int answer = 0;
    // A container or list of another type would be passed over and the write answered as done.
    auto ds = body.FindMember("default-ds");
    // An absent "default-ds" is passed over; one present but not an object is refused with 21.
    if (ds != body.MemberEnd() && !ds->value.IsObject()) return refuse(res, 21, "default-ds");
    if (ds != body.MemberEnd()) {
        hxResult_t part = parseJson_defaultDs(data, ds->value);
        if (part.code != 0) return part;
    }
    rapidjson::Value* ports = nullptr;
    // An absent list (2) is passed over; a refused one (1) returns the reader's result.
    answer = hxJson::checkRead_List("port-ds-list", body, ports, res, "");
    if (answer == 1) return res;
    if (answer == 0) {
        hxResult_t part = parseJson_portDsList(data, *ports);
        if (part.code != 0) return part;
    }
    // The code is cleared last because res was preset to 21 above.
    res.code = 0;
    return res;
}

hxResult_t instance_list::parseJson_defaultDs(st_BllData& data, rapidjson::Value& ds) {
    hxResult_t res = result();
    // Each member that is read sets its bit here. _setValues later decides from these bits which
    // daemon calls to make.
    uint32_t& mask = data.defaultDsMask;
    int answer = hxJson::checkRead_Number("number-ports", ds, data.numberPorts, res, "");
    if (answer == 1) return res;
    if (answer == 0) mask |= kNumberPorts;
    answer = hxJson::checkRead_Number("domain-number", ds, data.domainNumber, res, "");
    if (answer == 1) return res;
    if (answer == 0) {
        if (data.domainNumber > kSint8Max) return refuse(res, 32, "domain-number");
        mask |= kDomainNumber;
    }
    answer = hxJson::checkRead_Bool("slave-only", ds, data.slaveOnly, res, "");
    if (answer == 1) return res;
    if (answer == 0) mask |= kSlaveOnly;
    answer = readEnumeration("ptp-mode", ds, kPtpModes, data.ptpMode, res);
    if (answer == 1) return res;
    if (answer == 0) mask |= kPtpMode;
    answer = readEnumeration("synchronization-mode", ds, kSyncModes, data.synchronizationMode, res);
    if (answer == 1) return res;
    if (answer == 0) mask |= kSyncMode;
    // This check runs as soon as both have been tried and before profile is read: a default-ds
    // holding only ptp-mode gets 6711.
    if (someButNotAll(mask, kClockTypeGroup)) return refuse(res, 6711, "(ptp-mode, synchronization-mode)");
    answer = readEnumeration("profile", ds, kProfilesTaken, data.profile, res);
    if (answer == 1) return res;
    if (answer == 0) mask |= kProfile;
    long value = 0;
    // For example, 17 is refused with 6709. The same `value` is reused for hold-off-time below.
    answer = readRange("announce-timeout-intervals", ds, 1, 16, value, res);
    if (answer == 1) return res;
    if (answer == 0) {
        data.announceTimeoutIntervals = static_cast<uint32_t>(value);
        mask |= kAnnounceTimeout;
    }
    answer = readRange("hold-off-time", ds, 300, 500, value, res);
    if (answer == 1) return res;
    if (answer == 0) {
        data.holdOffTime = static_cast<uint32_t>(value);
        mask |= kHoldOffTime;
    }
    // hold-off-time and announce-timeout-intervals are outside this group and may come alone.
    // domain-number by itself, though, is refused with 6711.
    if (someButNotAll(mask, kDatasetGroup))
        return refuse(res, 6711, "(number-ports, domain-number, slave-only, profile)");
    res.code = 0;
    return res;
}

// Element i fills port record i, whatever its port number. The record holds four ports: a
// longer list is refused before anything is read.
hxResult_t instance_list::parseJson_portDsList(st_BllData& data, rapidjson::Value& list) {
    hxResult_t res = result();
    // The mask is shared by all elements: a member given by any element sets its bit for the whole
    // list, so each all-or-none check looks at the union of elements read so far.
    uint32_t& mask = data.portMask;
    if (list.IsArray()) {
        // For example, five elements are refused with 6709 before any element is read.
        if (list.Size() > kMaxPorts) return refuse(res, 6709, "port-ds-list");
        data.portCount = list.Size();
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
            rapidjson::Value& element = list[i];
            // The record index is the element's position: [{"port-number": 3}] fills ports[0] with
            // port number 3.
            st_PortData& port = data.ports[i];
            long number = 0;
            int answer = readRange("port-number", element, 1, kMaxPorts, number, res);
            if (answer == 1) return res;
            if (answer == 0) {
                port.portNumber = static_cast<uint16_t>(number);
                mask |= kPortNumber;
            }
            answer = readText("underlying-interface", element, kInterfaceNameMax, port.underlyingInterface, res);
            if (answer == 1) return res;
            if (answer == 0) mask |= kUnderlyingInterface;
            answer = readEnumeration("transport-layer", element, kTransports, port.transportLayer, res);
            if (answer == 1) return res;
            if (answer == 0) mask |= kTransportLayer;
            answer = readEnumeration("transfer-type", element, kTransferTypes, port.transferType, res);
            if (answer == 1) return res;
            if (answer == 0) mask |= kTransferType;
            answer = readEnumeration("unicast-negotiation", element, kNegotiations, port.unicastNegotiation, res);
            if (answer == 1) return res;
            if (answer == 0) mask |= kUnicastNegotiation;
            const uint32_t pair = kTransferType | kUnicastNegotiation;
            // Because the mask is the union, this check can only catch the first element that
            // gives one of the pair without the other; a later element missing both passes.
            if (someButNotAll(mask, pair)) return refuse(res, 6711, "(transfer-type, unicast-negotiation)");
            // Negotiation belongs to unicast transfer: a multicast stream has it disabled.
            if ((mask & pair) == pair && port.transferType == 0 && port.unicastNegotiation == 0)
                return refuse(res, 6700, "(transfer-type, unicast-negotiation)");
            answer = readText("clock-address", element, kClockAddressMax, port.clockAddress, res);
            if (answer == 1) return res;
            if (answer == 0) mask |= kClockAddress;
            // This is read into a uint32_t, so the signed 16-bit limit is checked by hand just
            // below.
            answer = hxJson::checkRead_Number("priority", element, port.priority, res, "");
            if (answer == 1) return res;
            if (answer == 0) {
                if (port.priority > kSint16Max) return refuse(res, 32, "priority");
                mask |= kPriority;
            }
        }
    }
    // Across the whole list, the six stream members come all together or not at all;
    // underlying-interface is free.
    if (someButNotAll(mask, kStreamGroup))
        return refuse(res, 6711,
                      "(port-number, ,transport-layer, clock-address, transfer-type, unicast-negotiation, priority)");
    res.code = 0;
    return res;
}

// ---- writes ----------------------------------------------------------------------------

// One object, or nothing to do; an array body is refused.
hxResult_t instance_list::http_POST_PATCH(bool post, uriParameters p, request_rec* r) {
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    // readBody sets `given` only when a body was sent.
    hxResult_t res = hxNode::readBody(sHxModuleName, r, given, doc, body);
    if (res.code != 0) return res;
    // No body, or an object, goes on. An array is refused with 18, and any other JSON value with
    // 21.
    if (!given || body.IsObject()) return http_POST_PATCH_single(post, p, given, body);
    return fail(body.IsArray() ? 18 : 21, __LINE__);
}

// A POST starts from zeros, not from the instance's values. A key in the URL names the instance
// the body may name too, and the same one.
hxResult_t instance_list::http_POST_PATCH_single(bool, uriParameters p, bool given, rapidjson::Value& body) {
    // The masks start at zero from the struct's initializers, so only the members the body carries
    // get their bits and lead to daemon calls.
    st_BllData data;
    _setDefault(data);
    unsigned key = 0;
    const bool keyed = !p[1].empty();
    // The key is decoded before the body is looked at, so a malformed key gets 17 even with an
    // empty body.
    if (keyed && !hxNode::decodeNumberKey(p[1], key)) return fail(17, __LINE__, kKeyName);
    // A write without a body succeeds with no daemon call at all.
    if (!given) return result();
    hxResult_t res = parseJson(data, body);
    if (res.code != 0) return res;
    if (keyed) {
        // Only a body number sets kInstanceGiven and so leads to ptp_setClockInstance. A POST to
        // key 2 that carries only default-ds members configures instance 2 without that call.
        if ((data.instanceMask & kInstanceGiven) != 0) {
            res = refuseOtherInstance(data, key);
            if (res.code != 0) return res;
        } else {
            // A URL key is copied in without setting kInstanceGiven. With neither a key nor a body
            // number, instanceNumber stays 0, and every setter runs with instance 0.
            if (key > kSint8Max) return fail(32, __LINE__, kKeyName);
            data.instanceNumber = key;
        }
    }
    return _setValues(data);
}

// Steps run in this fixed order, so the instance call comes before anything else. The first
// refusal stops the rest, and calls already made are not undone here.
hxResult_t instance_list::_setValues(st_BllData data) {
    struct Step {
        bool wanted;
        hxResult_t (*setter)(st_BllData);
    };
    const Step steps[] = {
        {(data.instanceMask & kInstanceGiven) != 0, ptp_setClockInstance},
        {(data.defaultDsMask & kDatasetGroup) == kDatasetGroup, ptp_setClockDataset},
        {(data.defaultDsMask & kHoldOffTime) != 0, ptp_setHoldOffTimer},
        {(data.defaultDsMask & kAnnounceTimeout) != 0, ptp_announceTimeout},
        {(data.defaultDsMask & kClockTypeGroup) == kClockTypeGroup, ptp_setClockType},
        {(data.portMask & kPortNumber) != 0, ptp_setPort},
        {(data.portMask & kStreamGroup) == kStreamGroup, ptp_setStream},
    };
    for (const Step& step : steps) {
        if (!step.wanted) continue;
        hxResult_t res = step.setter(data);
        if (res.code != 0) return res;
    }
    return result();
}

// The URL's instance; a body may only repeat its number.
hxResult_t instance_list::http_DELETE(uriParameters p, request_rec* r) {
    unsigned instance = 0;
    // The key is required and must decode as a number no larger than 127. The 1-to-4 range is not
    // checked here, so a key of 9 reaches the daemon.
    hxResult_t res = deletedInstance(p[1], instance);
    if (res.code == 0)
        res = checkDeleteBody(r, [&](rapidjson::Value& body) {
            st_BllData data;
            _setDefault(data);
            hxResult_t read = parseBodyKey(data, body);
            return read.code != 0 ? read : refuseOtherInstance(data, instance);
        });
    if (res.code != 0) return res;
    return ptp_deleteClockInstance(instance);
}

hxResult_t instance_list::deletedInstance(const std::string& key, unsigned& instance) {
    // An empty key gets 6711. A key of 0 passes both checks below.
    if (key.empty()) return fail(6711, __LINE__, "Instance number");
    if (!hxNode::decodeNumberKey(key, instance)) return fail(17, __LINE__, "Instance number");
    if (instance > kSint8Max) return fail(32, __LINE__, "Instance number");
    return result();
}

// ---- daemon calls ----------------------------------------------------------------------

hxResult_t instance_list::_getData(unsigned instance, st_BllData& data) {
    // The masks are cleared before any check, so a failed read leaves nothing marked as read.
    data.instanceMask = data.defaultDsMask = data.portMask = 0;
    // These bounds also keep the index instance - 1 used in ptp_getClockInfo inside the daemon's
    // four clocks.
    if (instance == 0) return fail(6701, __LINE__, "Instance number");
    if (instance > kMaxInstance) return fail(6709, __LINE__, "instance");
    RpcPtpClockConfigS clock;
    hxResult_t res = ptp_getClockInfo(instance, clock);
    if (res.code != 0) return res;
    // 6710 is the code the unkeyed list read skips over.
    if (clock.inUse == PTP_FALSE) return fail(6710, __LINE__);
    // The record holds four ports; a clock that claims more is not shown in part.
    if (clock.numberPorts > kMaxPorts) return fail(6709, __LINE__, "number-ports");
    data.instanceNumber = instance;
    data.numberPorts = clock.numberPorts;
    // The count follows numberPorts and not the number of ports in use: with numberPorts 1 and
    // only slot 2 in use, just ports[0] is rendered, and it shows defaults.
    data.portCount = clock.numberPorts;
    data.slaveOnly = clock.defaultDs.slaveOnly == PTP_TRUE;
    data.ptpMode = clock.clockType;
    data.synchronizationMode = clock.syncMode;
    data.profile = clock.profile;
    data.announceTimeoutIntervals = clock.localTimer.announceTimeout;
    data.holdOffTime = clock.localTimer.holdOffTime;
    data.domainNumber = clock.domainNumber;
    // All four slots are scanned, whatever numberPorts says. The port number is the slot plus one,
    // so slot 0 becomes port 1.
    for (unsigned p = 0; p < kMaxPorts; ++p) {
        const RpcPtpPortConfigS& port = clock.ports[p];
        if (port.inUse == PTP_FALSE) continue;
        st_PortData& record = data.ports[p];
        record.portNumber = static_cast<uint16_t>(p + 1);
        record.underlyingInterface = yrpc::textOfField(port.intfNameAddr.interface.name);
        // Both bits are set only when some port is in use, so a clock with no port in use shows no
        // "port-ds-list".
        data.instanceMask |= kInstanceGiven | kPortsRead;
        // Each stream in use overwrites the record, so the last one in use on a port is the one
        // shown.
        for (const RpcPtpPortStreamS& stream : port.streams) {
            if (stream.inUse == PTP_FALSE) continue;
            record.clockAddress = yrpc::textOfField(stream.address);
            record.transportLayer = stream.transport;
            record.transferType = stream.unicast;
            record.unicastNegotiation = stream.negotiation;
            record.priority = stream.priority;
            data.instanceMask |= kStreamsRead;
        }
    }
    data.instanceMask |= kDefaultDsRead;
    return result();
}

// The reply holds all four clocks; only the one asked for is copied, before the lock goes.
hxResult_t instance_list::ptp_getClockInfo(unsigned instance, RpcPtpClockConfigS& clock) {
    // The daemon is asked by instance number even though its reply carries every clock; refusals
    // come back as 6704.
    return ptpCall(
        result("show clock info"), rpcPtpRoutine, 6704,
        [&](CLIENT* c) { return rpcptpshowclockinfo_1(static_cast<RpcPtpSint8T>(instance), c); },
        [&](const RpcGetPtpClockConfigResultS* reply) { clock = reply->clocks[instance - 1]; });
}

// Sends only the instance number; a refusal is 6702.
hxResult_t instance_list::ptp_setClockInstance(st_BllData data) {
    const auto instance = static_cast<RpcPtpSint8T>(data.instanceNumber);
    return ptpCall(
        result("Set clock instance"), rpcPtpRoutine, 6702,
        [&](CLIENT* c) { return rpcptpconfigureclockinstance_1(instance, c); }, hxNoCopy);
}

hxResult_t instance_list::ptp_setClockDataset(st_BllData data) {
    // The body reader takes any number-ports, but only 1 is sent here. This check runs after the
    // instance step, so a body with number-ports 2 may already have created the instance when it
    // is refused with 6709.
    if (data.numberPorts != 1) return fail(6709, __LINE__, "number-ports");
    const auto instance = static_cast<RpcPtpSint8T>(data.instanceNumber);
    return ptpCall(
        result("Clock dataset"), rpcPtpRoutine, 6705,
        [&](CLIENT* c) {
            // slaveOnly chooses between the two role values, and the stored profile is cast to the
            // daemon's profile type.
            return rpcptpconfigureclockdataset_1(
                instance, static_cast<RpcPtpUint8T>(data.numberPorts),
                data.slaveOnly ? PTP_CLOCK_ROLE_SLAVE_ONLY : PTP_CLOCK_ROLE_NOT_SLAVE_ONLY,
                static_cast<RpcPtpProfileE>(data.profile), static_cast<RpcPtpSint8T>(data.domainNumber), c);
        },
        hxNoCopy);
}

hxResult_t instance_list::ptp_setHoldOffTimer(st_BllData data) {
    const auto instance = static_cast<RpcPtpSint8T>(data.instanceNumber);
    return ptpCall(
        result("Hold off timer"), rpcPtpRoutine, 6705,
        [&](CLIENT* c) { return rpcptpholdofftime_1(instance, data.holdOffTime, c); }, hxNoCopy);
}

hxResult_t instance_list::ptp_announceTimeout(st_BllData data) {
    const auto instance = static_cast<RpcPtpSint8T>(data.instanceNumber);
    return ptpCall(
        result("Announce timeout"), rpcPtpRoutine, 6705,
        [&](CLIENT* c) { return rpcptpannouncetimeout_1(instance, data.announceTimeoutIntervals, c); }, hxNoCopy);
}

hxResult_t instance_list::ptp_setClockType(st_BllData data) {
    const auto instance = static_cast<RpcPtpSint8T>(data.instanceNumber);
    return ptpCall(
        result("Clock mode"), rpcPtpRoutine, 6705,
        [&](CLIENT* c) {
            // The synchronization mode goes as a flag: PTP_TRUE for PTP_SYNC_MODE_PTP_ONLY, and
            // PTP_FALSE for hybrid.
            return rpcptpconfigureclocktype_1(instance, static_cast<RpcPtpClockTypeE>(data.ptpMode),
                                              ptpBool(data.synchronizationMode == PTP_SYNC_MODE_PTP_ONLY), c);
        },
        hxNoCopy);
}

hxResult_t instance_list::ptp_setPort(st_BllData data) {
    const auto instance = static_cast<RpcPtpSint8T>(data.instanceNumber);
    const uint32_t count = std::min<uint32_t>(data.portCount, kMaxPorts);
    // One call per port record, in list order. A refusal stops the remaining ports, and earlier
    // ports are not undone here.
    for (uint32_t i = 0; i < count; ++i) {
        const st_PortData& port = data.ports[i];
        hxResult_t res = ptpCall(
            result("Interface"), rpcPtpRoutine, 6705,
            [&](CLIENT* c) {
                // `port` refers into this function's own copy of data, so the c_str pointer lives
                // through the call. const_cast only fits the stub's char* parameter.
                return rpcptpconfigureport_1(instance, static_cast<RpcPtpUint8T>(port.portNumber),
                                             const_cast<char*>(port.underlyingInterface.c_str()), c);
            },
            hxNoCopy);
        if (res.code != 0) return res;
    }
    return result();
}

hxResult_t instance_list::ptp_setStream(st_BllData data) {
    const auto instance = static_cast<RpcPtpSint8T>(data.instanceNumber);
    const uint32_t count = std::min<uint32_t>(data.portCount, kMaxPorts);
    for (uint32_t i = 0; i < count; ++i) {
        const st_PortData& port = data.ports[i];
        hxResult_t res = ptpCall(
            result("Stream"), rpcPtpRoutine, 6705,
            [&](CLIENT* c) {
                // Record values map to the call as follows: transfer type 1 gives PTP_TRUE for
                // unicast, and a non-zero negotiation gives PTP_TRUE. The priority is cast to 16
                // bits after the reader has kept it within 32767.
                return rpcptpconfigurestream_1(instance, static_cast<RpcPtpUint8T>(port.portNumber),
                                               static_cast<RpcPtpTransportE>(port.transportLayer),
                                               const_cast<char*>(port.clockAddress.c_str()),
                                               ptpBool(port.transferType == 1), ptpBool(port.unicastNegotiation != 0),
                                               static_cast<RpcPtpSint16T>(port.priority), c);
            },
            hxNoCopy);
        if (res.code != 0) return res;
    }
    return result();
}

hxResult_t instance_list::ptp_deleteClockInstance(uint32_t instance) {
    // A refusal comes back as 6703, with the daemon's code and message.
    return ptpCall(
        result("Delete clock instance"), rpcPtpRoutine, 6703,
        [&](CLIENT* c) { return rpcptpdeleteclockinstance_1(static_cast<RpcPtpSint8T>(instance), c); },
        hxNoCopy);
}

}  // namespace ptp
}  // namespace ietf_ptp
