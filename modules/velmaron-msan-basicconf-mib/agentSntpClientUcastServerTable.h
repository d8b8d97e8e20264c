// The SNTP client's four unicast server slots in VELMARON-MSAN-BASICCONF-MIB, reached through
// the network daemon's SNTP wrappers. The slots travel with the mode in one configuration
// record (sntpConfig.h).
#pragma once

#include <string>
#include <vector>

#include "hxBll.h"
#include "hxNodeMib.h"
#include "moduleWrappers.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

// The server table's level: entry name, a server's host name or address (letters, digits, "-"
// and "."), leaf.
extern const hxNode::Expression kSntpServerLevel;

// The used server slots, in slot order, keyed by their address text. POST takes the highest
// free slot, PATCH changes the members the body gives, DELETE frees the slot; each is one read
// and one update of the whole record under the lock, the mode going back as read.
class agentSntpClientUcastServerEntry : public hxNode::Mib<agentSntpClientUcastServerEntry> {
public:
    static constexpr const char* sHxModuleName = "Agent SNTP Client Unicast Server";
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
    static constexpr const hxNode::Expression& kExpression = kSntpServerLevel;
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kPatch | hxNode::kDelete;
    static constexpr const char* kEntryName = "agentSntpClientUcastServerEntry";
    // A DELETE without a key clears the slot of the empty address, reading no body.
    static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::NotRead;
    static constexpr const char* kKeyName = "agentSntpClientUcastServerAddress";
    static constexpr const char* kWrappers[] = {kModuleMember, kModuleName, "agentSntpClientUcastServerTable"};
    static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
    // A server in no slot is an empty list.
    static constexpr hxNode::KeyedGet kKeyedGet = hxNode::KeyedGet::FilterList;
    // The slot is read when it is changed, under the lock: the body's members go over the
    // slot the daemon holds then.
    static constexpr bool kPatchReadsCurrent = false;
    // Every request stands on the read of the whole SNTP record: a body that cannot be taken
    // and a query refused are answered as that read's.
    static constexpr const char* const* kLeadReadName = &hxBll::network::sHxModuleName;
    static constexpr const char* kLeadReadDetail = "SNTP get";

    // What a slot's address field holds besides its NUL.
    static constexpr size_t kAddressMax = 255;

    struct st_BllData {
        std::string address;  // whole: the key of every write
        int version = 4;
        int precedence = 1;
        int value = 0;        // the slot's fourth number, never shown
        bool placed = false;  // POST: the server is in its slot already
        uint32_t mask = 0;
    };
    static constexpr auto kKeyField = &st_BllData::address;

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    // A key longer than a slot's address is 27 whatever the method, before anything is read:
    // no stored server has it, and a write would store it cut.
    static hxResult_t http_methods(uriParameters p, request_rec* r);
    // The template's reading, then a body address that no URL key could name is refused (28,
    // "Server IP Address"): stored, it could never be read, changed or deleted by its key.
    static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);
    static hxResult_t _getData(const std::string& address, st_BllData& data);
    static hxResult_t _getDataAll(std::vector<st_BllData>& servers);
    // POST: into the highest free slot (300 for an address already there, 301 when all are used).
    static hxResult_t _createNew(st_BllData& data);
    // PATCH: the body's version and precedence over the slot of the address (302 for none).
    static hxResult_t _update(const st_BllData& data);
    static hxResult_t _setValues(st_BllData& data) { return data.placed ? result() : _update(data); }
    // The slot of the address freed: empty address, precedence 1, version 4 (162 for none).
    static hxResult_t _delete(const std::string& address);
    // Only the URL's server is deleted; without one nothing is (162), whatever the body.
    static hxResult_t http_DELETE(uriParameters p, request_rec* r);
};

class agentSntpClientUcastServerTable {
public:
    static constexpr const char* sHxModuleName = "agentSntpClientUcastServerTable";
    static hxResult_t agentSntpClientUcastServerTable_(uriParameters p, request_rec* r) {
        return agentSntpClientUcastServerEntry::listLevel(p, r);
    }
};

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
