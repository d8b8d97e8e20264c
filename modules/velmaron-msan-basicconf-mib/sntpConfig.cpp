// The lock of the SNTP configuration record's changes.
#include "sntpConfig.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

std::mutex& sntpConfigLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
