// ONU VLAN profile daemon: the profiles (procedures 10, 11, 16, 17) with their downstream mode
// (20, 21) and TPIDs (22, 23), and their tagging rules by number (create 100, delete 101, get
// 102, get-next 104, set 106, delete all 108). Every answer carries a text in its 100-character
// field ("OK" for 0); everything else answers the plain default.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "onuvlanprofile.h"
#include "onuvlanprofile_state.h"
#include "reply.h"
#include "sim.h"

namespace {

using nodesim::OnuVlanProfile;
using nodesim::OnuVlanProfileRule;
using nodesim::OnuVlanProfiles;

// Registers the profile and rule tables as a simulator section for daemon() to return.
const nodesim::RegisterSection<OnuVlanProfiles> registered(nullptr);

// The one object holding both the profiles and, in a separate table, their rules.
OnuVlanProfiles& daemon() { return nodesim::state<OnuVlanProfiles>(); }

// Null names become empty, so they find no profile rather than being read through.
std::string text(const char* s) { return s != nullptr ? s : ""; }

const char* const kNoSuchProfile = "No such ONU VLAN profile";

void fill(rpcOnuVlanProfileResult& r, rpcOnuVlanProfileResultCode code, const char* message) {
    r.code = code;
    nodesim::putText(r.message, message);
}

// One static record serves every plain answer; each call resets it with freshReply and overwrites
// what the previous call returned.
rpcOnuVlanProfileResult* answer(rpcOnuVlanProfileResultCode code, const char* message) {
    static rpcOnuVlanProfileResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuVlanProfileResult);
    fill(r, code, message);
    return &r;
}

// Null for an unknown or null name; every rule procedure calls this first, so a missing profile
// answers NO_SUCH_PROFILE before any rule is looked at.
OnuVlanProfile* profileNamed(const char* name) { return daemon().profiles.find({text(name)}); }

const char* const kNoSuchRule = "No such rule";

// Rules sit in their own table keyed by profile name and rule number, not inside the profile
// record.
OnuVlanProfileRule* ruleOf(const char* name, int ruleId) { return daemon().rules.find({text(name), ruleId}); }

// A rule as the daemon hands it out: its key in its own fields.
rpcOnuVlanProfileRule stored(const OnuVlanProfileRule& r) {
    // Copies the stored rule, then writes the key back into ruleId and profileName, since set
    // clears both in the stored copy.
    rpcOnuVlanProfileRule out = r.rule;
    out.ruleId = r.ruleId;
    nodesim::putText(out.profileName, r.profile);
    return out;
}

// A rule the daemon keeps: tag controls 0 or 15, VLAN ids up to 4096 (any), priorities up to
// 8 (any), TPID/DE codes up to 7.
bool validTag(const rpcOnuVlanTag& t) {
    // For example tagControl 15 with vid 4096 passes, while tagControl 1 fails whatever the other
    // fields hold.
    return (t.tagControl == 0 || t.tagControl == 15) && t.vid <= 4096 && t.pcp <= 8 && t.tpid <= 7;
}
bool validRule(const rpcOnuVlanProfileRule& r) {
    // All four tags must pass, and the Ethertype filter and the count of removed tags must both
    // lie in 0 to 4; one bad field refuses the whole rule.
    return validTag(r.filterOuter) && validTag(r.filterInner) && validTag(r.treatmentOuter) &&
           validTag(r.treatmentInner) && r.filterEthertype >= 0 && r.filterEthertype <= 4 && r.removeTags >= 0 &&
           r.removeTags <= 4;
}

// The rule is copied only when given, so error answers carry the rule record as freshReply left
// it.
rpcOnuVlanProfileRuleResult* ruleAnswer(rpcOnuVlanProfileResultCode code, const char* message,
                                        const OnuVlanProfileRule* rule = nullptr) {
    static rpcOnuVlanProfileRuleResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuVlanProfileRuleResult);
    fill(r.result, code, message);
    if (rule != nullptr) r.rule = stored(*rule);
    return &r;
}

}  // namespace

rpcOnuVlanProfileResult* rpc_onu_vlan_profile_create_1_svc(char* name, bool_t, struct svc_req*) {
    OnuVlanProfile p;
    p.name = text(name);
    // Checks run in order: missing name, a name too long for the table's key, then a duplicate,
    // each answered with ERROR and its own text.
    if (p.name.empty()) return answer(ONUVLANPROFILE_ERROR, "Missing profile name");
    if (!daemon().profiles.fits(p)) return answer(ONUVLANPROFILE_ERROR, "profile name too long");
    if (!daemon().profiles.create(p)) return answer(ONUVLANPROFILE_ERROR, "Profile already exists");
    return answer(ONUVLANPROFILE_OK, "OK");
}

rpcOnuVlanProfileResult* rpc_onu_vlan_profile_delete_1_svc(char* name, struct svc_req*) {
    const OnuVlanProfile* p = profileNamed(name);
    if (p == nullptr) return answer(ONUVLANPROFILE_NO_SUCH_PROFILE, kNoSuchProfile);
    // An attached profile is kept and answered with ERROR.
    if (p->attached) return answer(ONUVLANPROFILE_ERROR, "Profile is attached to a service profile");
    daemon().profiles.remove({text(name)});
    rpc_onu_vlan_profile_rule_delete_all_1_svc(name, TRUE, nullptr);
    return answer(ONUVLANPROFILE_OK, "OK");
}

