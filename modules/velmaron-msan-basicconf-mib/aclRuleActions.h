// What the IP and MAC rule tables of VELMARON-MSAN-BASICCONF-MIB share on the rule frame: the
// module's wrappers and codes, and the leaves of a rule's accept flag and its actions (logging,
// redirection, mirroring). P is the table's parameter set (its names and condition leaves).
// GET, POST and DELETE are served; PATCH is not.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "aclRuleFrame.h"
#include "aclRuleRecords.h"
#include "agentNetworkConfigGroup.h"
#include "bridge.h"
#include "hxBll.h"
#include "hxNodeMib.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

using aclRuleItem = aclRule::Item;
using aclRuleData = aclRule::Data;
using aclRuleReader = aclRule::Reader;

template <class P>
struct aclRuleActions {
    static constexpr const char* kModuleMember = VELMARON_MSAN_BASICCONF_MIB2::kModuleMember;
    static constexpr const char* kModuleName = VELMARON_MSAN_BASICCONF_MIB2::kModuleName;
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kDelete;
    static constexpr int kListKeyCode = 184;
    static constexpr int kRuleKeyCode = 188;
    static constexpr int kMissingKeyCode = 184;
    static constexpr long kRuleMax = std::numeric_limits<uint32_t>::max();
    static constexpr bool kListWithin32Bits = false;
    static constexpr bool kNamesSteps = true;
    static constexpr bool kRestoresCondition = false;

    // The accept flag and the actions, then the table's condition leaves.
    static const std::vector<std::string>& shownLeaves() {
        static const std::vector<std::string> names = [] {
            std::vector<std::string> out{P::kAction, P::kLogging, P::kRedirect, P::kMirror};
            for (const char* name : P::kConditionLeaves) out.push_back(name);
            return out;
        }();
        return names;
    }

    static void renderHead(const aclRuleData& data, aclRule::Render& out) {
        out.number(P::kAction, data.accept ? 1 : 2);
    }

    // Logging is shown as 1; redirection and mirroring name their interface, whose conversion
    // failing answers.
    static bool renderAction(const rpcAclAction& act, aclRule::Render& out, hxResult_t& res) {
        const unsigned code = static_cast<unsigned>(act.action);
        const char* name = code == BRIDGE_ACL_ACTION_REDIRECT ? P::kRedirect
                           : code == BRIDGE_ACL_ACTION_MIRROR ? P::kMirror
                                                              : nullptr;
        if (code == BRIDGE_ACL_ACTION_LOG) out.number(P::kLogging, 1);
        if (name == nullptr || !out.wanted(name)) return true;
        std::string interface;
        res = hxBll::interfaces::interface_idToString(act.intfId, interface);
        if (res.code != 0) return false;
        out.text(name, interface);
        return true;
    }

    // After the key: the accept flag, the actions, then the table's conditions.
    static int readMembers(aclRuleReader& in, aclRuleData& data) {
        long accept = 0;
        int answer = in.number(P::kAction, accept);
        if (answer == 1) return 1;
        if (answer == 0) data.accept = accept == 1;
        // Redirection and mirroring name an interface; its conversion's result is the parse's.
        const struct {
            const char* name;
            rpcAclActionCode code;
        } actions[] = {{P::kRedirect, BRIDGE_ACL_ACTION_REDIRECT}, {P::kMirror, BRIDGE_ACL_ACTION_MIRROR}};
        for (const auto& action : actions) {
            std::string interface;
            answer = in.text(action.name, interface);
            if (answer == 1) return 1;
            if (answer == 2) continue;
            aclRuleItem item = aclRule::actionItem(action.code);
            in.res = hxBll::interfaces::interface_stringToId(interface, item.act.action.intfId);
            if (in.res.code != 0) return 1;
            data.items.push_back(item);
        }
        return P::readConditions(in, data.items);
    }
};

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
