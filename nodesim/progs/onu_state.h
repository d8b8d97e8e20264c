// The ONU manager's ONUs: one configuration record per ONU, keyed by the ONU's interface id,
// with its equipment configuration (default configuration file, the status of sending it,
// attributes). Node file member "onus". Hold Simulator::lock() while reading or changing it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "onu.h"
#include "section.h"
#include "table.h"

namespace nodesim {

struct OnuAttribute {
    std::string name;   // up to 256 characters
    std::string value;  // up to 64
};

struct Onu {
    unsigned id = 0;             // the ONU's interface id
    rpcOnuConfigTable config{};  // as the configuration reads answer it; field 16 follows the interface
    // Equipment configuration: without it procedure 104 answers 13 (no configuration data).
    bool configData = false;
    std::string configFile;      // up to 50 characters
    int configStatus = 0;        // rpcOnuConfigStatus of sending the file
    std::vector<OnuAttribute> attributes;
};

// Walked in id order; the first read of an empty store and the read after the last ONU
// answer 4, as does any procedure for an id the store does not hold.
struct OnuTable : TableOf<Onu> {
    using Key = KeyOf<Number<&Onu::id>>;
    static constexpr rpcOnuEquipmentRes ok = ONU_EQ_OK, end = ONU_EQ_NOT_FOUND, notFound = ONU_EQ_NOT_FOUND;
};

// What a procedure answers instead of serving: its status and text; nothing changes.
struct OnuRefusal {
    int status = ONU_EQ_ERROR;
    std::string text;
};

struct OnuManager : Section {
    Table<OnuTable> onus;
    // Refusals set by tests, by procedure number (not in the node file).
    std::map<unsigned long, OnuRefusal> refusals;
    // Upgrade tasks, one slot per method (method m in slot m - 1); a slot whose method is 0
    // holds no task (not in the node file).
    std::vector<rpcOnuUpgradeTaskAndResultTable> tasks = std::vector<rpcOnuUpgradeTaskAndResultTable>(3);
    // The settings of all ONUs: authentication method 1, auto learning and encryption off (not
    // in the node file).
    rpcGponSysConfigTable system = {ONU_AUTH_METHOD_1, ONU_AUTO_LEARNING_DISABLED, ONU_ENCRYPTION_OFF, 0, {}, ONU_AUTH_METHOD_1};

    // The whole node file: "onus" names its ONUs by the interfaces of "interfaces".
    void load(const rapidjson::Value& file) override;
};

}  // namespace nodesim
