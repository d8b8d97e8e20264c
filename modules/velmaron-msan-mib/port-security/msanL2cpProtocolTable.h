// VELMARON-MSAN-MIB msanL2cpProtocolTable: the L2CP daemon's layer 2 control protocols. Serves
// the debug verbs.
//
//   msanL2cpProtocolTable/msanL2cpProtocolEntry[=<protocol>][/<leaf>]
//
// Names are percent-decoded; one longer than the daemon takes is refused (l2cpTables.h).
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"
#include "hxNodeReplace.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanL2cpProtocolTable {
public:
    static constexpr const char* sHxModuleName = "msanL2cpProtocolTable";
    static hxResult_t msanL2cpProtocolTable_(uriParameters p, request_rec* r);

    // The protocols by name: destination MAC, EtherType and SubType. The daemon cannot change a
    // protocol, so PATCH deletes it and creates it again with the body's members over the
    // stored ones (its protect flag and number kept), and creates the old one again when the
    // new one is refused.
    class msanL2cpProtocolEntry : public hxNode::Mib<msanL2cpProtocolEntry> {
    public:
        static constexpr const char* sHxModuleName = "L2CP protocol";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kPatch | hxNode::kDelete;
        static constexpr const hxNode::Expression& kExpression = hxNode::kNameListLevel;
        static constexpr const char* kEntryName = "msanL2cpProtocolEntry";
        // A DELETE needs the key (14) and reads no body.
        static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::NotRead;
        static constexpr const char* kKeyName = "msanL2cpProtocolName";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanL2cpProtocolTable"};
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        static constexpr int kNotFoundCode = 242;
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanL2cpProtocolDebugSet";
        static constexpr unsigned kTraceSlots = 4;

        // The protocol as the daemon holds it, for a PATCH: what a re-create keeps and what
        // the restore puts back.
        struct Stored {
            bool read = false;
            bool protect = false;
            unsigned number = 0;
            unsigned macLength = 0;
            unsigned char mac[6] = {};
            int etherType = 0;
            int subType = 0;
        };
        struct st_BllData {
            std::string name;
            unsigned char macDestAddr[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
            int etherType = 0xFFFF;
            int subType = 0xFF;
            unsigned macLength = 6;  // bytes of the daemon's MAC array
            Stored stored;
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        // A MAC array of other than six bytes has no text (20).
        static hxResult_t createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                     rapidjson::Value& out);
        // A write names its protocol in the URL (14) within the daemon's limit (27); the
        // table's writes run one at a time.
        static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r);
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);

        static hxResult_t _getProtocolAll(std::vector<st_BllData>& protocols);
        // The protocol of exactly that name, or 242 (backend code 0).
        static hxResult_t _getProtocol(const std::string& name, st_BllData& data);
        static hxResult_t _getDataAll(std::vector<st_BllData>& protocols) { return _getProtocolAll(protocols); }
        static hxResult_t _getData(const std::string& name, st_BllData& data) { return _getProtocol(name, data); }
        // EtherType and SubType within their fields (245, 246) before the add.
        static hxResult_t _createNew(st_BllData& data);
        static hxResult_t _delete(const std::string& name);
        static hxResult_t _modify(st_BllData& data);
        // PATCH: the record read and merged is changed by _modify; POST sets nothing more.
        static hxResult_t _setValues(st_BllData& data) { return data.stored.read ? _modify(data) : result(); }
        static hxResult_t msanL2cpProtocolDebugSet(bool on) { return debugSet(on); }
        static bool msanL2cpProtocolDebugGet() { return debugGet(); }
        static CLIENT* rpcL2cpRoutine();

    private:
        static hxResult_t checkRanges(const st_BllData& data);
        static hxResult_t add(const st_BllData& data, bool protect, unsigned number);
        static hxNode::RemoveAndAdd& replacement();
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
