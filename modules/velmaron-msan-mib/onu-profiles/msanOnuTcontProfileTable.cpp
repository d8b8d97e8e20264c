// msanOnuTcontProfileTable: the leaves of a T-CONT profile and its daemon calls.
#include "msanOnuTcontProfileTable.h"

#include <syslog.h>

#include "hxRpcCall.h"

namespace VELMARON_MSAN_MIB {
namespace VELMARON_MSAN_MIB2 {

using Entry = msanOnuTcontProfileTable::msanOnuTcontProfileEntry;
using R = Entry::st_BllData;
using hxNode::StatusCode;

namespace {

constexpr const char* kSourcePath = "modules/velmaron-msan-mib/msanOnuTcontProfileTable/msanOnuTcontProfileEntry";

constexpr StatusCode kWalkEnd[] = {{ONUQOS_TCONT_NO_MORE, 45}};
constexpr StatusCode kWriteCodes[] = {
    {ONUQOS_TCONT_MAX_PROFILES, 500}, {ONUQOS_TCONT_NAME_TOO_LONG, 501}, {ONUQOS_TCONT_NO_NAME, 41},
    {ONUQOS_TCONT_IN_USE, 50},        {ONUQOS_TCONT_IN_USE_2, 50},       {ONUQOS_TCONT_EXISTS, 49},
    {ONUQOS_TCONT_INVALID_VALUE, 48},
};
constexpr uint32_t kDaemonMask = 0x3F;

constexpr auto kInfoStatus = [](const rpcTContProfileInfoRes* r) { return static_cast<int>(r->status); };

void take(R& d, const rpcTContProfileInfo& info) {
    d.name = yrpc::textOfField(info.name);
    d.info = info;
    d.tcontId = static_cast<int>(info.tcontId);
    d.tcontType = static_cast<int>(info.tcontType);
    d.fixedDataRate = static_cast<int>(info.fixedDataRate);
    d.assuredDataRate = static_cast<int>(info.assuredDataRate);
    d.maxDataRate = static_cast<int>(info.maxDataRate);
}

}  // namespace

hxResult_t msanOnuTcontProfileTable::msanOnuTcontProfileTable_(uriParameters p, request_rec* r) {
    return Entry::listLevel(p, r);
}

CLIENT* Entry::rpcOnuQosRoutine() {
    static yrpc::Handle handle(ONUQOS_PROG);
    return handle.get();
}

const std::vector<hxNode::Leaf<R>>& Entry::leaves() {
    static const std::vector<hxNode::Leaf<R>> table = {
        hxNode::writable(kKeyName, &R::name),
        hxNode::writable("msanOnuTcontProfileTcontId", &R::tcontId),
        hxNode::writable("msanOnuTcontProfileTcontType", &R::tcontType),
        hxNode::writable("msanOnuTcontProfileFixedDataRate", &R::fixedDataRate),
        hxNode::writable("msanOnuTcontProfileAssuredDataRate", &R::assuredDataRate),
        hxNode::writable("msanOnuTcontProfileMaxDataRate", &R::maxDataRate),
        // Read only: a body's member of this name is passed over.
        hxNode::truthValue("msanOnuTcontProfileUsage", &R::usage),
    };
    return table;
}

hxResult_t Entry::_getData(const std::string& name, st_BllData& data) {
    char* key = const_cast<char*>(name.c_str());
    hxResult_t res = hxRpcCall(
        result(), ONUQOS_PROG, rpcOnuQosRoutine, [&](CLIENT* c) { return rpc_tcontprofile_get_1(key, c); },
        kInfoStatus, kNotFoundCode, [&](const rpcTContProfileInfoRes* r) { take(data, r->info); });
    if (res.code != 0) return traced(res, __func__, __LINE__);
    // The attached query's status is not looked at; no reply fails the read.
    res = hxRpcCall(
        res, ONUQOS_PROG, rpcOnuQosRoutine, [&](CLIENT* c) { return rpc_tcontprofile_attached_get_1(key, c); },
        hxNoStatus, 0, [&](const rpcTContProfileAttachedRes* r) { data.usage = r->attached; });
    return traced(res, __func__, __LINE__);
}

hxResult_t Entry::_getNext(const std::string& previous, std::string& next) {
    char* key = const_cast<char*>(previous.c_str());
    return traced(hxNode::rpcMappedCall(
                      result(), ONUQOS_PROG, rpcOnuQosRoutine,
                      [&](CLIENT* c) {
                          return previous.empty() ? rpc_tcontprofile_first_get_1(c) : rpc_tcontprofile_next_get_1(key, c);
                      },
                      kInfoStatus, kWalkEnd, 47,
                      [&](const rpcTContProfileInfoRes* r) { next = yrpc::textOfField(r->info.name); }),
                  __func__, __LINE__);
}

hxResult_t Entry::_delete(const std::string& name) {
    hxSyslog(LOG_DEBUG, "%s:%s name=%s\n", kSourcePath, "_delete", hxNode::printable(name).c_str());
    return traced(hxRpcCall(
                      result(), ONUQOS_PROG, rpcOnuQosRoutine,
                      [&](CLIENT* c) { return rpc_tcontprofile_delete_1(const_cast<char*>(name.c_str()), c); },
                      hxReplyIsStatus, 44, hxNoCopy),
                  __func__, __LINE__);
}

hxResult_t Entry::onuTcontProfile_createAndSet(st_BllData data) {
    rpcTContProfileInfo info = data.info;
    info.tcontId = static_cast<unsigned>(data.tcontId);
    info.tcontType = static_cast<rpcTContProfileType>(data.tcontType);
    info.fixedDataRate = static_cast<unsigned>(data.fixedDataRate);
    info.assuredDataRate = static_cast<unsigned>(data.assuredDataRate);
    info.maxDataRate = static_cast<unsigned>(data.maxDataRate);
    const rpcTContProfileParmsMask mask = data.mask & kDaemonMask;
    char* name = const_cast<char*>(data.name.c_str());
    return traced(hxNode::rpcMappedCall(
                      result(), ONUQOS_PROG, rpcOnuQosRoutine,
                      [&](CLIENT* c) { return rpc_tcontprofile_create_and_set_1(name, info, mask, c); },
                      hxReplyIsStatus, kWriteCodes, 46, hxNoCopy),
                  __func__, __LINE__);
}

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
