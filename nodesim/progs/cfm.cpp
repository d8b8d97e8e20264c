// CFM daemon: one maintenance domain, up to four MEGs and 64 MEPs. The MD and MEG create
// procedures change an entry that exists; deleting an MD takes its MEGs and their end points
// with it. A read of an index the daemon does not hold answers status 0 with no entry.
#include <algorithm>

#include "cfm.h"
#include "cfm_state.h"
#include "reply.h"
#include "sim.h"

namespace {

using nodesim::cfm::Meg;
using nodesim::cfm::Mep;

// Registered with no node-file member, so the state starts from the defaults in cfm_state.h and
// only the procedures below or tests change it.
const nodesim::RegisterSection<nodesim::Cfm> registered(nullptr);

nodesim::Cfm& state() { return nodesim::state<nodesim::Cfm>(); }

// Every status reply shares this one static, so the returned pointer stays valid after the call;
// each answer overwrites the previous one.
rpcCfmResult* answer(rpcCfmResult code) {
    static rpcCfmResult r;
    r = code;
    return &r;
}

// A null name counts as empty, and a longer one is cut to kNameMax characters: a 50-character name
// keeps its first 43.
std::string cut(const char* text) {
    std::string s = text != nullptr ? text : "";
    return s.substr(0, nodesim::cfm::kNameMax);
}

// Uses erase-remove, so every MEP of that MEG goes and the others keep their creation order.
void removeMepsOf(unsigned megIndex) {
    auto& meps = state().meps;
    meps.erase(std::remove_if(meps.begin(), meps.end(), [&](const auto& m) { return m.megIndex == megIndex; }),
               meps.end());
}

// Every entry gets action CFM_ACTION_NONE. The interval and VLAN go out as stored, so a
// primaryVlan of 4096 reaches the reply unchanged.
void fill(MegConfigurationS& out, const Meg& meg) {
    out.action = CFM_ACTION_NONE;
    out.mdIndex = meg.mdIndex;
    out.maIndex = meg.index;
    nodesim::putText(out.maName, meg.name);
    out.ccmInterval = static_cast<CCmIntervalE>(meg.interval);
    out.compData.primaryVlan = static_cast<VlanT>(meg.primaryVlan);
}

}  // namespace

// Index 0 is no domain; a second domain is refused, the one held is changed.
rpcCfmResult* rpc_cfm_create_md_1_svc(Sint32T index, char* name, Sint32T level, struct svc_req*) {
    auto& md = state().md;
    // A held domain with another index refuses the create: with MD 3 held, a create of 5 answers
    // CFM_ERROR and a create of 3 replaces it.
    if (index <= 0 || (md && md->index != static_cast<unsigned>(index))) return answer(CFM_ERROR);
    // Only the domain record is replaced, so the MEGs and MEPs of a re-created domain stay.
    md = nodesim::cfm::Md{static_cast<unsigned>(index), cut(name), static_cast<unsigned>(level)};
    return answer(CFM_OK);
}

rpcCfmResult* rpc_cfm_delete_md_1_svc(Sint32T index, struct svc_req*) {
    auto& s = state();
    if (!s.md || s.md->index != static_cast<unsigned>(index)) return answer(CFM_ERROR);
    s.md.reset();
    // Every MEG lies in the one domain, so its MEGs and their MEPs go with it.
    s.megs.clear();
    s.meps.clear();
    return answer(CFM_OK);
}

// A MEG lies in the daemon's domain: none without one, index 0 never.
rpcCfmResult* rpc_cfm_createmeg_1_svc(Sint32T index, char* name, Sint32T interval, VlanT vlan, struct svc_req*) {
    auto& s = state();
    if (index <= 0 || !s.md) return answer(CFM_ERROR);
    Meg meg;
    meg.index = static_cast<unsigned>(index);
    meg.mdIndex = s.md->index;
    meg.name = cut(name);
    meg.interval = interval;
    meg.primaryVlan = vlan;
    // An index already held is overwritten whole and bound to the current domain. Only a new index
    // goes through the table, whose create answers CFM_ERROR once four MEGs are held.
    if (Meg* known = s.megs.find({meg.index})) {
        *known = meg;
        return answer(CFM_OK);
    }
    return answer(s.megs.create(meg).code);
}

