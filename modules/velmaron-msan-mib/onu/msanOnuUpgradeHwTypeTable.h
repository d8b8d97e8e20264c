// VELMARON-MSAN-MIB msanOnuUpgradeHwTypeTable: the firmware image ONUs of one vendor id and
// hardware type get under one upgrade method, kept by the ONU manager:
//
//   msanOnuUpgradeHwTypeTable[/msanOnuUpgradeHwTypeEntry[=<vendor>[,<hw type>][,<method>]][/<member>]][?fields=...]
//
// GET walks the list and keeps the entries the given key parts match (none: 263); POST
// creates an entry the daemon does not hold and PATCH changes one it holds, each in one set
// call naming the members the body gave; DELETE removes one. Writes need all three key parts.
#pragma once

#include <string>
#include <vector>

#include "hxNodeMib.h"
#include "onuManager.h"
#include "onu.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanOnuUpgradeHwTypeTable {
public:
    static constexpr const char* sHxModuleName = "msanOnuUpgradeHwTypeTable";
    static hxResult_t msanOnuUpgradeHwTypeTable_(uriParameters p, request_rec* r);

    class msanOnuUpgradeHwTypeEntry : public hxNode::Mib<msanOnuUpgradeHwTypeEntry> {
    public:
        static constexpr const char* sHxModuleName = "ONU upgrade HW type";
        static constexpr const hxNode::Expression& kExpression = hxNode::kCompositeListLevel;
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Composite;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kPatch | hxNode::kDelete;
        static constexpr const char* kEntryName = "msanOnuUpgradeHwTypeEntry";
        // A DELETE needs every part of the key (14) and reads no body.
        static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::NotRead;
        static constexpr const char* kKeyName = "msanOnuUpgradeHwTypeVendorId";
        static constexpr int kNotFoundCode = 263;
        static constexpr int kExistsCode = 262;
        static constexpr bool kPatchReadsCurrent = false;
        // Every GET walks the list and keeps what the key parts match.
        static constexpr bool kFullKeyWalks = true;
        static constexpr bool kQueryReadsKeyEntry = false;
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanOnuUpgradeHwTypeDebugSet";
        static constexpr unsigned kTraceSlots = 5;
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanOnuUpgradeHwTypeTable"};

        // One image; the mask holds the body's members (bit i: leaf i).
        struct st_BllData {
            std::string vendorId;
            unsigned hwType = 0;
            unsigned method = 0;
            std::string firmwareRevision;
            std::string imageName;
            std::string imagePath;
            std::string serverName;
            bool create = false;  // a POST's set, after the existence read
            uint32_t mask = 0;
        };

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        static const std::vector<hxNode::KeyPart<st_BllData>>& keyParts();

        static hxResult_t _getData(const hxNode::Key& key, st_BllData& data);
        static hxResult_t _getNext(const hxNode::Key& previous, hxNode::Key& next);
        static hxResult_t _getHwType(const char* vendorId, unsigned hwType, unsigned method, st_BllData& data);
        static hxResult_t _delete(const hxNode::Key& key);

        // A method part other than 1 to 3 is 273 before anything is read; key parts that
        // match no entry are 263.
        static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value,
                                                 hxNode::Allocator& a);
        static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a,
                                            request_rec* r);
        // Writes need the whole key in the URL (14), a vendor id of at most 4 characters and a
        // method from 1 to 3 (273).
        static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r);
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);
        static hxResult_t _createNew(st_BllData& data);
        // The one set call; a PATCH reads the entry first (263 when it does not exist).
        static hxResult_t _setValues(st_BllData& data);

        static hxResult_t msanOnuUpgradeHwTypeDebugSet(bool on) { return debugSet(on); }
        static bool msanOnuUpgradeHwTypeDebugGet() { return debugGet(); }

        static CLIENT* rpcOnuUpgradeHwTypeRoutine();

    private:
        // The URL's key parts; the method, where given, must be 1 to 3 and the vendor id at
        // most 4 characters (273), and `whole` asks for all three (14).
        static hxResult_t checkKey(const std::string& raw, bool whole);
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
