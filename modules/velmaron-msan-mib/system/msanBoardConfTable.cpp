// The board configuration table: only its variation points and daemon calls.
#include "msanBoardConfTable.h"

#include <iterator>

#include "hxRpcCall.h"
#include "ports.h"
#include "sysinfo.h"

using hxNode::Leaf;

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

namespace {

// The daemon answered, but with an RPC error in place of the record.
bool answeredWithError(clnt_stat status) {
    // Only these statuses count as an answer carrying an RPC error; any other status, such as a
    // timeout or a failed send or receive, returns false and so is not taken as a refusal.
    switch (status) {
    case RPC_CANTDECODERES:
    case RPC_AUTHERROR:
    case RPC_PROGUNAVAIL:
    case RPC_PROGVERSMISMATCH:
    case RPC_PROCUNAVAIL:
    case RPC_CANTDECODEARGS:
    case RPC_SYSTEMERROR:
        return true;
    default:
        return false;
    }
}

}  // namespace

// The table has no handling of its own: the whole URL goes to the entry's list level.
hxResult_t msanBoardConfTable::msanBoardConfTable_(uriParameters p, request_rec* r) {
    return msanBoardConfEntry::listLevel(p, r);
}

// The system information program's client, shared by the hardware data and board position calls.
CLIENT* msanBoardConfTable::msanBoardConfEntry::rpcSysinfoRoutine() { return programClient<SYSINFO_PROG>(); }

CLIENT* msanBoardConfTable::msanBoardConfEntry::rpcPortsRoutine() { return programClient<PORTS_PROG>(); }

const std::vector<Leaf<msanBoardConfTable::msanBoardConfEntry::st_BllData>>&
msanBoardConfTable::msanBoardConfEntry::leaves() {
    // Built on the first call and shared by later ones; all five leaves are read-only, so the
    // entry takes no writes.
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::readOnly("msanBoardConfNr", &st_BllData::nr),
        hxNode::readOnly("msanBoardConfPosition", &st_BllData::position),
        hxNode::readOnly("msanBoardConfType", &st_BllData::type),
        hxNode::readOnly("msanBoardConfActualId", &st_BllData::actualId),
        hxNode::readOnly("msanBoardConfSerialNr", &st_BllData::serialNr),
    };
    return table;
}

// There is one board, so the list has one entry after a successful read and none after a failed
// one, whose result is returned.
hxResult_t msanBoardConfTable::msanBoardConfEntry::_getDataAll(std::vector<st_BllData>& boards) {
    st_BllData board;
    hxResult_t res = getBllData(board);
    if (res.code == 0) boards.push_back(board);
    return res;
}

hxResult_t msanBoardConfTable::msanBoardConfEntry::getBllData(st_BllData& data) {
    // Hardware data comes first; a failure here returns before the position and type are asked
    // for.
    hxResult_t res = hxRpcCall(result(), SYSINFO_PROG, rpcSysinfoRoutine,
                               [](CLIENT* c) { return rpc_get_hw_data_1(c); }, hxNoStatus, 0,
                               [&](const rpcResultHWInfo* reply) {
                                   data.serialNr = yrpc::textOfField(reply->serialNumber);
                                   data.actualId = yrpc::textOfField(reply->actualId);
                               });
    if (res.code != 0) return res;
    // The position has no status of its own: only an answer that is an RPC error refuses it.
    bool refused = false;
    // The call lambda decides whether the position was refused before handing the reply to
    // hxRpcCall: a null reply together with an error-answer status sets refused.
    res = hxRpcCall(
        result(), SYSINFO_PROG, rpcSysinfoRoutine,
        [&](CLIENT* c) {
            rpcResultMyBoardPos* reply = rpc_sys_info_get_my_board_pos_1(c);
            refused = reply == nullptr && answeredWithError(yrpc_last_status());
            return reply;
        },
        hxNoStatus, 0, [&](const rpcResultMyBoardPos* reply) { data.position = *reply; });
    // A refused position reports 150, whatever code hxRpcCall itself gave.
    if (refused) res.code = 150;
    if (res.code != 0) return res;
    // The single board is always number 1.
    data.nr = 1;
    // The type is read last, and its result is the whole read's result.
    return getBoardType(data.type);
}

hxResult_t msanBoardConfTable::msanBoardConfEntry::getBoardType(std::string& type) {
    // Twenty codes, indexed by the daemon's board type minus one.
    static const char* const kCodes[] = {"KQA", "KQB", "KQC", "KQD", "KQE", "KQF", "KQG",
                                         "KQH", "KQJ", "KQK", "KQL", "KQM", "KQN", "KQP",
                                         "KQR", "KQS", "KQT", "KQU", "KQV", "KQ2"};
    int value = 0;
    hxResult_t res = hxRpcCall(result(), PORTS_PROG, rpcPortsRoutine, [](CLIENT* c) { return rpc_get_board_type_1(c); },
                               hxReplyCode, 151,
                               [&](const rpcResultBoardType* reply) { value = static_cast<int>(reply->boardType); });
    if (res.code != 0) return res;
    // Board types run from 1 to 20: 1 gives "KQA" and 20 gives "KQ2", while 0 or 21 leaves "Wrong
    // board type" in type and fails with 152.
    if (value < 1 || value > static_cast<int>(std::size(kCodes))) {
        type = "Wrong board type";
        res.code = 152;
        return res;
    }
    // For example, board type 3 reads kCodes[2], "KQC".
    type = kCodes[value - 1];
    return res;
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
