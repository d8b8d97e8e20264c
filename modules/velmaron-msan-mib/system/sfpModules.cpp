// The walk over the interfaces both SFP tables read.
#include "sfpModules.h"

#include "hxRpcCall.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

namespace {

// Failures of one module's reading that leave its interface out of the list: an interface
// without a cage, an empty cage, a module the SFP daemon refuses.
bool leftOut(int code) { return code == 131 || code == 6200 || code == 340; }

// What the interface list answers past its last interface.
constexpr int kEndOfList = 135;

}  // namespace

hxResult_t readSfpModules(const char* moduleName, std::vector<SfpModuleRecord>& modules) {
    // The interface list by position, up to its end.
    return hxNode::walkCursor(moduleName, [&](int position, int& next) {
        SfpModuleRecord data;
        unsigned id = 0;
        rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
        hxResult_t res = hxBll::interfaces::get_NextInterface(static_cast<unsigned>(position), id, data.name, type);
        if (res.code == kEndOfList) return hxResult(moduleName);
        if (res.code != 0) return res;
        next = position + 1;
        res = hxBll::interfaces::interface_stringToId(data.name, data.ifIndex);
        if (res.code != 0) return res;
        res = hxBll::sfp::getSfpModuleInfo(data.ifIndex, data.moduleInfo);
        if (res.code == 0) modules.push_back(data);
        return leftOut(res.code) ? hxResult(moduleName) : res;
    });
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
