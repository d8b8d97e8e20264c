// VELMARON-MSAN-MIB msanOnuVlanProfileRuleTable: the VLAN tagging rules of the ONU VLAN
// profiles, numbered within their profile,
//
//   msanOnuVlanProfileRuleTable[/msanOnuVlanProfileRuleEntry[=<profile>[,<rule>]][/<leaf>]][?fields=...]
//
// A rule matches frames by their outer (S) and inner (C) tag and their Ethertype, removes tags
// and adds an outer and an inner tag; its members are the codes of the ONU's extended VLAN
// tagging operation, shown in the MIB's own numbering. GET with a rule reads that rule;
// otherwise it walks the profiles and, within each, its rules (a profile the URL names and the
// daemon does not hold: 40). POST and PATCH take one rule or an array of rules (also under
// "msanOnuVlanProfileRuleEntry"), every one read before the first is applied, then each applied
// in order up to the first failure (the daemon's); DELETE
// removes one rule or every rule of a profile. No debug verbs.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <string>

#include <rpc/rpc.h>

#include "hxNodeMibProfile.h"
#include "onuvlanprofile.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanOnuVlanProfileRuleTable {
public:
    static constexpr const char* sHxModuleName = "msanOnuVlanProfileRuleTable";
    static hxResult_t msanOnuVlanProfileRuleTable_(uriParameters p, request_rec* r) {
        return msanOnuVlanProfileRuleEntry::listLevel(p, r);
    }

    class msanOnuVlanProfileRuleEntry : public hxNode::MibProfile<msanOnuVlanProfileRuleEntry> {
    public:
        static constexpr const char* sHxModuleName = "ONU VLAN profile rule";
        static constexpr const char* kEntryName = "msanOnuVlanProfileRuleEntry";
        // The entries may come under the entry's name as an object or an array, on every write, DELETE included.
        static constexpr unsigned kBodyForms = hxNode::kEntryObjectBody | hxNode::kEntryListBody;
        static constexpr const char* kKeyName = "msanOnuVlanProfileName";
        static constexpr const char* kRuleIdName = "msanOnuVlanProfileRuleId";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanOnuVlanProfileRuleTable"};
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Composite;
        static constexpr const hxNode::Expression& kExpression = hxNode::kProfileKeyB;
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Nested;
        // A rule number in the URL beyond a signed 32-bit id names no rule (17).
        static constexpr unsigned kNumberKeyMax = INT_MAX;
        // A body profile or rule id other than the URL's is 43 naming it, an empty one too.
        static constexpr bool kKeyMismatchNamed = true;
        static constexpr bool kEmptyBodyKeyIsNone = false;

        struct st_BllData {
            std::string name;  // the profile
            int ruleId = 0;    // the rule every daemon call names
            rpcOnuVlanProfileRule rule{};
            uint32_t mask = 0;  // the members a body gave (bit i: member i of the table)
        };

        // The profile name, then the rule number (its value taken by _getData).
        static const std::array<hxNode::KeyPart<st_BllData>, 2>& keyParts();
        // The template's leaves are the key's two, mask bits 0x1 and 0x2 as parseJson sets
        // them: the class renders and reads its members itself.
        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

        // The walk, then 40 for a profile the URL names that the daemon's name list lacks.
        static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value,
                                                 hxNode::Allocator& a);

        // The body: none, one rule, an array of rules, or {"msanOnuVlanProfileRuleEntry": ...}.
        static hxResult_t http_POST_PATCH(bool isPost, uriParameters p, request_rec* r);
        // One rule from the URL's key and the body's members. A body profile or rule id other
        // than the URL's is 43; one the URL lacks is the body's (the rule id 0 when neither
        // gives it). POST creates and sets the whole rule; PATCH sets the stored rule under the
        // body's members. Without a body (41 without a profile): POST sets the default rule,
        // PATCH reads the rule and changes nothing.
        static hxResult_t http_POST_PATCH_single(bool isPost, uriParameters p, bool hasBody, rapidjson::Value& body);
        // An element of an array body (each checked before the first is applied): an entry
        // object (21 naming the entry) read as its rule's write reads it.
        static hxResult_t checkArrayElement(bool isPost, const uriParameters& p, rapidjson::Value& element);
        // One rule, or every rule of the URL's profile; without a key every rule of the body's
        // {"msanOnuVlanProfileName": ...} (20 without it, 21 when it also names a rule).
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);

        // The leaves its createJson shows.
        static const std::vector<std::string>& shownLeaves();
        static hxResult_t createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                     rapidjson::Value& out);
        static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);

        static hxResult_t _setDefault(st_BllData& data);
        static hxResult_t _getData(const std::string& name, st_BllData& data);
        static hxResult_t _getData(const hxNode::Key& key, st_BllData& data);
        static hxResult_t _getNext(const std::string& name, int ruleId, int& nextRuleId);
        static hxResult_t _getNextProfile(const std::string& name, std::string& next);
        static hxResult_t _getNextOuter(const hxNode::Key& previous, hxNode::Key& next);
        static hxResult_t _getNextInner(const hxNode::Key& previous, hxNode::Key& next);
        static hxResult_t _createNew(st_BllData& data);
        static hxResult_t _setValues(st_BllData& data);
        static hxResult_t _delete(const std::string& name, int ruleId);

        static CLIENT* rpcOnuVlanProfileRoutine() { return programClient<ONUVLANPROFILE_PROG>(); }

    private:
        // The URL's rule with the body's members over it, its key held against the URL's.
        static hxResult_t bodyRule(const uriParameters& p, rapidjson::Value& body, st_BllData& data);
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
