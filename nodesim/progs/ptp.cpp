// PTP daemon: the application switch and four clock instances with their ports and streams.
// Configuration is taken whether the application runs or not; the clock statistics answer
// -1001 while it does not.
#include <cstring>

#include "ptp.h"
#include "ptp_state.h"
#include "reply.h"
#include "sim.h"

namespace {

using nodesim::ptp::Clock;

// Registers the PTP state as a section of the simulator's state.
const nodesim::RegisterSection<nodesim::Ptp> registered(nullptr);

nodesim::Ptp& state() { return nodesim::state<nodesim::Ptp>(); }

// Interface names and clock addresses longer than this are refused, so each one fits the reply's
// text fields with its NUL.
constexpr size_t kTextMax = 79;  // the daemon's texts are fields of 80 with their NUL

template <size_t N>
void putPtpText(RpcPtpUint8T (&field)[N], const std::string& text) {
    // Clears the whole field first, then copies at most N - 1 bytes, so the field always ends in
    // NUL. With N of 80, a 100-character text keeps only its first 79.
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}

// One static reply serves every procedure here and is refilled on each call, so a pointer it
// returns only holds its contents until the next answer.
RpcPtpResultS& answer(RpcRetE code, const char* text = "") {
    static RpcPtpResultS r;
    nodesim::freshReply(r, (xdrproc_t)xdr_RpcPtpResultS);
    r.code = code;
    putPtpText(r.text, text);
    return r;
}

// The clock of an instance number; a refusal when there is none.
Clock* clockOf(RpcPtpSint8T instance, RpcPtpResultS*& refusal) {
    // The range is checked before the table is asked. Instance 0 or 5 gets
    // PTP_RET_INVALID_INSTANCE, not the table's not-configured code.
    if (instance < 1 || instance > 4) {
        refusal = &answer(PTP_RET_INVALID_INSTANCE, "Invalid clock instance");
        return nullptr;
    }
    auto c = state().clocks.get(static_cast<unsigned>(instance));
    // An instance in range that is not configured is answered with the code of the table lookup.
    // The caller returns this refusal as is.
    if (!c) refusal = &answer(c.code, "Clock instance not configured");
    return c.entry;
}

RpcPtpResultS* invalidParameter(const char* text) { return &answer(PTP_RET_INVALID_PARAMETER, text); }

}  // namespace

RpcPtpResultS* rpcptpstartapp_1_svc(struct svc_req*) {
    // Only the flag changes; configured clocks stay, and only the clock statistics look at it.
    state().running = true;
    return &answer(PTP_RET_OK);
}

RpcPtpResultS* rpcptpstopapp_1_svc(struct svc_req*) {
    state().running = false;
    return &answer(PTP_RET_OK);
}

// Configuring an instance that exists keeps its settings.
RpcPtpResultS* rpcptpconfigureclockinstance_1_svc(RpcPtpSint8T instance, struct svc_req*) {
    // Checked here because configure() would create an entry for any number it is given.
    if (instance < 1 || instance > 4) return &answer(PTP_RET_INVALID_INSTANCE, "Invalid clock instance");
    state().configure(static_cast<unsigned>(instance));
    return &answer(PTP_RET_OK);
}

RpcPtpResultS* rpcptpdeleteclockinstance_1_svc(RpcPtpSint8T instance, struct svc_req*) {
    RpcPtpResultS* refusal = nullptr;
    if (clockOf(instance, refusal) == nullptr) return refusal;
    // clockOf has already proved the instance is there; the code that remove returns is answered.
    return &answer(state().clocks.remove(static_cast<unsigned>(instance)));
}

RpcPtpResultS* rpcptpconfigureclocktype_1_svc(RpcPtpSint8T instance, RpcPtpClockTypeE type, RpcPtpBooleanE ptpOnly,
                                               struct svc_req*) {
    RpcPtpResultS* refusal = nullptr;
    Clock* c = clockOf(instance, refusal);
    if (c == nullptr) return refusal;
    // All checks run before any field is written, so a refused call leaves the clock unchanged.
    if (type != PTP_CLOCK_TYPE_ORDINARY && type != PTP_CLOCK_TYPE_BOUNDARY) return invalidParameter("Invalid clock type");
    c->clockType = type;
    // Only PTP_TRUE selects PTP-only sync; any other value of ptpOnly gives hybrid.
    c->syncMode = ptpOnly == PTP_TRUE ? PTP_SYNC_MODE_PTP_ONLY : PTP_SYNC_MODE_HYBRID;
    return &answer(PTP_RET_OK);
}

