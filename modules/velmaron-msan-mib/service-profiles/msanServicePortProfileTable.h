// VELMARON-MSAN-MIB msanServicePortProfileTable: the service profiles applied to the node's
// interfaces, one entry per application,
//
//   msanServicePortProfileTable[/msanServicePortProfileEntry[=<interface>[,<profile>]][/<leaf>]][?fields=...]
//
// The interface travels percent-encoded (gpon0%2F1). GET walks the Ethernet (second kind) and
// ONU interfaces and, for each, the profiles applied to it; with an interface it lists that
// interface's profiles whatever its type, with a profile too it reads that one application.
// POST applies and DELETE removes: the key from the body (an object or an array of objects,
// every one read before the first is applied, then applied in order up to the first failure)
// or, without a body, from the URL. PATCH is 12.
#pragma once

#include <string>

#include <rpc/rpc.h>

#include "portProfileWalk.h"
#include "servprofile.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanServicePortProfileTable {
public:
    static constexpr const char* sHxModuleName = "msanServicePortProfileTable";
    static hxResult_t msanServicePortProfileTable_(uriParameters p, request_rec* r) {
        return msanServicePortProfileEntry::listLevel(p, r);
    }

    class msanServicePortProfileEntry : public portProfiles::Attachments<msanServicePortProfileEntry> {
    public:
        static constexpr const char* sHxModuleName = "Service Port profile";
        static constexpr const char* kEntryName = "msanServicePortProfileEntry";
        // A DELETE takes the key's parts the URL lacks from the body.
        static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::Read;
        static constexpr const char* kKeyName = "msanServiceProfileName";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanServicePortProfileTable"};
        static constexpr const char* kDebugSetName = "msanServicePortProfileDebugSet";
        static constexpr const hxNode::Expression& kExpression = hxNode::kProfileKeyD;
        static constexpr int kInterfaceMissingCode = 136;

        static hxResult_t http_POST(uriParameters p, request_rec* r);
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);
        // One application or removal: the key from `body` when `fromBody`, else the URL's. A body
        // interface or profile other than the URL's key is 43.
        static hxResult_t http_POST_single(uriParameters p, bool fromBody, rapidjson::Value& body);
        static hxResult_t http_POST_multiple(uriParameters p, rapidjson::Value& array);
        static hxResult_t http_DELETE_single(uriParameters p, bool fromBody, rapidjson::Value& body);
        static hxResult_t http_DELETE_multiple(uriParameters p, rapidjson::Value& array);

        static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);

        static CLIENT* rpcServProfileRoutine() { return programClient<SERVPROFILE_PROG>(); }
        static constexpr unsigned long kProgram = SERVPROFILE_PROG;
        static constexpr auto kClient = &rpcServProfileRoutine;
        static constexpr auto kNextApplied = &rpc_get_next_interface_serv_profile_1;
        static constexpr auto kApply = &rpc_set_serv_profile_apply_1;
        static constexpr auto kUnapply = &rpc_set_serv_profile_unapply_1;
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
