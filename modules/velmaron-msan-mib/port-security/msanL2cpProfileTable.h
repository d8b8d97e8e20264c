// VELMARON-MSAN-MIB msanL2cpProfileTable: the L2CP daemon's profiles. Serves the debug verbs.
//
//   msanL2cpProfileTable/msanL2cpProfileEntry[=<profile>][/<leaf>]
//
// Names are percent-decoded; one longer than the daemon takes is refused (l2cpTables.h).
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanL2cpProfileTable {
public:
    static constexpr const char* sHxModuleName = "msanL2cpProfileTable";
    static hxResult_t msanL2cpProfileTable_(uriParameters p, request_rec* r);

    // The profiles by name, with whether each is in use. POST creates one named by the URL or
    // the body; DELETE removes the URL's, or without one the body's
    // {"msanL2cpProfileEntry": {"msanL2cpProfileName": ...}}. A profile is not changed here.
    class msanL2cpProfileEntry : public hxNode::Mib<msanL2cpProfileEntry> {
    public:
        static constexpr const char* sHxModuleName = "L2CP profile";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kDelete;
        static constexpr const hxNode::Expression& kExpression = hxNode::kNameListLevel;
        static constexpr const char* kEntryName = "msanL2cpProfileEntry";
        // A DELETE reads the entry under its name as an object; the writes read it flat.
        static constexpr unsigned kDeleteBodyForms = hxNode::kEntryObjectBody;
        static constexpr const char* kKeyName = "msanL2cpProfileName";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanL2cpProfileTable"};
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        static constexpr int kNotFoundCode = 47;
        // A query walks the list and keeps the URL's name: an unknown one answers no entry.
        static constexpr bool kQueryReadsKeyEntry = false;
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanL2cpProfileDebugSet";
        static constexpr unsigned kTraceSlots = 4;

        struct st_BllData {
            std::string name;
            std::string description;  // read from bodies, not kept by the daemon
            bool inUse = false;
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        // An empty body name names no profile.
        static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);

        static hxResult_t _getDataAll(std::vector<st_BllData>& profiles);
        // The profile of exactly that name, or 47 (backend code 0).
        static hxResult_t _getData(const std::string& name, st_BllData& data);
        static hxResult_t _createNew(st_BllData& data);
        static hxResult_t _delete(const std::string& name);
        static hxResult_t msanL2cpProfileDebugSet(bool on) { return debugSet(on); }
        static bool msanL2cpProfileDebugGet() { return debugGet(); }
        static CLIENT* rpcL2cpRoutine();
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
