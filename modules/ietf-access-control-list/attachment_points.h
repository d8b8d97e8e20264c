// ietf-access-control-list: the "attachment-points" container. Per interface, the ACLs the
// bridge daemon has attached in each direction (by REST name) with the counters of each ACE;
// POST attaches ACLs, DELETE removes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bridge.h"
#include "hxMain.h"
#include "hxNode.h"

namespace ietf_access_control_list {

class attachment_points {
public:
    static constexpr const char* sHxModuleName = "Attachment points";
    static constexpr const char* kNodeName = "attachment-points";

    // The level below "attachment-points": "interface", its key (an interface text with its
    // "/" sent as one escape) and a name after a further "/".
    static hxResult_t attachmentPoints_(uriParameters p, request_rec* r);

    class interface : public hxNode::Node<interface> {
    public:
        static constexpr const char* sHxModuleName = "Interface";
        static constexpr const char* kEntryName = "interface";
        // A DELETE takes the ACLs a body names, with or without the interface.
        static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::Read;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kDelete;
        static constexpr const char* kWrappers[] = {"ietf-access-control-list", "acls"};
        // POST takes one object or an array, element by element, every element checked first.
        static constexpr hxNode::WriteForm kWriteForm = hxNode::WriteForm::SingleMultiple;
        static constexpr hxNode::ArrayBody kArrayBody = hxNode::ArrayBody::Multiple;

        struct st_AceStats {
            std::string name;
            uint64_t matchedPackets = 0;
            uint64_t matchedOctets = 0;
        };
        struct st_AclSet {
            std::string name;
            std::vector<st_AceStats> aceStatistics;
        };
        struct st_BllData {
            std::string interfaceName;
            unsigned ifIndex = 0;
            st_AclSet aclSet;
            st_AceStats aceStats;
            std::vector<st_AclSet> ingress;
            std::vector<st_AclSet> egress;
        };

        static hxResult_t http_methods(uriParameters p, request_rec* r);
        // The name after the interface's key is an ACL's name, which a POST without a body
        // reads itself (1203); slot 1 is the interface.
        static std::string writeLeaf(const uriParameters&) { return std::string(); }
        // The interface's one leaf; "ingress" and "egress" hold objects.
        static const std::vector<std::string>& shownLeaves() {
            static const std::vector<std::string> names = {"interface-id"};
            return names;
        }
        // Adds "attachment-points" to the value: the key's interface, or every interface of
        // types 0, 6 and 7. The query is not consulted.
        static hxResult_t http_GET(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a, request_rec* r);
        static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value,
                                                 hxNode::Allocator& a);
        static hxResult_t http_POST_PATCH_single(bool isPost, uriParameters p, bool hasBody, rapidjson::Value& body);
        // An array element read whole (its shape, its names, its interface against the URL's)
        // before the first element attaches.
        static hxResult_t checkArrayElement(bool isPost, const uriParameters& p, rapidjson::Value& element);
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);
        static hxResult_t http_DELETE_single(uriParameters p, bool hasBody, rapidjson::Value& body);

        static hxResult_t createJson(std::string name, st_BllData data, bool all, hxNode::Allocator& a,
                                     rapidjson::Value& value);
        static hxResult_t createJson_aclSets(std::string name, st_BllData data, bool all, hxNode::Allocator& a,
                                             rapidjson::Value& value);
        static hxResult_t createJson_aclStatistics(std::string name, st_BllData data, bool all,
                                                   hxNode::Allocator& a, rapidjson::Value& value);
        static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);
        static hxResult_t parseJson_aclSet(st_BllData& data, std::vector<st_AclSet>& sets, rapidjson::Value& side);

        static hxResult_t _getData(unsigned ifIndex, st_BllData& data);
        static hxResult_t _getAclsOnInterface(unsigned ifIndex, st_BllData& data);
        static hxResult_t _getAclsOnInterfaceDir(unsigned ifIndex, bool ingress, std::vector<st_AclSet>& sets);
        static hxResult_t _getAclStatsOnInterfaceDir(unsigned ifIndex, std::string restAclName, bool ingress,
                                                     std::vector<st_AceStats>& stats);
        static hxResult_t _setValues(st_BllData& data);
        static hxResult_t _deleteValues(st_BllData& data);
        static hxResult_t _delete(std::string interfaceName);
        static hxResult_t _delete(std::string interfaceName, std::string restAclName, std::string direction);
        static hxResult_t acl_assignAclToInterface(unsigned ifIndex, bool ingress, const std::vector<st_AclSet>& sets);
        static hxResult_t acl_deassignAclToInterface(unsigned ifIndex, bool ingress,
                                                     const std::vector<st_AclSet>& sets);
        static CLIENT* rpcVxbridgeRoutine();

    private:
        // One body as its write reads it, nothing asked of a daemon.
        static hxResult_t readAttachment(const uriParameters& p, rapidjson::Value& body, st_BllData& data);
        // The body's interface against the URL key: 1042 when they differ, 1041 when neither.
        static hxResult_t reconcileInterface(const std::string& key, st_BllData& data);
        // 27 for an ACL name longer than the field of the daemon's listing of an interface's ACLs.
        static hxResult_t checkAttachableNames(const st_BllData& data);
        static hxResult_t deassign(unsigned ifIndex, bool ingress, const std::string& restAclName);
    };
};

}  // namespace ietf_access_control_list
