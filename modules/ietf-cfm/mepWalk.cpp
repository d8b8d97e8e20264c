// The MEP walk, its conversion and the MEP writes.
#include "mepWalk.h"

#include "cfm.h"
#include "hxBll.h"
#include "hxRpcCall.h"
#include "hxVxUtil.h"
#include "interface.h"

namespace ietf_cfm {

namespace {

// The status hxRpcCall checks is the reply's result member.
auto cfmStatus = [](const auto* reply) { return static_cast<int>(reply->result); };

template <size_t N>
std::string textOf(const char* const (&texts)[N], int value, const char* other) {
    // An index inside the table gives its text, and a negative or too-large value gives the
    // fallback. Example: with kRMepState, 3 gives "rMepOk" and 4 gives "rMepIdle".
    return value >= 0 && static_cast<size_t>(value) < N ? texts[value] : other;
}

// Each table is indexed by the daemon's numeric value, so the order of the texts must follow that
// numbering.
const char* const kLowPrDef[] = {"allDef", "macRemErrXcon", "remErrXcon", "errXcon", "xcon", "noXcon"};
const char* const kHighestPrDefect[] = {"none", "defRDICCM", "defMACstatus", "defRemoteCCM", "defErrorCCM",
                                        "defXconCCM"};
const char* const kRMepState[] = {"rMepIdle", "rMepStart", "rMepFailed", "rMepOk"};
const char* const kPortStatus[] = {"psNoPortStateTLV", "psBlocked", "psUp"};
const char* const kInterfaceStatus[] = {"isNoInterfaceStatusTLV", "isUp", "isDown", "isTesting",
                                        "isUnknown", "isDormant", "isNotPresent", "isLowerLayerDown"};

// Six raw bytes as "00:1A:..." text: as they stand they are no JSON text.
std::string macOf(const char (&field)[6]) {
    return CVxUtil::macToString(reinterpret_cast<const unsigned char*>(field));
}

// stats may be null. The two counters are then left as MepRecord initialises them.
MepRecord convert(const MepConfigurationS& e, const MepStatisticsS* stats) {
    MepRecord m;
    m.md = static_cast<int>(e.mep.mdIndex);
    m.ma = static_cast<int>(e.mep.maIndex);
    m.mepId = static_cast<int>(e.mep.mepId);
    m.remoteMepId = static_cast<int>(e.mepDb.remoteMepId);
    // The numeric interface id is kept here; mepWalk resolves its name afterwards.
    m.ifIndex = e.mep.intfNumber;
    // Any direction value other than CFM_MEP_DIRECTION_UP is shown as "down".
    m.direction = e.mep.direction == CFM_MEP_DIRECTION_UP ? "up" : "down";
    m.primaryVid = e.mep.primaryVlan;
    m.active = e.mep.active != 0;
    m.cciEnabled = e.mep.ccmEnabled != 0;
    m.mac = macOf(e.mep.macAddress);
    m.lowPrDef = textOf(kLowPrDef, e.mep.lowestAlarmPriority, "allDef");
    m.fngAlarmTime = e.mep.faultAlarmTime;
    m.fngResetTime = e.mep.faultResetTime;
    m.highestPrDefect = textOf(kHighestPrDefect, e.mep.highestDefect, "none");
    if (stats != nullptr) {
        m.ccmSequenceErrors = stats->ccmSequenceErrors;
        m.cciSentCcms = stats->ccmsSent;
    }
    m.rMepState = textOf(kRMepState, e.mepDb.remoteMepState, "rMepIdle");
    m.failedOkTime = yrpc::textOfField(e.mepDb.failedOkTime);
    m.dbMac = macOf(e.mepDb.remoteMacAddress);
    m.rdi = e.mepDb.rdi != 0;
    // Unknown port and interface status values become empty text, while the other tables fall back
    // to their first entry.
    m.portStatusTlv = textOf(kPortStatus, e.mepDb.portStatus, "");
    m.interfaceStatusTlv = textOf(kInterfaceStatus, e.mepDb.interfaceStatus, "");
    return m;
}

hxResult_t interfaceName(hxResult_t result, unsigned id, std::string& name) {
    // Id 0 means no interface: the name is emptied and no RPC is made.
    if (id == 0) {
        name.clear();
        return result;
    }
    return hxRpcCall(std::move(result), INTERFACE_PROG, rpcInterfacesClient,
                     [&](CLIENT* c) { return rpc_interface_name_get_1(id, c); }, hxReplyCode, 131,
                     [&](const rpcIfcResultName* reply) { name = yrpc::textOfField(reply->name); });
}

}  // namespace

// The configuration and the statistics come from two RPCs with the same filter and are paired by
// position i. If fewer statistics than configurations come back, the trailing MEPs get no
// counters.
hxResult_t mepWalk(hxResult_t result, int mepId, int maIndex, std::vector<MepRecord>& meps) {
    std::vector<MepConfigurationS> entries;
    hxResult_t res = hxRpcCall(result, CFM_PROG, rpcCfmClient,
                               [&](CLIENT* c) { return rpc_cfm_get_mep_configuration_1(mepId, maIndex, c); },
                               cfmStatus, 6620, [&](const rpcMepConfigurationS* reply) {
                                   // The copy takes as many entries as yrpc::entriesInVector
                                   // reports for the reply's count and array.
                                   const size_t n = yrpc::entriesInVector(reply->config.count, reply->config.meps);
                                   entries.assign(reply->config.meps, reply->config.meps + n);
                               });
    if (res.code != 0) return res;
    std::vector<MepStatisticsS> stats;
    res = hxRpcCall(result, CFM_PROG, rpcCfmClient,
                    [&](CLIENT* c) { return rpc_cfm_get_statisticsbymep_1(mepId, maIndex, c); }, cfmStatus, 6620,
                    [&](const rpcCfmStatisticsS* reply) {
                        const size_t n = yrpc::entriesInVector(reply->stats.count, reply->stats.stats);
                        stats.assign(reply->stats.stats, reply->stats.stats + n);
                    });
    if (res.code != 0) return res;
    // The list is cleared only after both RPCs succeed. A later failure to look up a name returns
    // with the records converted so far in meps.
    meps.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        MepRecord m = convert(entries[i], i < stats.size() ? &stats[i] : nullptr);
        // Each MEP with a non-zero interface id costs one more RPC to look up its name.
        res = interfaceName(result, m.ifIndex, m.ifName);
        if (res.code != 0) return res;
        meps.push_back(std::move(m));
    }
    return res;
}