RpcPtpResultS* rpcptpconfigureclockdataset_1_svc(RpcPtpSint8T instance, RpcPtpUint8T numberPorts,
                                                  RpcPtpClockRoleE role, RpcPtpProfileE profile, RpcPtpSint8T domain,
                                                  struct svc_req*) {
    RpcPtpResultS* refusal = nullptr;
    Clock* c = clockOf(instance, refusal);
    if (c == nullptr) return refusal;
    // Every parameter is checked before the first assignment, so one bad value leaves all four
    // settings as they were.
    if (numberPorts < 1 || numberPorts > 4) return invalidParameter("Invalid number of ports");
    if (role != PTP_CLOCK_ROLE_NOT_SLAVE_ONLY && role != PTP_CLOCK_ROLE_SLAVE_ONLY)
        return invalidParameter("Invalid clock role");
    if (profile != PTP_PROFILE_G8275_1 && profile != PTP_PROFILE_G8275_2) return invalidParameter("Invalid profile");
    c->numberPorts = numberPorts;
    c->slaveOnly = role == PTP_CLOCK_ROLE_SLAVE_ONLY;
    c->profile = profile;
    // The signed domain is cast without a range check, so a negative domain is stored rather than
    // refused.
    c->domainNumber = static_cast<RpcPtpUint8T>(domain);
    return &answer(PTP_RET_OK);
}

RpcPtpResultS* rpcptpconfigureport_1_svc(RpcPtpSint8T instance, RpcPtpUint8T port, char* interface, struct svc_req*) {
    RpcPtpResultS* refusal = nullptr;
    Clock* c = clockOf(instance, refusal);
    if (c == nullptr) return refusal;
    // Port numbers 1 to 4 map to ports[0] to ports[3].
    if (port < 1 || port > 4) return &answer(PTP_RET_INVALID_PORT, "Invalid port");
    // A null interface is taken as an empty name, and an empty name is accepted.
    std::string name = interface != nullptr ? interface : "";
    if (name.size() > kTextMax) return invalidParameter("Interface name too long");
    // Configuring a port again replaces its interface name but keeps its streams.
    c->ports[port - 1].inUse = true;
    c->ports[port - 1].interface = name;
    return &answer(PTP_RET_OK);
}

// A port that is not configured cannot be deleted.
RpcPtpResultS* rpcptpdeleteport_1_svc(RpcPtpSint8T instance, RpcPtpUint8T port, struct svc_req*) {
    RpcPtpResultS* refusal = nullptr;
    Clock* c = clockOf(instance, refusal);
    if (c == nullptr) return refusal;
    if (port < 1 || port > 4 || !c->ports[port - 1].inUse) return &answer(PTP_RET_INVALID_PORT, "Invalid port");
    // Resetting to a fresh Port clears inUse, the interface name and both streams at once.
    c->ports[port - 1] = nodesim::ptp::Port{};
    return &answer(PTP_RET_OK);
}

// A stream of an address the port has is changed; another takes the first free one of two.
RpcPtpResultS* rpcptpconfigurestream_1_svc(RpcPtpSint8T instance, RpcPtpUint8T port, RpcPtpTransportE transport,
                                           char* address, RpcPtpBooleanE unicast, RpcPtpBooleanE negotiation,
                                           RpcPtpSint16T priority, struct svc_req*) {
    RpcPtpResultS* refusal = nullptr;
    Clock* c = clockOf(instance, refusal);
    if (c == nullptr) return refusal;
    // Streams can only be set on a port that rpcptpconfigureport has put in use.
    if (port < 1 || port > 4 || !c->ports[port - 1].inUse) return &answer(PTP_RET_INVALID_PORT, "Invalid port");
    // The check relies on the transport values running in order from PTP_TRANSPORT_IPV4 to
    // PTP_TRANSPORT_ETHERNET.
    if (transport < PTP_TRANSPORT_IPV4 || transport > PTP_TRANSPORT_ETHERNET) return invalidParameter("Invalid transport");
    std::string text = address != nullptr ? address : "";
    if (text.size() > kTextMax) return invalidParameter("Clock address too long");
    // Priority arrives as a signed 16-bit value, so this also refuses negatives before the
    // unsigned cast.
    if (priority < 0 || priority > 255) return invalidParameter("Invalid priority");
    nodesim::ptp::Stream* slot = nullptr;
    // First look for an in-use stream with the same address. Only if none matches, take the first
    // free slot. With stream 0 holding address A and stream 1 free, address B lands in stream 1
    // and a second call for A updates stream 0. A third address, with both streams in use, gets
    // "No free stream".
    for (auto& s : c->ports[port - 1].streams)
        if (s.inUse && s.address == text) slot = &s;
    for (auto& s : c->ports[port - 1].streams)
        if (slot == nullptr && !s.inUse) slot = &s;
    if (slot == nullptr) return invalidParameter("No free stream");
    slot->inUse = true;
    slot->address = text;
    slot->transport = transport;
    slot->unicast = unicast == PTP_TRUE;
    slot->negotiation = negotiation == PTP_TRUE;
    slot->priority = static_cast<unsigned>(priority);
    return &answer(PTP_RET_OK);
}