rpcCfmResult* rpc_cfm_delete_meg_1_svc(Sint32T index, struct svc_req*) {
    if (index <= 0) return answer(CFM_ERROR);
    rpcCfmResult code = state().megs.remove({static_cast<unsigned>(index)});
    // MEPs are dropped only when the MEG was removed, so a failed delete leaves them in place.
    if (code == CFM_OK) removeMepsOf(static_cast<unsigned>(index));
    return answer(code);
}

rpcMegConfigurationS* rpc_cfm_get_meg_configuration_1_svc(Sint32T index, struct svc_req*) {
    static rpcMegConfigurationS r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcMegConfigurationS);
    int n = 0;
    for (const Meg& meg : state().megs) {
        // At most four entries are written. Index 0 lists MEGs in creation order; any other index
        // writes the matching one or none.
        if (n == 4) break;
        if (index != 0 && meg.index != static_cast<unsigned>(index)) continue;
        fill(r.config.megs[n++], meg);
    }
    r.config.count = n;
    r.result = CFM_OK;
    return &r;
}

rpcMdConfigurationS* rpc_cfm_get_md_configuration_1_svc(Sint32T index, struct svc_req*) {
    static rpcMdConfigurationS r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcMdConfigurationS);
    const auto& md = state().md;
    if (md && (index == 0 || md->index == static_cast<unsigned>(index))) {
        r.config.mds[0].mdIndex = md->index;
        nodesim::putText(r.config.mds[0].mdName, md->name);
        r.config.mds[0].mdLevel = md->level;
        r.config.count = 1;
    }
    r.result = CFM_OK;
    return &r;
}

// A MEP needs its MEG and a key not in use; at most 64.
rpcCfmResult* rpc_cfm_create_mep_1_svc(Sint32T mepId, Sint32T meg, Sint32T ifIndex, Uint32T remote, bool_t,
                                       struct svc_req*) {
    auto& s = state();
    // Seeded refusals come before every check, and each create uses up one: with 2 set, the next
    // two creates answer the status and the third is checked normally.
    if (s.createMepRefusals > 0) {
        --s.createMepRefusals;
        return answer(static_cast<rpcCfmResult>(s.createMepRefusalStatus));
    }
    // The key is the pair, so one MEP id may appear in several MEGs. The interface and remote id
    // are not checked, and the last argument is not used.
    if (mepId <= 0 || meg <= 0 || !s.megs.find({static_cast<unsigned>(meg)}) ||
        s.mep(static_cast<unsigned>(mepId), static_cast<unsigned>(meg)) != nullptr || s.meps.size() >= nodesim::cfm::kMepMax)
        return answer(CFM_ERROR);
    // Fields not set here keep Mep's defaults (inactive, CC off) until the enable procedures or
    // tests change them.
    Mep m;
    m.mepId = static_cast<unsigned>(mepId);
    m.megIndex = static_cast<unsigned>(meg);
    m.ifIndex = static_cast<unsigned>(ifIndex);
    m.remoteMepId = remote;
    s.meps.push_back(m);
    return answer(CFM_OK);
}

rpcCfmResult* rpc_cfm_delete_mep_1_svc(Sint32T mepId, Sint32T meg, struct svc_req*) {
    auto& meps = state().meps;
    // Create refuses a duplicate pair, so the first match is the only one.
    for (auto it = meps.begin(); it != meps.end(); ++it)
        if (it->mepId == static_cast<unsigned>(mepId) && it->megIndex == static_cast<unsigned>(meg)) {
            meps.erase(it);
            return answer(CFM_OK);
        }
    return answer(CFM_ERROR);
}

rpcCfmResult* rpc_cfm_enable_mep_1_svc(Sint32T mepId, Sint32T meg, bool_t on, struct svc_req*) {
    Mep* m = state().mep(static_cast<unsigned>(mepId), static_cast<unsigned>(meg));
    if (m == nullptr) return answer(CFM_ERROR);
    // Any nonzero value turns the MEP on.
    m->active = on != 0;
    return answer(CFM_OK);
}

