// ietf-access-control-list: the "acls" container with its ACL list (the bridge daemon's
// access lists by REST name), the ACL statistics report interval and the attachment points.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "attachment_points.h"
#include "bridge.h"
#include "hxMain.h"
#include "hxNode.h"
#include "hxNodeContainer.h"

namespace ietf_access_control_list {

inline constexpr const char* kModuleMember = "ietf-access-control-list";

class acls : public hxNode::Container<acls> {
public:
    static constexpr const char* sHxModuleName = "acls";
    static constexpr const char* kWrappers[] = {kModuleMember, "acls"};

    // The level below "acls": a child after "/" or "=", or the container itself.
    static hxResult_t acls_(uriParameters p, request_rec* r);
    // Only GET reads the container; every other method does nothing.
    static hxResult_t http_methods(uriParameters p, request_rec* r);
    // The ACL list, then the attachment points; the first failure is the answer.
    static hxResult_t http_GET(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a, request_rec* r);

    // The bridge daemon's ACL statistics notification interval. POST takes the new value from
    // the URL, DELETE sets 100; no body is read.
    class acl_stats_report_interval : public hxNode::Node<acl_stats_report_interval> {
    public:
        static constexpr const char* sHxModuleName = "ACL Statistics Report Interval";
        static constexpr const char* kNodeName = "acl-stats-report-interval";
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kDelete;
        static constexpr const char* kWrappers[] = {kModuleMember, "acls"};
        static constexpr unsigned kDefaultInterval = 100;

        struct st_BllData {
            unsigned interval = 0;
            uint32_t mask = 0;
        };

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

        static hxResult_t http_methods(uriParameters p, request_rec* r);
        // The query is not consulted: the leaf is always shown.
        static hxResult_t http_GET(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a, request_rec* r);
        // POST: the value after "=" or "/" (none sets 0).
        static hxResult_t http_POST_PATCH(bool isPost, uriParameters p, request_rec* r);
        // Slot 1 holds that value, which the write reads itself (340 for any other text).
        static std::string writeLeaf(const uriParameters&) { return std::string(); }
        // A DELETE's URL may repeat one value as a POST gives it ("=5", "/5"); what it names
        // below: any other text after the name, or a segment after that value ("/5/x": "x";
        // "/_x": "_x"; "=x=y": "x=y"), which the dispatch refuses with 12, nothing set.
        static std::string deleteLeaf(const uriParameters& p);
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);
        static hxResult_t _getData(st_BllData& data);
        static hxResult_t _setValues(st_BllData& data);
        static CLIENT* rpcVxbridgeRoutine();
    };

    class acl;
};

// The ACLs by REST name: each the bridge daemon's list of rules, shown as ACEs with their
// matches, forwarding and hit counters. Keyed by REST name (decoded, up to "/" or "?").
class acls::acl : public hxNode::Node<acls::acl> {
public:
    static constexpr const char* sHxModuleName = "ACL";
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kDelete;
    static constexpr const char* kEntryName = "acl";
    // A DELETE needs the ACL's name (184) and reads no body.
    static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::NotRead;
    static constexpr const char* kKeyName = "name";
    static constexpr const char* kWrappers[] = {kModuleMember, "acls"};
    // The daemon answers every ACL at once.
    static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
    static constexpr int kNotFoundCode = 193;
    // POST takes one object; an array is refused (18), no body creates nothing.
    static constexpr hxNode::WriteForm kWriteForm = hxNode::WriteForm::SingleMultiple;
    // REST names of ACLs and ACEs.
    static constexpr size_t kMaxName = 64;

    // ACL type bits, gathered over the conditions of all rules.
    static constexpr int kTypeEth = 1, kTypeIpv4 = 2, kTypeIpv6 = 4;
    // Port kinds.
    static constexpr int kPortRange = 1, kPortCompare = 2;

    // One port match as the JSON tree shows it.
    struct st_Port {
        int kind = 0;
        unsigned lower = 0;
        unsigned upper = 0;
        std::string operatorText;
        unsigned port = 0;
    };