rpcOnuVlanProfileAllNamesResult* rpc_onu_vlan_profile_all_names_get_1_svc(struct svc_req*) {
    static rpcOnuVlanProfileAllNamesResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuVlanProfileAllNamesResult);
    fill(r.result, ONUVLANPROFILE_OK, "OK");
    const auto& profiles = daemon().profiles;
    // The length counts every profile, while calloc gets one extra zeroed entry, so an empty table
    // still requests one entry rather than zero.
    r.names.profileNamesArray_len = static_cast<u_int>(profiles.size());
    r.names.profileNamesArray_val = static_cast<rpcProfileNames*>(calloc(profiles.size() + 1, sizeof(rpcProfileNames)));
    size_t i = 0;
    for (const OnuVlanProfile& p : profiles) r.names.profileNamesArray_val[i++] = nodesim::ownedText(p.name);
    return &r;
}

// The answer is the code: 16 while a service profile names the profile.
rpcOnuVlanProfileResult* rpc_onu_vlan_profile_get_attached_flag_1_svc(char* name, struct svc_req*) {
    const OnuVlanProfile* p = profileNamed(name);
    if (p == nullptr) return answer(ONUVLANPROFILE_NO_SUCH_PROFILE, kNoSuchProfile);
    // A held profile answers ATTACHED or OK; the code itself is the reply, with no separate flag
    // field.
    return p->attached ? answer(ONUVLANPROFILE_ATTACHED, "Profile is attached") : answer(ONUVLANPROFILE_OK, "OK");
}

rpcOnuVlanProfileResult* rpc_onu_vlan_profile_ds_mode_set_1_svc(char* name, int mode, bool_t, struct svc_req*) {
    OnuVlanProfile* p = profileNamed(name);
    // The name is checked before the mode, so mode 2 for an unknown profile reports no such
    // profile; only modes 0 and 1 are stored.
    if (p == nullptr) return answer(ONUVLANPROFILE_NO_SUCH_PROFILE, kNoSuchProfile);
    if (mode != 0 && mode != 1) return answer(ONUVLANPROFILE_ERROR, "Invalid downstream mode");
    p->dsMode = mode;
    return answer(ONUVLANPROFILE_OK, "OK");
}

rpcOnuVlanProfileDsModeResult* rpc_onu_vlan_profile_ds_mode_get_1_svc(char* name, struct svc_req*) {
    static rpcOnuVlanProfileDsModeResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuVlanProfileDsModeResult);
    const OnuVlanProfile* p = profileNamed(name);
    if (p == nullptr) {
        fill(r.result, ONUVLANPROFILE_NO_SUCH_PROFILE, kNoSuchProfile);
        return &r;
    }
    fill(r.result, ONUVLANPROFILE_OK, "OK");
    r.dsMode = p->dsMode;
    return &r;
}

rpcOnuVlanProfileResult* rpc_onu_vlan_profile_tpid_set_1_svc(char* name, rpcInOutTpid which, u_int tpid, bool_t,
                                                             struct svc_req*) {
    OnuVlanProfile* p = profileNamed(name);
    if (p == nullptr) return answer(ONUVLANPROFILE_NO_SUCH_PROFILE, kNoSuchProfile);
    // which picks the input or output TPID; the TPID is stored as given, and any other kind
    // changes nothing and answers ERROR.
    if (which == ONUVLANPROFILE_TPID_INPUT) p->inputTpid = tpid;
    else if (which == ONUVLANPROFILE_TPID_OUTPUT) p->outputTpid = tpid;
    else return answer(ONUVLANPROFILE_ERROR, "Invalid TPID kind");
    return answer(ONUVLANPROFILE_OK, "OK");
}

rpcOnuVlanProfileIOTpidResult* rpc_onu_vlan_profile_tpid_get_1_svc(char* name, struct svc_req*) {
    static rpcOnuVlanProfileIOTpidResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuVlanProfileIOTpidResult);
    const OnuVlanProfile* p = profileNamed(name);
    if (p == nullptr) {
        fill(r.result, ONUVLANPROFILE_NO_SUCH_PROFILE, kNoSuchProfile);
        return &r;
    }
    fill(r.result, ONUVLANPROFILE_OK, "OK");
    r.inputTpid = p->inputTpid;
    r.outputTpid = p->outputTpid;
    return &r;
}

