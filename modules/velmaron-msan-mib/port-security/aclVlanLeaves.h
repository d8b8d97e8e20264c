// What the IP and MAC ACL rule tables of VELMARON-MSAN-MIB share on the rule frame
// (../../velmaron-msan-basicconf-mib/aclRuleFrame.h): the module's wrappers and codes, and the
// VLAN leaves of a rule, its S VLAN removal and VLAN assignment actions and its VLAN ID and
// range conditions. P is the table's parameter set (its names and further leaves). GET and
// PATCH are served: PATCH adds actions and conditions to rules that exist.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "../../velmaron-msan-basicconf-mib/aclRuleFrame.h"
#include "../../velmaron-msan-basicconf-mib/aclRuleRecords.h"
#include "bridge.h"
#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// The two members of an action or condition that the body may give together, with their labels
// (empty: the member names itself).
struct msanAclPair {
    const char* first;
    const char* firstLabel;
    const char* second;
    const char* secondLabel;
};

// A VLAN assignment (action 7 or 8): its VLAN ID and PCP. With `merge`, a member the body
// leaves out is the stored action's (0 without one); else the item records which were given.
int readAssign(aclRule::Reader& in, aclRule::Data& data, const msanAclPair& pair, unsigned code, bool merge);
// A VLAN range (condition 35 or 36): with `merge` a bound the body leaves out is the stored
// one's (0 without one), else a bound alone is 189 naming the group.
int readRange(aclRule::Reader& in, aclRule::Data& data, const msanAclPair& pair, unsigned field, bool merge,
              const char* group);
// The S VLAN removal: 1 adds it; with `removable`, 2 removes the stored one and anything else
// is 192, else other values are passed over.
int readRemoval(aclRule::Reader& in, aclRule::Data& data, const char* name, bool removable);

template <class P>
struct msanAclRules {
    static constexpr const char* kModuleMember = "VELMARON-MSAN-MIB:";
    static constexpr const char* kModuleName = "VELMARON-MSAN-MIB";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr int kListKeyCode = 163;
    static constexpr int kRuleKeyCode = 163;
    static constexpr int kMissingKeyCode = 41;
    static constexpr long kRuleMax = aclRule::kAnyUnsigned;
    static constexpr bool kListWithin32Bits = true;
    static constexpr bool kNamesSteps = false;
    static constexpr bool kRestoresCondition = true;

    static void renderHead(const aclRule::Data&, aclRule::Render&) {}

    // The VLAN leaves, then the table's other leaves (kOtherLeaves, those of renderOther).
    static const std::vector<std::string>& shownLeaves() {
        static const std::vector<std::string> names = [] {
            std::vector<std::string> out{P::kRemoveSVlan,   P::kAssignS.first, P::kAssignS.second,
                                         P::kAssignC.first, P::kAssignC.second, P::kSVlan,
                                         P::kCVlan,         P::kSRange.first,  P::kSRange.second,
                                         P::kCRange.first,  P::kCRange.second};
            for (const char* name : P::kOtherLeaves) out.push_back(name);
            return out;
        }();
        return names;
    }

    static bool renderAction(const rpcAclAction& act, aclRule::Render& out, hxResult_t&) {
        const unsigned code = static_cast<unsigned>(act.action);
        if (code == BRIDGE_ACL_ACTION_REMOVE_SVLAN) {
            out.number(P::kRemoveSVlan, 1);
        } else if (code == BRIDGE_ACL_ACTION_ASSIGN_SVLAN || code == BRIDGE_ACL_ACTION_ASSIGN_CVLAN) {
            const msanAclPair& names = code == BRIDGE_ACL_ACTION_ASSIGN_SVLAN ? P::kAssignS : P::kAssignC;
            out.number(names.first, act.vlanId);
            if (!(P::kHidesPcp255 && act.priority == 255)) out.number(names.second, act.priority);
        }
        return true;
    }

    // The VLAN conditions; the others go to the table's renderOther.
    static void renderCondition(const rpcAclCondition& c, aclRule::Render& out) {
        const auto& v = c.rpcAclCondition_u;
        switch (static_cast<unsigned>(c.fieldCode)) {
        case BRIDGE_ACL_FIELD_SVLAN_ID:
            out.number(P::kSVlan, v.value);
            break;
        case BRIDGE_ACL_FIELD_CVLAN_ID:
            out.number(P::kCVlan, v.value);
            break;
        case BRIDGE_ACL_FIELD_SVLAN_RANGE:
            out.number(P::kSRange.first, v.vidRange.first);
            out.number(P::kSRange.second, v.vidRange.last);
            break;
        case BRIDGE_ACL_FIELD_CVLAN_RANGE:
            out.number(P::kCRange.first, v.vidRange.first);
            out.number(P::kCRange.second, v.vidRange.last);
            break;
        default:
            P::renderOther(c, out);
        }
    }
    // Codes without a leaf (the ACL module's port comparisons among them) are passed over.
    static void renderOther(const rpcAclCondition&, aclRule::Render&) {}
    static constexpr std::array<const char*, 0> kOtherLeaves{};

    // The S VLAN and C VLAN assignments, the S VLAN removal before or after the first as the
    // table orders its leaves.
    static int readAssignments(aclRule::Reader& in, aclRule::Data& data, bool removalFirst) {
        const bool removable = !P::kMergesWhenRead;
        if (removalFirst && readRemoval(in, data, P::kRemoveSVlan, removable) == 1) return 1;
        if (readAssign(in, data, P::kAssignS, BRIDGE_ACL_ACTION_ASSIGN_SVLAN, P::kMergesWhenRead) != 0) return 1;
        if (!removalFirst && readRemoval(in, data, P::kRemoveSVlan, removable) == 1) return 1;
        return readAssign(in, data, P::kAssignC, BRIDGE_ACL_ACTION_ASSIGN_CVLAN, P::kMergesWhenRead);
    }

    static int readRanges(aclRule::Reader& in, aclRule::Data& data) {
        if (readRange(in, data, P::kSRange, BRIDGE_ACL_FIELD_SVLAN_RANGE, P::kMergesWhenRead,
                      "S VLAN Range (Start, End)") != 0)
            return 1;
        return readRange(in, data, P::kCRange, BRIDGE_ACL_FIELD_CVLAN_RANGE, P::kMergesWhenRead,
                         "C VLAN Range (Start, End)");
    }
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
