// The SNMP trap port in VELMARON-MSAN-MIB, kept by the network daemon. The container does its
// GET in http_GET (a leaf in the URL over a query, the daemon read again for every query token).
#pragma once

#include <cctype>
#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// The UDP port traps are sent to: read with the trap receivers, set by a call of its own. A
// PATCH names the port in its URL ("msanSnmpGlobal=162"); with the leaf's name or nothing there
// the body's msanSnmpTrapRecvUdpPort is the port.
class msanSnmpGlobal : public hxNode::Mib<msanSnmpGlobal> {
public:
    static constexpr const char* sHxModuleName = "SNMP Global";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanSnmpGlobal"};
    static constexpr bool kReadsPerToken = true;

    struct st_BllData {
        unsigned port = 0;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data);
    static hxResult_t snmp_setTrapPort(const st_BllData& data);
    // The daemon is read first; the port comes from the URL, or from the body.
    static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r);
    // A port after the name (a sign or a digit first) is the write's own to read; any other
    // text must be the leaf.
    static std::string writeLeaf(const uriParameters& p) {
        const std::string& text = p[1];
        const bool port = !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '+' ||
                                            text[0] == '-');
        return port ? std::string() : text;
    }
    static CLIENT* rpcNetworkRoutine();

private:
    // A whole decimal number (17 for any other text, 32 outside 0 to 2^32 - 1).
    static hxResult_t portOfUrl(const std::string& text, unsigned& port);
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