rpcCfmResult* rpc_cfm_enable_cc_1_svc(Sint32T mepId, Sint32T meg, bool_t on, struct svc_req*) {
    Mep* m = state().mep(static_cast<unsigned>(mepId), static_cast<unsigned>(meg));
    if (m == nullptr) return answer(CFM_ERROR);
    // Any nonzero value turns continuity checks on.
    m->ccEnabled = on != 0;
    return answer(CFM_OK);
}

namespace {

// The MEPs a read names (0: any), in creation order.
template <class Fill>
int eachMep(Sint32T mepId, Sint32T meg, Fill fill) {
    int n = 0;
    for (const Mep& m : state().meps) {
        // The cap equals the create limit, so it only matters for MEPs that tests seed.
        if (n == static_cast<int>(nodesim::cfm::kMepMax)) break;  // the entries a reply holds
        // Zero in either argument matches any value: mepId 0 with meg 2 selects every MEP of MEG
        // 2. fill gets consecutive slots from 0.
        if (mepId != 0 && m.mepId != static_cast<unsigned>(mepId)) continue;
        if (meg != 0 && m.megIndex != static_cast<unsigned>(meg)) continue;
        fill(n++, m);
    }
    return n;
}

unsigned mdOf(const Mep& m) {
    // The MD is read through the MEP's MEG, and the answer is 0 when that MEG is not held.
    const Meg* meg = state().megs.find({m.megIndex});
    return meg != nullptr ? meg->mdIndex : 0;
}

}  // namespace

rpcMepConfigurationS* rpc_cfm_get_mep_configuration_1_svc(Sint32T mepId, Sint32T meg, struct svc_req*) {
    static rpcMepConfigurationS r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcMepConfigurationS);
    // The lambda writes straight into the static reply; a static local needs no capture.
    r.config.count = eachMep(mepId, meg, [](int i, const Mep& m) {
        auto& e = r.config.meps[i];
        e.mep.mdIndex = mdOf(m);
        e.mep.maIndex = m.megIndex;
        e.mep.mepId = m.mepId;
        e.mep.intfNumber = m.ifIndex;
        e.mep.direction = static_cast<MepDirectionTypeE>(m.direction);
        e.mep.primaryVlan = static_cast<VlanT>(m.primaryVlan);
        e.mep.active = m.active ? 1 : 0;
        e.mep.ccmEnabled = m.ccEnabled ? 1 : 0;
        std::copy(m.mac.begin(), m.mac.end(), reinterpret_cast<unsigned char*>(e.mep.macAddress));
        e.mep.lowestAlarmPriority = static_cast<CfmLowestAlarmPriorityE>(m.lowestAlarmPriority);
        e.mep.faultAlarmTime = m.faultAlarmTime;
        e.mep.faultResetTime = m.faultResetTime;
        e.mep.highestDefect = static_cast<CfmHighestDefectPriorityE>(m.highestDefect);
        e.mepDb.remoteMepId = m.remoteMepId;
        e.mepDb.remoteMepState = static_cast<CfmRemoteMepStateE>(m.remoteState);
        nodesim::putText(e.mepDb.failedOkTime, m.failedOkTime);
        std::copy(m.remoteMac.begin(), m.remoteMac.end(), reinterpret_cast<unsigned char*>(e.mepDb.remoteMacAddress));
        e.mepDb.rdi = m.rdi ? 1 : 0;
        e.mepDb.portStatus = static_cast<CfmPortStatusE>(m.portStatus);
        e.mepDb.interfaceStatus = static_cast<CfmInterfaceStatusE>(m.interfaceStatus);
    });
    r.result = CFM_OK;
    return &r;
}

rpcCfmStatisticsS* rpc_cfm_get_statisticsbymep_1_svc(Sint32T mepId, Sint32T meg, struct svc_req*) {
    static rpcCfmStatisticsS r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcCfmStatisticsS);
    // It selects exactly as the configuration read does, so for the same arguments entry i in both
    // replies is the same MEP.
    r.stats.count = eachMep(mepId, meg, [](int i, const Mep& m) {
        r.stats.stats[i].ccmSequenceErrors = m.ccmSequenceErrors;
        r.stats.stats[i].ccmsSent = m.ccmsSent;
    });
    r.result = CFM_OK;
    return &r;
}
