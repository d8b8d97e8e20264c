// The serial port group: only its variation points.
#include "agentSerialGroup.h"

#include "hxRpcCall.h"
#include "sysinfo.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

// Gives the RPC client for the system information daemon's program.
CLIENT* agentSerialGroup::rpcSysInfoRoutine() { return programClient<SYSINFO_PROG>(); }

const std::vector<hxNode::Leaf<agentSerialGroup::st_BllData>>& agentSerialGroup::leaves() {
    using R = st_BllData;
    // Baud-rate codes pass unchanged; a code the port does not know shows nothing.
    static const hxNode::ValueMap kBaudRates[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}};
    // Two stop bits show as 2 and one stop bit as 1.
    static const hxNode::ValueMap kStopBits[] = {{1, 2}, {0, 1}};
    // Only the timeout and the baud rate have setters; the line settings after them are shown and
    // never written.
    static const std::vector<hxNode::Leaf<R>> table = {
        hxNode::mib::writable("agentSerialTimeout", &R::timeout, "Timeout", serial_setSerialTimeout),
        hxNode::mib::mapped("agentSerialBaudrate", &R::baudRate, kBaudRates, "Serial Baud Rate",
                            serial_setSerialBaudRate),
        // Character-size codes 1 to 4 are 5 to 8 bits; another code shows 0.
        hxNode::computed<R>("agentSerialCharacterSize",
                            [](const R& d, rapidjson::Value& v, hxNode::Allocator&) {
                                // For example, code 3 shows 7 bits, while code 0 or 5 shows 0.
                                v.SetInt(d.charSize >= 1 && d.charSize <= 4 ? d.charSize + 4 : 0);
                            }),
        hxNode::mib::truthValue("agentSerialHWFlowControlMode", &R::flowControl, "HW Flow Control"),
        hxNode::mib::mapped("agentSerialStopBits", &R::twoStopBits, kStopBits, "Stop Bits"),
        // Parity code 1 shows 2, code 2 shows 1, any other 3.
        hxNode::computed<R>("agentSerialParityType",
                            [](const R& d, rapidjson::Value& v, hxNode::Allocator&) {
                                // For example, parity code 0 shows 3.
                                v.SetInt(d.parity == 1 ? 2 : d.parity == 2 ? 1 : 3);
                            }),
    };
    return table;
}

hxResult_t agentSerialGroup::serial_getSerialPortInfo(st_BllData& data) {
    // The reply carries its own code, and a failure answers 160; the copy step runs only on a good
    // reply and fills every field of data from it.
    return hxRpcCall(
        result("Serial Port Info"), SYSINFO_PROG, rpcSysInfoRoutine,
        [](CLIENT* c) { return rpc_get_serial_port_info_1(c); },
        hxReplyCode, 160,
        [&](const rpcResultSerialPortInfo* reply) {
            data.timeout = reply->info.timeout;
            data.baudRate = reply->info.baudRate;
            data.charSize = reply->info.charSize;
            // Any nonzero flag from the daemon counts as true.
            data.flowControl = reply->info.hwFlowControl != 0;
            data.twoStopBits = reply->info.twoStopBits != 0;
            data.parity = reply->info.parity;
        });
}

// Sends the stored timeout; the reply is a status, and a failure answers 161.
hxResult_t agentSerialGroup::serial_setSerialTimeout(const st_BllData& data) {
    return hxRpcCall(
        result("Serial Timeout"), SYSINFO_PROG, rpcSysInfoRoutine,
        [&](CLIENT* c) { return rpc_set_serial_port_timeout_1(data.timeout, c); }, hxReplyIsStatus, 161, hxNoCopy);
}

hxResult_t agentSerialGroup::serial_setSerialBaudRate(const st_BllData& data) {
    return hxRpcCall(
        result("Serial Baud Rate"), SYSINFO_PROG, rpcSysInfoRoutine,
        [&](CLIENT* c) { return rpc_set_serial_port_baudrate_1(static_cast<rpcSerialPortBuadrate>(data.baudRate), c); },
        hxReplyIsStatus, 161, hxNoCopy);
}

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
