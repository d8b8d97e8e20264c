// The user accounting daemon's user records as the user table and the authentication group
// read them.
#pragma once

#include <cstring>

#include "hxBll.h"
#include "useraccounting.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

// One user record of the daemon, its password wiped as soon as the record is copied: nothing
// of it is ever shown, logged or kept.
inline hxResult_t readUserRecord(int index, rpcUaUserDataResult& record) {
    hxResult_t res = hxBll::userAccounting::getUserData(index, record);
    std::memset(record.password, 0, sizeof record.password);
    return res;
}

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