void traceMep(const char* function, int line, const MepRecord& m) {
    // The early return skips all four format calls when debugging is off.
    if (!debugSwitch().on) return;
    hxNode::trace(debugSwitch(), "%s:%d dot1agCfmMdIndex=%d, dot1agCfmMaIndex=%d, dot1agCfmMepIdentifier=%d, "
                  "dot1agCfmMepDbRMepIdentifier=%d\n", function, line, m.md, m.ma, m.mepId, m.remoteMepId);
    hxNode::trace(debugSwitch(), "%s:%d dot1agCfmMepIfIndex=%s, dot1agCfmMepDirection=%s, dot1agCfmMepPrimaryVid=%u, "
                  "dot1agCfmMepActive=%d, dot1agCfmMepCciEnabled=%d\n", function, line, m.ifName.c_str(),
                  m.direction.c_str(), m.primaryVid, m.active ? 1 : 0, m.cciEnabled ? 1 : 0);
    hxNode::trace(debugSwitch(), "%s:%d dot1agCfmMepMacAddress=%s, dot1agCfmMepLowPrDef=%s, dot1agCfmMepFngAlarmTime=%u, "
                  "dot1agCfmMepFngResetTime=%u, dot1agCfmMepHighestPrDefect=%s, dot1agCfmMepCcmSequenceErrors=%u, "
                  "dot1agCfmMepCciSentCcms=%u\n", function, line, m.mac.c_str(), m.lowPrDef.c_str(), m.fngAlarmTime,
                  m.fngResetTime, m.highestPrDefect.c_str(), m.ccmSequenceErrors, m.cciSentCcms);
    hxNode::trace(debugSwitch(), "%s:%d dot1agCfmMepDbRMepState=%s, dot1agCfmMepDbRMepFailedOkTime=%s, "
                  "dot1agCfmMepDbMacAddress=%s, dot1agCfmMepDbRdi=%d, dot1agCfmMepDbPortStatusTlv=%s, "
                  "dot1agCfmMepDbInterfaceStatusTlv=%s\n", function, line, m.rMepState.c_str(), m.failedOkTime.c_str(),
                  m.dbMac.c_str(), m.rdi ? 1 : 0, m.portStatusTlv.c_str(), m.interfaceStatusTlv.c_str());
}

