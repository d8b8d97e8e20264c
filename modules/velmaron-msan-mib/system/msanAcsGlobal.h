// The auto-configuration server settings of VELMARON-MSAN-MIB: a container doing its GET in
// http_GET (a leaf in the URL over a query, the daemons read again for every query token) and
// reading the daemons on a PATCH only when it has a body.
#pragma once

#include <array>
#include <vector>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// The ACS client's server URL and state, with the name servers and domain it uses.
class msanAcsGlobal : public hxNode::Mib<msanAcsGlobal> {
public:
    static constexpr const char* sHxModuleName = "ACS Global";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanAcsGlobal"};
    static constexpr bool kReadsPerToken = true;
    static constexpr bool kReadsCurrentAfterBody = true;
    static constexpr std::array<const char*, 4> kSetterOrder{"msanPrimaryDnsIpAddress", "msanSecondaryDnsIpAddress",
                                                             "msanAcsDomainName", "msanAcsServerUrl"};

    struct st_BllData {
        char url[100] = {};
        unsigned dnsPrimary = 0;
        unsigned dnsSecondary = 0;
        char domainName[100] = {};
        bool enabled = false;
        int acsValue = 0;  // the ACS daemon's own number, sent back as read
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data);
    static hxResult_t network_setDnsIpAddresses(const st_BllData& data);
    static hxResult_t network_setAcsDomainName(const st_BllData& data);
    static hxResult_t network_setAcsUrl(const st_BllData& data);
    static hxResult_t network_setAcsClientStatus(const st_BllData& data);
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
