// The ACS daemon's auto-configuration client: its switch and server URL. Node file member
// "acs". Hold Simulator::lock() while reading or changing it.
#pragma once

#include <string>

#include "section.h"

namespace nodesim {

struct Acs : Section {
    bool enabled = false;
    std::string url;

    void load(const rapidjson::Value& member) override;
};

}  // namespace nodesim
