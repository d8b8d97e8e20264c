// The network daemon's SNTP configuration record, as the SNTP client group and the unicast
// server table change it.
//
// The mode and the server slots travel in one configuration record that the daemon only takes
// whole. Every change reads that record, changes its own part and writes it back, holding
// sntpConfigLock() from the read to the write, so that a mode change and a server change made
// at once both survive.
#pragma once

#include <mutex>

#include <rapidjson/document.h>

#include "hxBll.h"
#include "hxNodeMib.h"
#include "network.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

// Held by every read-modify-write of the SNTP configuration record.
std::mutex& sntpConfigLock();

constexpr int kSntpPort = 123;

// The SNTP port is fixed, whatever the daemon holds.
template <class R>
void showSntpPort(const R&, rapidjson::Value& v, hxNode::Allocator&) {
    v.SetInt(kSntpPort);
}

// The record read, changed by `change` and written back whole, all under the lock. A refusal
// of `change` is the answer and nothing is written.
template <class Change>
hxResult_t changeSntpConfig(Change&& change) {
    std::lock_guard<std::mutex> held(sntpConfigLock());
    rpcSntpConfigWSHost config{};
    hxResult_t res = hxBll::network::sntp_get(config);
    if (res.code != 0) return res;
    hxResult_t changed = change(config.config);
    if (changed.code != 0) return changed;
    return hxBll::network::sntp_update(config.config);
}

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
