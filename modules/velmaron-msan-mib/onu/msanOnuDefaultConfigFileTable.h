// VELMARON-MSAN-MIB msanOnuDefaultConfigFileTable: the ONU default configuration files lying on
// the node, one entry per regular file of their directory, keyed by the file name:
//
//   msanOnuDefaultConfigFileTable[/msanOnuDefaultConfigFileEntry[=<name>|/<member>]][?fields=...]
//
// GET lists the directory at each request; DELETE removes a file once the ONU manager has said
// that no ONU uses it. Files are neither created nor changed here.
#pragma once

#include <string>
#include <vector>

#include "hxNodeMib.h"
#include "onuManager.h"
#include "onu.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanOnuDefaultConfigFileTable {
public:
    static constexpr const char* sHxModuleName = "msanOnuDefaultConfigFileTable";
    static hxResult_t msanOnuDefaultConfigFileTable_(uriParameters p, request_rec* r);

    class msanOnuDefaultConfigFileEntry : public hxNode::Mib<msanOnuDefaultConfigFileEntry> {
    public:
        static constexpr const char* sHxModuleName = "ONU Default Config File";
        // Entry name; the key, everything after "=" up to the query; a member name, seen only
        // without a key.
        static constexpr hxNode::Expression kExpression = {
            "([a-zA-Z0-9\\-]+)(=([^?]+))?(\\/([a-zA-Z0-9\\-]+))?", {1, 3, 5}, 3};
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kDelete;
        static constexpr const char* kEntryName = "msanOnuDefaultConfigFileEntry";
        // A DELETE needs the file's name and reads no body.
        static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::NotRead;
        // "=" with nothing after it lists every file; a DELETE of it names no file (14).
        static constexpr bool kUntakenKeyIsNoKey = true;
        static constexpr int kMissingKeyCode = 14;
        static constexpr int kNotFoundCode = 164;
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanOnuDefaultConfigFileDebugSet";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanOnuDefaultConfigFileTable"};

        struct st_BllData {
            std::string name;  // the file name, without the directory
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

        static hxResult_t _getData(const std::string& name, st_BllData& data) { return _getFile(name, data); }
        static hxResult_t _getDataAll(std::vector<st_BllData>& files) { return _getFileAll(files); }
        static hxResult_t _getFileAll(std::vector<st_BllData>& files);
        static hxResult_t _getFile(const std::string& name, st_BllData& data);
        // The key alone names the file: a DELETE without one names none.
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);
        static hxResult_t _deleteFile(const std::string& name);

        static hxResult_t msanOnuDefaultConfigFileDebugSet(bool on) { return debugSet(on); }
        static bool msanOnuDefaultConfigFileDebugGet() { return debugGet(); }

        static CLIENT* rpcOnuEquipmentRoutine();
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
