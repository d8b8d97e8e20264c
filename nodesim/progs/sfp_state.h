// The SFP daemon's cages, by its SFP number, with the module each holds. Node file member
// "sfps". Hold Simulator::lock() while reading or changing it.
#pragma once

#include <string>

#include "section.h"
#include "sfp.h"
#include "table.h"

namespace nodesim {

struct SfpModule {
    unsigned number = 0;  // the SFP daemon's number of the cage
    bool present = true;  // an empty cage answers the signal mark -1
    int result = SFP_OK;  // rpcSfpResultCode of the reading; not 0: a module the daemon cannot read
    int type = SFP_MODULE_SFP;
    unsigned bitRate = 0;  // nominal
    unsigned range = 0;    // nominal
    unsigned wavelength = 0;
    // Texts as the module's memory holds them: one as long as its field fills it without NUL.
    std::string vendor;
    std::string revision;
    std::string serialNumber;
    unsigned manufacturingDate[3] = {0, 0, 0};  // year, month, day
    int signal = 0;
    int state = 0;
    // Current, minimum, maximum and status of each monitored quantity.
    int temperature[4] = {0, 0, 0, 0};
    int voltage[4] = {0, 0, 0, 0};
    int biasCurrent[4] = {0, 0, 0, 0};
    int txPower[4] = {0, 0, 0, 0};
    int rxPower[4] = {0, 0, 0, 0};
};

struct SfpTable : TableOf<SfpModule> {
    using Key = KeyOf<Number<&SfpModule::number>>;
    static constexpr rpcSfpResultCode ok = SFP_OK, notFound = SFP_NOT_FOUND;
};

struct Sfps : Section {
    Table<SfpTable> cages;

    void load(const rapidjson::Value& member) override;
};

}  // namespace nodesim
