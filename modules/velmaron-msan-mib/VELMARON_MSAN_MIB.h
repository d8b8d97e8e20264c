// VELMARON-MSAN-MIB: the access node MIB. The module entry separates data from operations;
// the table router hands each node name below the top container to the class that serves it.
#pragma once

#include "hxNode.h"
#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB {

extern const char* const sHxModuleName;  // "VELMARON-MSAN-MIB"

hxResult_t VELMARON_MSAN_MIB_(uriParameters params, restconfChildResource kind, request_rec* r);
hxResult_t restconfData(uriParameters p, request_rec* r);
hxResult_t restconfOperations(uriParameters p, request_rec* r);
// The bare module, whatever the method: the two wrappers around an empty object.
hxResult_t VELMARON_MSAN_MIB_all(uriParameters& p, request_rec* r);

namespace VELMARON_MSAN_MIB2 {

extern const char* const sHxModuleName;  // "VELMARON-MSAN-MIB2"

hxResult_t velmaronMsanMib(uriParameters p, request_rec* r);
hxResult_t velmaronMsanMib_all(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a, request_rec* r);
// The top container itself: nothing to answer but success.
hxResult_t http_methods(uriParameters p, request_rec* r);

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
