// The client handle behind a wrapper group's creator, such as hxBll::interfaces::rpcInterfacesClient.
#pragma once

#include "client.h"

// Made on first use and kept for the process, one per creator: groups that talk to the same
// daemon (acl and vxBridge, both on the bridge program) still keep handles of their own.
template <CLIENT* (*Creator)()>
CLIENT* hxGroupClient(unsigned long program) {
    static yrpc::Handle handle(program);
    return handle.get();
}
