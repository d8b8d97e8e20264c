// The write tables of every module but VELMARON-MSAN-MIB.
#include "reach.h"

namespace robust {

std::vector<ReachEntry> reachOtherModules() { return {}; }
std::vector<ReadOnlyUnit> readOnlyOtherModules() { return {}; }

}  // namespace robust