    // One ACE as the JSON tree shows it; a leaf is shown when its presence bit is set.
    struct st_Ace {
        std::string name;
        int ethernetPresent = 0;
        unsigned char dstMac[6] = {}, dstMacMask[6] = {}, srcMac[6] = {}, srcMacMask[6] = {};
        uint16_t ethertype = 0, sVlan = 0, cVlan = 0;
        unsigned sPcp = 0, cPcp = 0;
        int l3Groups = 0;  // bit 0 IPv4, bit 1 IPv6
        unsigned ipv4Dscp = 0;
        uint8_t ipv4Protocol = 0;
        unsigned ipv4Flags = 0;
        uint8_t dstIpv4Set = 0;
        std::string dstIpv4;
        uint8_t srcIpv4Set = 0;
        std::string srcIpv4;
        unsigned ipv6Dscp = 0;
        uint8_t ipv6Protocol = 0;
        uint8_t dstIpv6Set = 0;
        std::string dstIpv6;
        uint8_t srcIpv6Set = 0;
        std::string srcIpv6;
        st_Port srcPort, dstPort;
        int drop = 0;
        uint64_t matchedPackets = 0, matchedOctets = 0;
        uint32_t l2Mask = 0, ipv4Mask = 0, ipv6Mask = 0, portMask = 0;
    };

    // The ACL as the JSON tree shows it.
    struct st_RestAcl {
        std::string name;
        int typeFlags = 0;
        st_Ace currentAce;
        std::vector<st_Ace> aces;
    };

    // Hit counters summed per ACE name.
    struct rpcStats_st {
        uint64_t matchedPackets = 0;
        uint64_t matchedOctets = 0;
    };

    // One rule as the daemon returned it: id, permit flag, REST name, conditions.
    struct st_Rule {
        unsigned id = 0;
        bool permit = false;
        std::string name;
        std::vector<rpcAclCondition> conditions;
    };

    // One condition to send: the field code and value of the mapping, the trailing number 0.
    struct st_RpcRuleSet {
        rpcAclConditionData condition{};
    };

    // One ACE to create: its rule's name, permit flag and conditions in the order read.
    struct st_RpcRule {
        std::string name;
        uint8_t permit = 0;
        std::vector<st_RpcRuleSet> conditions;
    };

    // One port match as read from JSON.
    struct st_RpcAclPort {
        unsigned lower = 0;
        unsigned upper = 0;
        unsigned comparison = 0;  // rpcVxbridgeCmp
        unsigned port = 0;
        int kind = 0;
    };

    // What is read from (or sent to) the daemon.
    struct st_RpcAcl {
        struct rpcAcl_st {
            rpcAclInfo entry{};
            std::vector<st_Rule> rules;
            std::map<std::string, rpcStats_st> statistics;
        };
        std::vector<rpcAclInfo> list;  // the ACL list, copied out of the daemon's reply
        rpcAcl_st selected;
        std::vector<st_RpcRule> rulesToCreate;
    };

    struct st_BllData {
        std::string backendName;
        std::string restName;
        st_RpcAcl rpc;
        st_RestAcl rest;
        uint32_t mask = 0;
    };
    static constexpr auto kKeyField = &st_BllData::restName;

    static hxResult_t http_methods(uriParameters p, request_rec* r);
    // The query is not consulted: every present leaf is shown.
    static hxResult_t http_GET(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a, request_rec* r);
    // A whole ACL is created with its ACEs; nothing is undone when a later step fails.
    static hxResult_t http_POST_PATCH_single(bool isPost, uriParameters p, bool hasBody, rapidjson::Value& body);
    // By the URL's key only (184 without one).
    static hxResult_t http_DELETE(uriParameters p, request_rec* r);
    // The ACL's own members; its rendering shows them all whatever the URL names.
    static bool isEntryLeaf(const std::string& name) { return name == "name" || name == "type" || name == "aces"; }
    // The ACL's entries are read from its body under "aces".
    static constexpr std::array<const char*, 1> kBodyNodeMembers{"aces"};
    // A DELETE body may only repeat the URL's name (1206, as a POST's body).
    static hxResult_t checkDeleteBodyKey(const hxNode::Key& url, request_rec* r);
    // A body's name other than the URL's key (an empty one names none): 1206.
    static hxResult_t refuseOtherName(const std::string& name, const std::string& key);

