// VELMARON-MSAN-MIB msanOnuCfgAttributeTable: the ordered list of named configuration
// attributes of each ONU, as the ONU manager keeps it, numbered 1, 2, 3 ... in list order:
//
//   msanOnuCfgAttributeTable[/msanOnuCfgAttributeEntry[=<slot>%2F<port>%2F<onu>[,<id>]][/<member>]][?fields=...]
//
// GET reads one attribute, one ONU's list or every ONU's. POST appends: one attribute to the
// URL's ONU, or an array of them numbered 1, 2, 3 ... per ONU. The daemon only appends and
// clears, so DELETE of one attribute clears the list and appends the others again; the ids after
// it move up by one. PATCH is not served.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "hxNodeMib.h"
#include "hxNodeReplace.h"
#include "interface.h"
#include "onuManager.h"
#include "onu.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanOnuCfgAttributeTable {
public:
    static constexpr const char* sHxModuleName = "msanOnuCfgAttributeTable";
    static hxResult_t msanOnuCfgAttributeTable_(uriParameters p, request_rec* r) {
        return msanOnuCfgAttributeEntry::listLevel(p, r);
    }

    class msanOnuCfgAttributeEntry : public hxNode::MibLookUpList<msanOnuCfgAttributeEntry> {
    public:
        static constexpr const char* sHxModuleName = "ONU Cfg Attribute";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Composite;
        // Entry name; the key "<ONU>[,<id>]" (the ONU with exactly two encoded separators); a
        // member name.
        static constexpr hxNode::Expression kExpression = {
            "([a-zA-Z0-9\\-]+)(=((" MSAN_IFKEY_ONU ")(,[0-9]+)?))?(\\/([a-zA-Z0-9\\-]+))?", {1, 3, 10}, 3};
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kDelete;
        static constexpr const char* kEntryName = "msanOnuCfgAttributeEntry";
        // The entries may come under the entry's name as an array, on every write, DELETE included.
        static constexpr unsigned kBodyForms = hxNode::kEntryListBody;
        // A DELETE with the ONU alone clears all its attributes, reading no body.
        static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::NotRead;
        // A key the expression does not take is no key: GET lists every ONU's attributes.
        static constexpr bool kUntakenKeyIsNoKey = true;
        static constexpr bool kDebugChildren = true;
        // A POST names one attribute (the body object) or several (the array under the entry
        // name), read by the template and filed here by their keys.
        static constexpr bool kObjectBodyLogged = true;
        static constexpr const char* kDebugSetName = "msanOnuCfgAttributeDebugSet";
        static constexpr unsigned kTraceSlots = 4;
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanOnuCfgAttributeTable"};

        // One attribute of one ONU.
        struct st_BllData {
            std::string ifName;     // the ONU's interface name
            int id = 0;             // 1-based position in the ONU's list
            char name[257] = {};    // as the daemon's record holds them
            char value[65] = {};
            uint32_t mask = 0;
        };
        // A POST's attributes by interface name, then by id.
        using Filed = std::map<std::string, std::map<int, st_BllData>>;

        static const std::vector<hxNode::KeyPart<st_BllData>>& keyParts();
        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

        // What a GET shows: one attribute (an id other than 0), one ONU's or every ONU's; a
        // query keeps only the records of the key's ONU and id.
        static hxResult_t lookUp(const std::string& key, bool query, std::vector<st_BllData>& records);
        // Read status 13 fails here (160), as the attribute cannot be there.
        static hxResult_t _getAttrVectorByIntfAttrId(const std::string& ifName, int id, std::vector<st_BllData>& records);
        // Read status 13 is an ONU without attributes.
        static hxResult_t _getAttrVectorByIntf(const std::string& ifName, std::vector<st_BllData>& records);
        // The ONU manager's walk from 0 until a non-zero status; 160 past 5000 ONUs.
        static hxResult_t _getAttrVectorAll(std::vector<st_BllData>& records);

        // Writes: POST and DELETE of this table run one at a time in the process, so that none
        // sees a list between its clear and its appends.
        static hxResult_t http_POST(uriParameters p, request_rec* r);
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);
        // One attribute appended to its ONU's list: 131 for an unknown ONU, 161 for a refusal.
        static hxResult_t _createNew(st_BllData& data);
        // The ONU's attribute `data.id` removed (0: all of them); the list is checked before it
        // is cleared, and put back as it was when an append fails.
        static hxResult_t _delete(const st_BllData& data);
        static hxResult_t _getInterfaceId(const std::string& ifName, unsigned& index);

        static hxResult_t msanOnuCfgAttributeDebugSet(bool on) { return debugSet(on); }
        static bool msanOnuCfgAttributeDebugGet() { return debugGet(); }

        static CLIENT* rpcOnuCfgAttributeRoutine();
        static CLIENT* rpcInterfaceRoutine();

    private:
        static hxNode::RemoveAndAdd& writes();
        static hxResult_t fileArray(const std::vector<st_BllData>& items, const hxNode::Key& url, Filed& filed);
        static hxResult_t fileObject(st_BllData item, const hxNode::Key& url, Filed& filed);
        static hxResult_t checkSequence(const Filed& filed);
        static hxResult_t clearList(const std::string& ifName);
        static hxResult_t appendAll(std::vector<st_BllData> records);
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