// The member order matches the brace initialiser in _createMep: mepId, ma, ifIndex, remoteMepId,
// active, cciEnabled.
MepSetting settingOf(const MepRecord& m) {
    return MepSetting{m.mepId, m.ma, m.ifIndex, m.remoteMepId, m.active, m.cciEnabled};
}

hxResult_t interfaceIdOf(hxResult_t result, const std::string& name, unsigned& id) {
    id = 0;
    // An empty name gives id 0 and no RPC, as used when no interface is given.
    if (name.empty()) return result;
    return hxBll::interfaces::idOfName(std::move(result), rpcInterfacesClient, name, id, 131);
}

hxNode::RemoveAndAdd& mepWrites() {
    // One function-local instance, made on first use, is shared by the HTTP handlers' serialise
    // guard and replaceMep's run.
    static hxNode::RemoveAndAdd writes;
    return writes;
}

namespace {

// Creates the MEP with its interface and remote MEP but applies no activation or CCM switch.
// replaceMep needs exactly that for the create step it can undo.
hxResult_t createOnly(hxResult_t result, const MepSetting& m) {
    return hxRpcCall(std::move(result), CFM_PROG, rpcCfmClient,
                     [&](CLIENT* c) {
                         return rpc_cfm_create_mep_1(m.mepId, m.ma, static_cast<int>(m.ifIndex),
                                                     static_cast<unsigned>(m.remoteMepId), TRUE, c);
                     },
                     hxReplyIsStatus, 6620, hxNoCopy);
}

// Activation, then (when done) CCMs.
hxResult_t switches(hxResult_t result, const MepSetting& m) {
    hxNode::trace(debugSwitch(), "%s:%d dot1agCfmMaIndex=%d, dot1agCfmMepIdentifier=%d, dot1agCfmMepDbRMepIdentifier=%d, "
                  "dot1agCfmMepActive=%d\n", "_enableDisableMep", __LINE__, m.ma, m.mepId, m.remoteMepId, m.active ? 1 : 0);
    // A refused activation returns 6618, and CCMs are not touched.
    hxResult_t res = hxRpcCall(result, CFM_PROG, rpcCfmClient,
                               [&](CLIENT* c) { return rpc_cfm_enable_mep_1(m.mepId, m.ma, m.active, c); },
                               hxReplyIsStatus, 6618, hxNoCopy);
    if (res.code != 0) return res;
    hxNode::trace(debugSwitch(), "%s:%d dot1agCfmMaIndex=%d, dot1agCfmMepIdentifier=%d, dot1agCfmMepDbRMepIdentifier=%d, "
                  "dot1agCfmMepCciEnabled=%d\n", "_enableDisableCC", __LINE__, m.ma, m.mepId, m.remoteMepId,
                  m.cciEnabled ? 1 : 0);
    // A refused CCM switch returns 6619, with activation already applied.
    return hxRpcCall(result, CFM_PROG, rpcCfmClient,
                     [&](CLIENT* c) { return rpc_cfm_enable_cc_1(m.mepId, m.ma, m.cciEnabled, c); }, hxReplyIsStatus,
                     6619, hxNoCopy);
}

}  // namespace

hxResult_t createMep(hxResult_t result, const MepSetting& m) {
    // If the switches fail after a successful create, the MEP stays created.
    hxResult_t res = createOnly(result, m);
    if (res.code != 0) return res;
    return switches(result, m);
}

hxResult_t deleteMep(hxResult_t result, int mepId, int ma) {
    // A MEP is addressed by its id and MA, with no MD.
    return hxRpcCall(std::move(result), CFM_PROG, rpcCfmClient,
                     [&](CLIENT* c) { return rpc_cfm_delete_mep_1(mepId, ma, c); }, hxReplyIsStatus, 6620, hxNoCopy);
}

hxResult_t replaceMep(hxResult_t result, const MepSetting& old, const MepSetting& now) {
    // Delete the old MEP, create the new one, and if the create is refused, create the old one
    // again with its switches. Example: PATCH moves MEP 5 to an interface the daemon refuses, so
    // MEP 5 returns with its read interface, remote MEP and switches.
    hxResult_t res = mepWrites().run([&] { return deleteMep(result, old.mepId, old.ma); },
                                     [&] { return createOnly(result, now); },
                                     [&] { return createMep(result, old); });
    if (res.code != 0) return res;
    // The new switches are applied only after run succeeded.
    return switches(result, now);
}

}  // namespace ietf_cfm
