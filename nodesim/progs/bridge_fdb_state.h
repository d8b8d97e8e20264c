// The bridge daemon's MAC address table, row by row as its procedure 4 hands them out. From the
// node file's member "macTable"; tests may set it. Hold Simulator::lock() while reading or
// changing it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "section.h"

namespace nodesim {

// One learned (or static) address: where it was seen and in which VLAN.
struct MacRow {
    std::array<unsigned char, 6> mac{};
    std::string interface;  // interface text, up to the record's 16 characters
    unsigned vlan = 0;
    bool flag = true;       // the row's own flag, handed out as it is
};

struct MacTable : Section {
    static constexpr size_t maxInterface = 16;
    std::vector<MacRow> rows;  // by position; past the last the daemon answers its end mark
    void load(const rapidjson::Value& member) override;
};

}  // namespace nodesim
