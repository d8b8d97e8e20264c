// VELMARON-MSAN-MIB msanBoardConfTable: the board, read afresh from the system information daemon
// (the board type from the ports daemon) on every request. Read-only.
//
//   msanBoardConfTable/msanBoardConfEntry[=<any key>][/<leaf>]   the local board, whatever the key
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanBoardConfTable {
public:
    static constexpr const char* sHxModuleName = "msanBoardConfTable";
    static hxResult_t msanBoardConfTable_(uriParameters p, request_rec* r);

    // One entry, the local board, whatever key the URL gives.
    class msanBoardConfEntry : public hxNode::Mib<msanBoardConfEntry> {
    public:
        static constexpr const char* sHxModuleName = "Board Configuration";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr const hxNode::Expression& kExpression = hxNode::kNameListLevel;
        static constexpr const char* kEntryName = "msanBoardConfEntry";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanBoardConfTable"};
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;

        struct st_BllData {
            std::string key;  // read, never used: there is one board
            int nr = 1;
            int position = 0;
            std::string type;
            std::string actualId;
            std::string serialNr;
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::key;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        static hxResult_t _getData(const std::string&, st_BllData& data) { return getBllData(data); }
        static hxResult_t _getDataAll(std::vector<st_BllData>& boards);
        static hxResult_t getBllData(st_BllData& data);
        // The board code of the ports daemon's board type; 152 for a type without one.
        static hxResult_t getBoardType(std::string& type);
        static CLIENT* rpcSysinfoRoutine();
        static CLIENT* rpcPortsRoutine();
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