RpcPtpResultS* rpcptpannouncetimeout_1_svc(RpcPtpSint8T instance, RpcPtpUint32T intervals, struct svc_req*) {
    RpcPtpResultS* refusal = nullptr;
    Clock* c = clockOf(instance, refusal);
    if (c == nullptr) return refusal;
    // Stored as given, without a range check, as is the hold-off time below.
    c->announceTimeout = intervals;
    return &answer(PTP_RET_OK);
}

RpcPtpResultS* rpcptpholdofftime_1_svc(RpcPtpSint8T instance, RpcPtpUint32T holdOff, struct svc_req*) {
    RpcPtpResultS* refusal = nullptr;
    Clock* c = clockOf(instance, refusal);
    if (c == nullptr) return refusal;
    c->holdOffTime = holdOff;
    return &answer(PTP_RET_OK);
}

// The instance argument is ignored, and all four slots are reported.
RpcGetPtpClockStatsResultS* rpcptpshowclockstats_1_svc(RpcPtpSint8T, struct svc_req*) {
    static RpcGetPtpClockStatsResultS r;
    nodesim::freshReply(r, (xdrproc_t)xdr_RpcGetPtpClockStatsResultS);
    const auto& s = state();
    // While the application is stopped, only the code and text are set.
    if (!s.running) {
        r.result.code = PTP_RET_PTP_OFF;
        putPtpText(r.result.text, "PTP application is not running");
        return &r;
    }
    for (unsigned i = 0; i < 4; ++i) {
        const Clock* c = s.clocks.find(i + 1);
        r.clocks[i].inUse = c ? PTP_TRUE : PTP_FALSE;
        r.clocks[i].instance = static_cast<RpcPtpUint8T>(i + 1);
        // An absent instance reports inUse false and the port count of a default Clock, which is
        // 1.
        r.clocks[i].numberPorts = static_cast<RpcPtpUint8T>(c ? c->numberPorts : Clock().numberPorts);
    }
    r.result.code = PTP_RET_OK;
    return &r;
}

// All four clocks, whichever instance is asked for.
RpcGetPtpClockConfigResultS* rpcptpshowclockinfo_1_svc(RpcPtpSint8T, struct svc_req*) {
    static RpcGetPtpClockConfigResultS r;
    nodesim::freshReply(r, (xdrproc_t)xdr_RpcGetPtpClockConfigResultS);
    for (const Clock& from : state().clocks) {
        // Checked before the index is used: r.clocks has slots only for instances 1 to 4.
        if (from.instance < 1 || from.instance > 4) continue;  // a test's seed the reply has no slot for
        const unsigned i = from.instance - 1;
        // Slots of absent instances are not touched here and stay as freshReply left them.
        RpcPtpClockConfigS& to = r.clocks[i];
        to.inUse = PTP_TRUE;
        to.instance = static_cast<RpcPtpUint8T>(i + 1);
        to.domainNumber = static_cast<RpcPtpUint8T>(from.domainNumber);
        to.clockType = static_cast<RpcPtpClockTypeE>(from.clockType);
        to.syncMode = static_cast<RpcPtpClockSyncModeE>(from.syncMode);
        to.numberPorts = static_cast<RpcPtpUint8T>(from.numberPorts);
        // The port count and the domain are each written twice, to the clock's top-level fields
        // and to its default data set.
        to.defaultDs.numberPorts = static_cast<RpcPtpUint16T>(from.numberPorts);
        to.defaultDs.domainNumber = static_cast<RpcPtpUint8T>(from.domainNumber);
        to.defaultDs.slaveOnly = from.slaveOnly ? PTP_TRUE : PTP_FALSE;
        to.profile = static_cast<RpcPtpProfileE>(from.profile);
        to.localTimer.announceTimeout = from.announceTimeout;
        to.localTimer.holdOffTime = from.holdOffTime;
        for (unsigned p = 0; p < 4; ++p) {
            const auto& port = from.ports[p];
            // Only ports and streams in use are filled in. The array index p is reported as port
            // number p + 1.
            if (!port.inUse) continue;
            RpcPtpPortConfigS& out = to.ports[p];
            out.inUse = PTP_TRUE;
            out.portDs.inUse = PTP_TRUE;
            out.portDs.portNumber = static_cast<RpcPtpUint16T>(p + 1);
            putPtpText(out.intfNameAddr.interface.name, port.interface);
            for (unsigned k = 0; k < 2; ++k) {
                const auto& stream = port.streams[k];
                if (!stream.inUse) continue;
                RpcPtpPortStreamS& st = out.streams[k];
                st.inUse = PTP_TRUE;
                // Every stream in use is reported as enabled; the state has no separate enabled
                // flag.
                st.enabled = PTP_TRUE;
                st.priority = static_cast<RpcPtpUint8T>(stream.priority);
                putPtpText(st.address, stream.address);
                st.transport = static_cast<RpcPtpTransportE>(stream.transport);
                st.unicast = stream.unicast ? PTP_TRUE : PTP_FALSE;
                st.negotiation = stream.negotiation ? PTP_TRUE : PTP_FALSE;
            }
        }
    }
    r.result.code = PTP_RET_OK;
    return &r;
}
