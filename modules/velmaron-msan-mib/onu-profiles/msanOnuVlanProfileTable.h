// VELMARON-MSAN-MIB msanOnuVlanProfileTable: the ONU VLAN profile daemon's named profiles with
// their downstream mode and input and output TPID (their tagging rules are a list of their own),
//
//   msanOnuVlanProfileTable[/msanOnuVlanProfileEntry[=<name>][/<leaf>]][?fields=...]
//
// POST with a key creates that profile and sets what the body gives; POST without one takes an
// array of profiles, each named by its element and made in order. PATCH needs a key (12
// without) and is refused for a profile a service profile names (54). A name holds at most 64
// characters (27). No debug verbs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMibProfile.h"
#include "onuvlanprofile.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanOnuVlanProfileTable {
public:
    static constexpr const char* sHxModuleName = "msanOnuVlanProfileTable";
    static hxResult_t msanOnuVlanProfileTable_(uriParameters p, request_rec* r) {
        return msanOnuVlanProfileEntry::listLevel(p, r);
    }

    class msanOnuVlanProfileEntry : public hxNode::MibProfile<msanOnuVlanProfileEntry> {
    public:
        static constexpr const char* sHxModuleName = "ONU VLAN profile";
        static constexpr const char* kEntryName = "msanOnuVlanProfileEntry";
        static constexpr const char* kKeyName = "msanOnuVlanProfileName";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanOnuVlanProfileTable"};
        // The daemon's create refuses a name it holds (42): no read before it.
        static constexpr int kExistsCode = 0;
        static constexpr size_t kNameMax = 64;
        static constexpr const char* kNameTooLongDetail = kKeyName;

        struct st_BllData {
            std::string name;
            int dsMode = 0;  // the daemon's 0 or 1
            unsigned inputTpid = 0;
            unsigned outputTpid = 0;
            bool usage = false;  // a service profile names it
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;
        static constexpr auto kInUseField = &st_BllData::usage;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

        // With a key as every profile list; without one POST takes an array, PATCH is 12.
        static hxResult_t http_POST_PATCH(bool isPost, uriParameters p, request_rec* r);
        // The array of profiles: each element an object (21) naming its profile (41 for none or
        // ""), read from the defaults, every one before the first is made; then each created and
        // set in order, the first failure ending it.
        static hxResult_t http_POST_multiple(bool isPost, uriParameters p, request_rec* r);

        // Downstream mode, TPIDs (40 with the daemon's text for a name it does not hold, 47
        // for another refusal), then whether a service profile names it.
        static hxResult_t _getData(const std::string& name, st_BllData& data);
        // The names of one all-names call, copied for the walk; 45 after the last.
        static hxResult_t _getNext(const std::string& previous, std::string& next);
        static hxResult_t _createNew(st_BllData& data);
        static hxResult_t _delete(const std::string& name);

        static hxResult_t onuVlanProfile_getDsMode(st_BllData& data);
        static hxResult_t onuVlanProfile_getIoTpid(st_BllData& data);
        static hxResult_t onuVlanProfile_getUsage(st_BllData& data);
        static hxResult_t onuVlanProfile_setDsMode(const st_BllData& data);
        static hxResult_t onuVlanProfile_setIoTpid(const st_BllData& data, rpcInOutTpid which);

        static CLIENT* rpcOnuVlanProfileRoutine() { return programClient<ONUVLANPROFILE_PROG>(); }

    private:
        template <rpcInOutTpid W>
        static hxResult_t setTpid(const st_BllData& data) {
            return onuVlanProfile_setIoTpid(data, W);
        }
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