    // The ACL whose REST name is the key (with duplicates the later one), read and converted.
    static hxResult_t _getData(const std::string& key, st_BllData& data);
    // Every ACL with a REST name, in the daemon's order, read and converted.
    static hxResult_t _getDataAll(std::vector<st_BllData>& all);
    static hxResult_t acl_getAllAcls(st_BllData& data, unsigned& count);
    static hxResult_t _getAclStatistics(st_BllData& data);
    static hxResult_t acl_remappingValues_rpc2rest(st_BllData& data);

    static hxResult_t createJson(std::string name, st_BllData data, bool all, hxNode::Allocator& a,
                                 rapidjson::Value& value);
    static hxResult_t createJson_ace(std::string name, const st_BllData& data, bool all, hxNode::Allocator& a,
                                     rapidjson::Value& value);
    static hxResult_t createJson_aceMatches(std::string name, const st_BllData& data, bool all, hxNode::Allocator& a,
                                            rapidjson::Value& value);
    static hxResult_t createJson_aceMatchesL2(std::string name, const st_BllData& data, bool all, hxNode::Allocator& a,
                                              rapidjson::Value& matches);
    static hxResult_t createJson_aceMatchesL3(std::string name, const st_BllData& data, bool all, hxNode::Allocator& a,
                                              rapidjson::Value& matches);
    static hxResult_t createJson_aceMatchesL4(std::string name, const st_BllData& data, bool all, hxNode::Allocator& a,
                                              rapidjson::Value& matches);
    static hxResult_t createJson_port(std::string name, st_Port port, const st_BllData& data, bool all,
                                      hxNode::Allocator& a, rapidjson::Value& value);
    static hxResult_t createJson_aceActions(std::string name, const st_BllData& data, bool all, hxNode::Allocator& a,
                                            rapidjson::Value& value);
    static hxResult_t createJson_aceStatistics(std::string name, const st_BllData& data, bool all, hxNode::Allocator& a,
                                               rapidjson::Value& value);

    // The body, checked whole before any call.
    static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);
    static hxResult_t parseJson_ace(st_BllData& data, rapidjson::Value& aces);
    static hxResult_t parseJson_aceMatches(st_BllData& data, st_RpcRule& rule, rapidjson::Value& matches);
    static hxResult_t parseJson_aceMatchesL2(st_RpcRule& rule, int typeFlags, rapidjson::Value& matches);
    static hxResult_t parseJson_aceMatchesL2_Eth(st_RpcRule& rule, rapidjson::Value& eth);
    static hxResult_t parseJson_aceMatchesL3(st_RpcRule& rule, int typeFlags, rapidjson::Value& matches);
    static hxResult_t parseJson_aceMatchesL3_Ipv4(st_RpcRule& rule, rapidjson::Value& ipv4);
    static hxResult_t parseJson_aceMatchesL3_Ipv6(st_RpcRule& rule, rapidjson::Value& ipv6);
    static hxResult_t parseJson_aceMatchesL4(st_RpcRule& rule, rapidjson::Value& matches);
    static hxResult_t parseJson_aceMatchesL4_Tcp(st_RpcRule& rule, rapidjson::Value& tcp);
    static hxResult_t parseJson_aceMatchesL4_Udp(st_RpcRule& rule, rapidjson::Value& udp);
    static hxResult_t parseJson_aceMatchesL4_Icmp(st_RpcRule& rule, rapidjson::Value& icmp);
    static hxResult_t parseJson_port(st_RpcAclPort& port, const char* member, const char* display,
                                     rapidjson::Value& group);
    static hxResult_t parseJson_aceActions(st_BllData& data, st_RpcRule& rule, rapidjson::Value& actions);

    static hxResult_t _createNew(st_BllData data, unsigned& unused);
    static hxResult_t acl_createNewAcl(st_BllData data);
    static hxResult_t _setValues(st_BllData& data);
    static hxResult_t _createNewRule(const std::string& restName, const std::string& ruleName, bool permit,
                                     unsigned& ruleNumber);
    static hxResult_t set_condition(const std::string& backendName, unsigned ruleNumber, st_RpcRuleSet condition);
    static hxResult_t _delete(const std::string& restName);

    static CLIENT* rpcVxbridgeRoutine();

private:
    // One entry of the ACL list into the record: names, rules and counters.
    static hxResult_t loadAcl(const rpcAclInfo& entry, st_BllData& data);
};

}  // namespace ietf_access_control_list
