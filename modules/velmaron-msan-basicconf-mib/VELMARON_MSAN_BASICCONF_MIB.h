// VELMARON-MSAN-BASICCONF-MIB: the basic agent configuration MIB. The module entry checks the
// top container; the group router hands each group or table name to the class that serves it.
// The bare module and the top container alone are the management network group.
#pragma once

#include "aclMacRuleTable.h"
#include "aclMacTable.h"
#include "aclRuleTable.h"
#include "aclTable.h"
#include "agentAuthenticationGroup.h"
#include "agentNetworkConfigGroup.h"
#include "agentSerialGroup.h"
#include "agentSnmpCommunityConfigTable.h"
#include "agentSnmpTrapReceiverConfigTable.h"
#include "agentSntpClient.h"
#include "agentSntpClientUcastServerTable.h"
#include "agentSntpClientUnicast.h"
#include "agentUserConfigTable.h"
#include "hxNodeMib.h"

namespace VELMARON_MSAN_BASICCONF_MIB {

extern const char* const sHxModuleName;  // "VELMARON_MSAN_BASICCONF_MIB"

hxResult_t VELMARON_MSAN_BASICCONF_MIB_(uriParameters params, restconfChildResource kind, request_rec* r);
// The bare module, whatever the method: the management network group in the module wrappers.
hxResult_t VELMARON_MSAN_BASICCONF_MIB_all(uriParameters& p, request_rec* r);

namespace VELMARON_MSAN_BASICCONF_MIB2 {

extern const char* const sHxModuleName;  // "VELMARON_MSAN_BASICCONF_MIB2"

hxResult_t velmaronMsanBasicconfMib(uriParameters p, request_rec* r);
hxResult_t velmaronMsanBasicconfMib_all(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a,
                                        request_rec* r);
// The top container itself: the management network group.
hxResult_t http_methods(uriParameters p, request_rec* r);

}  // namespace VELMARON_MSAN_BASICCONF_MIB2
}  // namespace VELMARON_MSAN_BASICCONF_MIB
