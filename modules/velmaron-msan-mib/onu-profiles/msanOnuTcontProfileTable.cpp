// msanOnuTcontProfileTable: the leaves of a T-CONT profile and its daemon calls.
#include "msanOnuTcontProfileTable.h"

#include <syslog.h>

#include "onuQosProfileCalls.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Entry = msanOnuTcontProfileTable::msanOnuTcontProfileEntry;
using R = Entry::st_BllData;
using hxNode::StatusCode;

namespace {

// Prefix of the debug line that _delete logs, ahead of the method name and the printable profile
// name.
constexpr const char* kSourcePath = "modules/velmaron-msan-mib/msanOnuTcontProfileTable/msanOnuTcontProfileEntry";

// Each daemon status a create-and-set can refuse with, paired with the code createAndSet returns
// for it; both in-use statuses give 50, and a name too long gives 501, the same as
// kNameTooLongCode.
constexpr StatusCode kWriteCodes[] = {
    {ONUQOS_TCONT_MAX_PROFILES, 500}, {ONUQOS_TCONT_NAME_TOO_LONG, 501}, {ONUQOS_TCONT_NO_NAME, 41},
    {ONUQOS_TCONT_IN_USE, 50},        {ONUQOS_TCONT_IN_USE_2, 50},       {ONUQOS_TCONT_EXISTS, 49},
    {ONUQOS_TCONT_INVALID_VALUE, 48},
};
// Keeps the six low mask bits the daemon reads, so any higher bit of data.mask is dropped before
// the call; for example 0x47 goes out as 0x07.
constexpr uint32_t kDaemonMask = 0x3F;

// Fills a read profile from the daemon's record, keeping the whole record in info so that a later
// write starts from the stored values, with each number cast to int for its leaf.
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

// readProfile is given the getter and the in-use query, with take to fill data from the returned
// record.
hxResult_t Entry::_getData(const std::string& name, st_BllData& data) {
    return onuQosProfiles::readProfile<Entry>(name, data, rpc_tcontprofile_get_1, rpc_tcontprofile_attached_get_1,
                                              take);
}

// ONUQOS_TCONT_NO_MORE is the daemon status that nextProfile takes as the end of the walk.
hxResult_t Entry::_getNext(const std::string& previous, std::string& next) {
    return onuQosProfiles::nextProfile<Entry>(previous, next, ONUQOS_TCONT_NO_MORE, rpc_tcontprofile_first_get_1,
                                              rpc_tcontprofile_next_get_1);
}

hxResult_t Entry::_delete(const std::string& name) {
    hxSyslog(LOG_DEBUG, "%s:%s name=%s\n", kSourcePath, "_delete", hxNode::printable(name).c_str());
    return onuQosProfiles::deleteProfile<Entry>(name, rpc_tcontprofile_delete_1);
}

// data arrives by value, and only the five leaf numbers overwrite the stored record, so every
// other field of info goes back to the daemon as it was read.
hxResult_t Entry::onuTcontProfile_createAndSet(st_BllData data) {
    rpcTContProfileInfo info = data.info;
    info.tcontId = static_cast<unsigned>(data.tcontId);
    info.tcontType = static_cast<rpcTContProfileType>(data.tcontType);
    info.fixedDataRate = static_cast<unsigned>(data.fixedDataRate);
    info.assuredDataRate = static_cast<unsigned>(data.assuredDataRate);
    info.maxDataRate = static_cast<unsigned>(data.maxDataRate);
    const rpcTContProfileParmsMask mask = data.mask & kDaemonMask;
    return onuQosProfiles::createAndSet<Entry>(data.name, info, mask, rpc_tcontprofile_create_and_set_1,
                                               kWriteCodes);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
