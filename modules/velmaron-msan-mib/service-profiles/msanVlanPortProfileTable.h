// VELMARON-MSAN-MIB msanVlanPortProfileTable: the VLAN profiles applied to the node's
// interfaces, one entry per application,
//
//   msanVlanPortProfileTable[/msanVlanPortProfileEntry[=<interface>[,<profile>]][/<leaf>]][?fields=...]
//
// The interface travels percent-encoded (gpon0%2F1); the profile name is letters, digits, "_",
// " " and "-", taken as written. GET reads as the service port table does. POST applies and
// DELETE removes the URL's key alone (a body is not read); POST of an application that exists
// is 42 with no call. PATCH is 12.
#pragma once

#include <string>

#include <rpc/rpc.h>

#include "portProfileWalk.h"
#include "vlanprofile.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanVlanPortProfileTable {
public:
    static constexpr const char* sHxModuleName = "msanVlanPortProfileTable";
    static hxResult_t msanVlanPortProfileTable_(uriParameters p, request_rec* r) {
        return msanVlanPortProfileEntry::listLevel(p, r);
    }

    class msanVlanPortProfileEntry : public portProfiles::Attachments<msanVlanPortProfileEntry> {
    public:
        static constexpr const char* sHxModuleName = "VLAN Port profile";
        static constexpr const char* kEntryName = "msanVlanPortProfileEntry";
        // A DELETE needs both parts of the key (131, 41) and reads no body.
        static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::NotRead;
        static constexpr const char* kKeyName = "msanVlanProfileName";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanVlanPortProfileTable"};
        static constexpr const char* kDebugSetName = "msanVlanPortProfileDebugSet";
        static constexpr const hxNode::Expression& kExpression = hxNode::kProfileKeyE;
        static constexpr int kInterfaceMissingCode = 131;

        // 131 without an interface, 41 without a profile; an application that exists is 42 with
        // no call, one that is not found is made; another failure of the look-up is answered.
        static hxResult_t http_POST(uriParameters p, request_rec* r);
        // 131 without an interface, 41 without a profile; a body may only repeat the key (1040
        // another interface, 43 another profile); else the removal.
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);

        static CLIENT* rpcVlanProfileRoutine() { return programClient<VLANPROFILE_PROG>(); }
        static constexpr unsigned long kProgram = VLANPROFILE_PROG;
        static constexpr auto kClient = &rpcVlanProfileRoutine;
        static constexpr auto kNextApplied = &rpc_get_next_interface_vlan_profile_1;
        static constexpr auto kApply = &rpc_set_vlan_profile_apply_intf_1;
        static constexpr auto kUnapply = &rpc_set_vlan_profile_unapply_intf_1;
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
