// User accounting, ONU equipment, service profile, SFP and ports wrappers.
#include <atomic>
#include <cctype>

#include "hxBll.h"
#include "hxRpcCall.h"
#include "ports.h"

#ifndef YANGSRV_INTERNAL_USER
#error "YANGSRV_INTERNAL_USER: the internal management account's name is a build setting (core/CMakeLists.txt)"
#endif

namespace hxBll {

namespace userAccounting {

const char* const sHxModuleName = "BLL User Accounting";
// Taken from the build-time define that the #error above requires.
const std::string internal_ZRT_user = YANGSRV_INTERNAL_USER;

CLIENT* rpcUARoutine() {
    static yrpc::Handle handle(USERACCOUNTING_PROG);
    return handle.get();
}

// On success the whole reply record is copied into `data`. A daemon status gives 160.
hxResult_t getUserData(int index, rpcUaUserDataResult& data) {
    hxResult_t r = hxResult(sHxModuleName);
    r.detail = "User Data";
    return hxRpcCall(
        r, USERACCOUNTING_PROG, rpcUARoutine, [&](CLIENT* c) { return rpc_ua_get_user_data_1(index, c); },
        [](const rpcUaUserDataResult* reply) { return static_cast<int>(reply->code); }, 160,
        [&](const rpcUaUserDataResult* reply) { data = *reply; });
}

}  // namespace userAccounting

namespace onuEquipment {

const char* const sHxModuleName = "BLL ONU Equipment";

// Reads at most the first 8 characters as 4 pairs. A non-empty input therefore always yields 4
// characters, and an empty one yields empty text with success. For example, "4142" gives 'A'
// (4*16+1=65), 'B' and then two zero characters. An odd-length "414" reads its last pair as
// missing, so that character is zero.
hxResult_t convertVendorIdToChars(std::string vendorId, std::string& text) {
    hxResult_t r = hxResult(sHxModuleName);
    r.detail = "Vendor ID";
    text.clear();
    if (vendorId.empty()) return r;
    auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    // Digits map directly; letters are upper-cased and counted from 'A' as 10.
    auto value = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::toupper(c) - 'A' + 10); };
    for (size_t at = 0; at < 8; at += 2) {
        // A pair that is missing or not hexadecimal is a zero character.
        char byte = 0;
        if (at + 1 < vendorId.size() && hex(vendorId[at]) && hex(vendorId[at + 1]))
            byte = static_cast<char>(value(vendorId[at]) * 16 + value(vendorId[at + 1]));
        text += byte;
    }
    return r;
}

}  // namespace onuEquipment

namespace servProfile {

const char* const sHxModuleName = "BLL Service Profile";

CLIENT* rpcServiceProfileRoutine() {
    static yrpc::Handle handle(SERVPROFILE_PROG);
    return handle.get();
}

// hxRpcCallWithText also reads the reply's message text. A daemon status gives 161.
hxResult_t reconfigureUplinkPorts(std::string profile, unsigned number) {
    return hxRpcCallWithText(
        hxResult(sHxModuleName), SERVPROFILE_PROG, rpcServiceProfileRoutine,
        [&](CLIENT* c) { return rpc_profile_utility_function_1(const_cast<char*>(profile.c_str()), number, 1, c); },
        [](const rpcServProfileResult* reply) { return static_cast<int>(reply->code); },
        [](const rpcServProfileResult* reply) { return yrpc::textOfField(reply->message); }, 161, hxNoCopy);
}

}  // namespace servProfile

namespace sfp {

const char* const sHxModuleName = "SFP";

CLIENT* rpcSfpRoutine() {
    static yrpc::Handle handle(SFP_PROG);
    return handle.get();
}

hxResult_t mappingFromIntfToSfpid(unsigned ifIndex, unsigned& sfpId) {
    hxResult_t r = hxResult(sHxModuleName);
    const unsigned board = getBoardType();
    interfaces::slot_port position;
    // Any lookup failure becomes 131 under this module, and the interface daemon's own result is
    // dropped.
    if (interfaces::interface_idToSlotport(ifIndex, position).code != 0) {
        r.code = 131;
        return r;
    }
    // Boards 10 and 12 carry a second cage slot; the others only slot 0.
    if (board == 10 || board == 12) {
        // For example, on board 10, slot 1 port 3 gives 11; on board 12 it gives 19. Any slot
        // other than 1 adds nothing.
        sfpId = position.port + (position.slot == 1 ? (board == 10 ? 8 : 16) : 0);
        return r;
    }
    // On every other board, only slot 0 maps, and sfpId is then simply the port.
    if (position.slot != 0) {
        r.code = 131;
        return r;
    }
    sfpId = position.port;
    return r;
}

hxResult_t getSfpModuleInfo(unsigned ifIndex, rpcSfpModuleInfo& info) {
    rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
    // A failure here is returned under the interfaces module. Only Ethernet and GPON OLT
    // interfaces go on to the SFP lookup.
    hxResult_t r = interfaces::get_Type(ifIndex, type);
    if (r.code != 0) return r;
    r = hxResult(sHxModuleName);
    if (type != RPC_IFC_TYPE_ETHERNET && type != RPC_IFC_TYPE_GPON_OLT) {
        r.code = 131;
        return r;
    }
    unsigned sfpId = 0;
    r = mappingFromIntfToSfpid(ifIndex, sfpId);
    if (r.code != 0) return r;
    bool present = true;
    r = hxRpcCall(
        r, SFP_PROG, rpcSfpRoutine, [&](CLIENT* c) { return rpc_sfp_get_sfp_module_info_1(sfpId, c); },
        [](const rpcSfpModuleInfo* reply) { return static_cast<int>(reply->result); }, 340,
        [&](const rpcSfpModuleInfo* reply) {
            // A signal of -1 leaves `info` untouched, and success is then turned into 6200.
            present = reply->signal != -1;
            if (present) info = *reply;
        });
    if (r.code == 0 && !present) r.code = 6200;
    return r;
}

}  // namespace sfp

}  // namespace hxBll

CLIENT* rpcPortsRoutine() {
    static yrpc::Handle handle(PORTS_PROG);
    return handle.get();
}

namespace {
// Shared cache for getBoardType. boardType is stored before boardTypeKnown, so a reader that sees
// the flag set also sees the type.
std::atomic<unsigned> boardType{0};
std::atomic<bool> boardTypeKnown{false};
}  // namespace

unsigned getBoardType() {
    // Once the daemon has answered, no further calls are made.
    if (boardTypeKnown) return boardType;
    // Only an answer is kept: a daemon that was not up yet is asked again next time.
    hxRpcCall(
        hxResult(""), PORTS_PROG, rpcPortsRoutine, [](CLIENT* c) { return rpc_get_board_type_1(c); },
        [](const rpcResultBoardType* reply) { return static_cast<int>(reply->code); }, -1,
        [](const rpcResultBoardType* reply) {
            boardType = static_cast<unsigned>(reply->boardType);
            boardTypeKnown = true;
        });
    return boardType;
}
