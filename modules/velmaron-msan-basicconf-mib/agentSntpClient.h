// The SNTP client of VELMARON-MSAN-BASICCONF-MIB: its mode, its unicast poll interval and its
// four unicast server slots, all reached through the network daemon's SNTP wrappers.
//
// The mode and the server slots travel in one configuration record that the daemon only takes
// whole. Every change reads that record, changes its own part and writes it back, holding
// sntpConfigLock() from the read to the write, so that a mode change and a server change made
// at once both survive.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "agentNetworkConfigGroup.h"
#include "hxNodeMib.h"

namespace VELMARON_MSAN_BASICCONF_MIB {
namespace VELMARON_MSAN_BASICCONF_MIB2 {

// Held by every read-modify-write of the SNTP configuration record.
std::mutex& sntpConfigLock();

// The client mode, and the SNTP port, which is always 123.
class agentSntpClient : public hxNode::Mib<agentSntpClient> {
public:
    static constexpr const char* sHxModuleName = "Agent SNTP Client";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const char* kWrappers[] = {kModuleMember, kModuleName, "agentSntpClient"};
    static constexpr bool kReadsPerToken = true;
    static constexpr bool kReadsCurrentAfterBody = true;

    struct st_BllData {
        int mode = 0;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data) { return sntpClient_getMode(data); }
    static hxResult_t sntpClient_getMode(st_BllData& data);
    // The record is read again under the lock, so the servers sent are the daemon's own.
    static hxResult_t sntpClient_setMode(const st_BllData& data);
};

// The unicast poll interval. The daemon has no call to set it: a PATCH checks the member's
// type and sends nothing.
class agentSntpClientUnicast : public hxNode::Mib<agentSntpClientUnicast> {
public:
    static constexpr const char* sHxModuleName = "Agent SNTP Client Unicast";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const char* kWrappers[] = {kModuleMember, kModuleName, "agentSntpClientUnicast"};
    static constexpr bool kReadsPerToken = true;
    static constexpr bool kReadsCurrentAfterBody = true;

    struct st_BllData {
        int pollInterval = 0;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data) { return sntpClient_getInfo(data); }
    static hxResult_t sntpClient_getInfo(st_BllData& data);
};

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

}  // namespace VELMARON_MSAN_BASICCONF_MIB2
}  // namespace VELMARON_MSAN_BASICCONF_MIB
