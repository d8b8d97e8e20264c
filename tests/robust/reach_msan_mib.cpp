// The write tables of VELMARON-MSAN-MIB.
#include "reach.h"

namespace robust {

std::vector<ReachEntry> reachMsanMib() { return {}; }
std::vector<ReadOnlyUnit> readOnlyMsanMib() { return {}; }

}  // namespace robust
