#include "reach.h"

namespace robust {

const std::vector<ReachEntry>& reachList() {
    static const std::vector<ReachEntry> list = [] {
        std::vector<ReachEntry> all = reachMsanMib();
        for (auto& e : reachOtherModules()) all.push_back(std::move(e));
        return all;
    }();
    return list;
}

const std::vector<ReadOnlyUnit>& readOnlyUnits() {
    static const std::vector<ReadOnlyUnit> list = [] {
        std::vector<ReadOnlyUnit> all = readOnlyMsanMib();
        for (auto& e : readOnlyOtherModules()) all.push_back(std::move(e));
        return all;
    }();
    return list;
}

}  // namespace robust
