// The serial port group of VELMARON-MSAN-BASICCONF-MIB. It does its GET in http_GET (a leaf in
// the URL over a query, the daemon read again for every query token) and reads the daemon on a
// PATCH only when it has a body, before parsing it.
#pragma once

#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"
#include "moduleWrappers.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

// The serial port: time-out and baud rate, and the line settings shown only.
class agentSerialGroup : public hxNode::Mib<agentSerialGroup> {
public:
    static constexpr const char* sHxModuleName = "Agent Serial Group";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const char* kWrappers[] = {kModuleMember, kModuleName, "agentSerialGroup"};
    static constexpr bool kReadsPerToken = true;
    static constexpr bool kReadsCurrentAfterBody = true;

    struct st_BllData {
        unsigned timeout = 0;
        int baudRate = 0;
        int charSize = 0;
        bool flowControl = false;
        bool twoStopBits = false;
        int parity = 0;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data) { return serial_getSerialPortInfo(data); }
    static hxResult_t serial_getSerialPortInfo(st_BllData& data);
    static hxResult_t serial_setSerialTimeout(const st_BllData& data);
    static hxResult_t serial_setSerialBaudRate(const st_BllData& data);
    static CLIENT* rpcSysInfoRoutine();
};

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
