// The management users of VELMARON-MSAN-BASICCONF-MIB, kept by the user accounting daemon.
//
// The user table lists the users in the daemon's order, without the node's own management
// account and never with a password. POST, PATCH and DELETE take no body (the URL's user), one
// entry object, or an array of them: every element is read before the first is applied, then
// they are handled in order up to the first failure (the daemon's). A user whose
// password or access mode changes, or who is deleted, leaves the login cache at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rpc/rpc.h>

#include "hxBll.h"
#include "hxNodeMib.h"
#include "moduleWrappers.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

class agentUserConfigTable {
public:
    static constexpr const char* sHxModuleName = "agentUserConfigTable";
    static hxResult_t agentUserConfigTable_(uriParameters p, request_rec* r);

    class agentUserConfigEntry : public hxNode::Mib<agentUserConfigEntry> {
    public:
        static constexpr const char* sHxModuleName = "Agent User Config";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kPatch | hxNode::kDelete;
        static constexpr const char* kEntryName = "agentUserConfigEntry";
        static constexpr const char* kKeyName = "agentUserName";
        static constexpr const char* kWrappers[] = {kModuleMember, kModuleName, "agentUserConfigTable"};
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        // A name no user has (the hidden account's included) is an empty list.
        static constexpr hxNode::KeyedGet kKeyedGet = hxNode::KeyedGet::FilterList;
        static constexpr hxNode::WriteForm kWriteForm = hxNode::WriteForm::SingleMultiple;
        static constexpr hxNode::ArrayBody kArrayBody = hxNode::ArrayBody::Multiple;

        struct st_BllData {
            std::string name;        // whole: every daemon call uses it
            char password[hxBll::userAccounting::kPasswordMax + 1] = {};  // only ever from a body
            long accessMode = 1;     // 2 read-write, 1 read-only
            char authList[16] = {};
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        static hxResult_t _getData(const std::string& name, st_BllData& data);
        static hxResult_t _getDataAll(std::vector<st_BllData>& users);
        static hxResult_t _createNew(st_BllData& data);
        static hxResult_t _delete(const std::string& name);

        // Without a body the URL's user is created (POST) or read (PATCH) with nothing to set:
        // the same as an empty object.
        static hxResult_t http_POST_PATCH_single(bool post, uriParameters p, bool given, rapidjson::Value& body);
        // DELETE names the user by the URL's key, or by each body object's agentUserName (which
        // must be the URL's key when there is one).
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);
        static hxResult_t http_DELETE_single(const uriParameters& p, rapidjson::Value& body);
        static hxResult_t http_DELETE_multiple(const uriParameters& p, rapidjson::Value& array);

        static hxResult_t userConfig_getUserIdByName(const std::string& name, unsigned& id);
        static hxResult_t userConfig_createNewUserName(const st_BllData& data);
        static hxResult_t userConfig_setPassword(const st_BllData& data);
        static hxResult_t userConfig_setAccessMode(const st_BllData& data);
        static hxResult_t userConfig_setAuthenticationListName(const st_BllData& data);
        // The core's handle of the user accounting daemon, shared with the user record reads.
        static CLIENT* rpcUARoutine() { return hxBll::userAccounting::rpcUARoutine(); }

    private:
        // The users in the daemon's order, each record's password cleared as soon as it is
        // copied; `visit` answers whether the walk goes on.
        static hxResult_t walkUsers(const std::function<bool(const st_BllData&)>& visit);
        // A name longer than the daemon's record holds names no user.
        static hxResult_t checkName(const std::string& name);
        // A DELETE body object read: its user, the URL's where there is one (which a body may only
        // repeat, 43); without a key the body must name one (41).
        static hxResult_t readDeleteBody(const uriParameters& p, rapidjson::Value& body, st_BllData& data);
    };
};

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
