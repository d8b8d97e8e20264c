// The one answer of every placeholder in placeholders.h.
#include "placeholders.h"

namespace VELMARON_MSAN_MIB {

hxResult_t placeholderResult(const char* nodeName) {
    hxResult_t r = hxResult(nodeName);
    r.code = 19;
    return r;
}

}  // namespace VELMARON_MSAN_MIB