// A new rule holds no tags to match or add and removes none.
rpcOnuVlanProfileResult* rpc_onu_vlan_profile_rule_create_1_svc(char* name, int ruleId, bool_t, struct svc_req*) {
    // The length is checked before the lookup, so a 65-character name answers profile name too
    // long, not no such profile.
    if (text(name).size() > 64) return answer(ONUVLANPROFILE_ERROR, "profile name too long");
    if (profileNamed(name) == nullptr) return answer(ONUVLANPROFILE_NO_SUCH_PROFILE, kNoSuchProfile);
    // Rule numbers start at 0; -1 is refused.
    if (ruleId < 0) return answer(ONUVLANPROFILE_ERROR, "Invalid rule number");
    OnuVlanProfileRule r;
    r.profile = text(name);
    r.ruleId = ruleId;
    // Tag control 15 marks each of the four tags; it is one of the two values validTag accepts, so
    // a later set can rely on it.
    for (rpcOnuVlanTag* t : {&r.rule.filterOuter, &r.rule.filterInner, &r.rule.treatmentOuter, &r.rule.treatmentInner})
        t->tagControl = 15;
    // create fails for a number the profile already has, answering Rule already exists.
    if (!daemon().rules.create(r)) return answer(ONUVLANPROFILE_ERROR, "Rule already exists");
    return answer(ONUVLANPROFILE_OK, "OK");
}

rpcOnuVlanProfileResult* rpc_onu_vlan_profile_rule_delete_1_svc(char* name, int ruleId, bool_t, struct svc_req*) {
    if (profileNamed(name) == nullptr) return answer(ONUVLANPROFILE_NO_SUCH_PROFILE, kNoSuchProfile);
    // Any code from remove other than OK, such as for an unknown number, answers No such rule.
    if (daemon().rules.remove({text(name), ruleId}) != ONUVLANPROFILE_OK) return answer(ONUVLANPROFILE_ERROR, kNoSuchRule);
    return answer(ONUVLANPROFILE_OK, "OK");
}

rpcOnuVlanProfileResult* rpc_onu_vlan_profile_rule_delete_all_1_svc(char* name, bool_t, struct svc_req*) {
    if (profileNamed(name) == nullptr) return answer(ONUVLANPROFILE_NO_SUCH_PROFILE, kNoSuchProfile);
    // Numbers are gathered first and removed after the walk, so the table is not changed while the
    // range-for still iterates it.
    std::vector<int> ids;
    for (const OnuVlanProfileRule& r : daemon().rules)
        if (r.profile == text(name)) ids.push_back(r.ruleId);
    // Removing by full key touches only this profile's rules; a profile with none still answers
    // OK.
    for (int id : ids) daemon().rules.remove({text(name), id});
    return answer(ONUVLANPROFILE_OK, "OK");
}

rpcOnuVlanProfileRuleResult* rpc_onu_vlan_profile_rule_get_1_svc(char* name, int ruleId, bool_t, struct svc_req*) {
    if (profileNamed(name) == nullptr) return ruleAnswer(ONUVLANPROFILE_NO_SUCH_PROFILE, kNoSuchProfile);
    const OnuVlanProfileRule* r = ruleOf(name, ruleId);
    // An unknown number under a held profile answers ERROR with No such rule.
    if (r == nullptr) return ruleAnswer(ONUVLANPROFILE_ERROR, kNoSuchRule);
    return ruleAnswer(ONUVLANPROFILE_OK, "OK", r);
}

// The profile's rule with the lowest number above `ruleId`; 5 when there is none.
rpcOnuVlanProfileRuleResult* rpc_onu_vlan_profile_rule_get_next_1_svc(char* name, int ruleId, struct svc_req*) {
    if (profileNamed(name) == nullptr) return ruleAnswer(ONUVLANPROFILE_NO_SUCH_PROFILE, kNoSuchProfile);
    const std::string profile = text(name);
    // The first rule in the table's walk with this profile and a higher number is taken: with
    // rules 1, 5 and 9, ruleId 5 gives 9, ruleId 9 gives NO_MORE_RULES, and ruleId -1 gives the
    // first, which is the lowest as long as the table walks each profile's rules in rising number.
    for (const OnuVlanProfileRule& r : daemon().rules)
        if (r.profile == profile && r.ruleId > ruleId) return ruleAnswer(ONUVLANPROFILE_OK, "OK", &r);
    return ruleAnswer(ONUVLANPROFILE_NO_MORE_RULES, "No more rules");
}

// The whole rule replaces the stored one; its own key fields are not taken.
rpcOnuVlanProfileResult* rpc_onu_vlan_profile_rule_set_1_svc(char* name, int ruleId, rpcOnuVlanProfileRule rule,
                                                             bool_t, struct svc_req*) {
    if (profileNamed(name) == nullptr) return answer(ONUVLANPROFILE_NO_SUCH_PROFILE, kNoSuchProfile);
    OnuVlanProfileRule* r = ruleOf(name, ruleId);
    if (r == nullptr) return answer(ONUVLANPROFILE_ERROR, kNoSuchRule);
    // The rule is checked before anything is written, so a refused rule leaves the stored one as
    // it was.
    if (!validRule(rule)) return answer(ONUVLANPROFILE_ERROR, "Invalid rule value");
    r->rule = rule;
    // The key fields of the stored copy are cleared; stored() refills them from the key on every
    // read, so the caller's ruleId and profileName never take effect.
    r->rule.ruleId = 0;
    std::fill(std::begin(r->rule.profileName), std::end(r->rule.profileName), '\0');
    return answer(ONUVLANPROFILE_OK, "OK");
}
