// The L2CP daemon's protocols and profiles, with the protocols each profile holds. Not in the
// node file: no protocol and no profile at start. Hold Simulator::lock() while reading or
// changing it.
#pragma once

#include <string>
#include <vector>

#include "section.h"
#include "table.h"

namespace nodesim {

// Statuses (rpc_l2cp_error) of the procedures.
namespace l2cp_status {
constexpr int ok = 0;
constexpr int error = 1;
constexpr int protoExists = 2;
constexpr int protoNotFound = 3;
constexpr int protoInUse = 4;       // on a protocol delete; already in the profile on an add
constexpr int protoNotInProfile = 5;
constexpr int protoNameTooLong = 8;
constexpr int profileExists = 10;
constexpr int profileNotFound = 11;
constexpr int profileInUse = 12;
constexpr int profileProtected = 14;
}  // namespace l2cp_status

// The longest protocol or profile name the daemon's records hold.
constexpr size_t kL2cpNameMax = 33;

struct L2cpProto {
    bool protect = false;
    std::string name;
    std::vector<unsigned char> mac;  // as sent; tests may seed other lengths than six
    unsigned etherType = 0;
    unsigned subType = 0;
    unsigned value = 0;              // the record's number, kept as sent
};

struct L2cpProtoTable : TableOf<L2cpProto> {
    using Key = KeyOf<Name<&L2cpProto::name, kL2cpNameMax>>;
    static constexpr Order order = Order::created;
    static constexpr int ok = l2cp_status::ok, notFound = l2cp_status::protoNotFound,
                         exists = l2cp_status::protoExists, tooLong = l2cp_status::protoNameTooLong;
};

struct L2cpProfile {
    struct Proto {
        std::string name;
        int rule = 0;  // rpc_l2cp_rule; tests may seed values outside 0 to 2
    };
    bool dynamic = false;
    bool protect = false;  // deletes and protocol changes refused (14); set by tests
    std::string name;
    unsigned use = 0;      // non-zero: in use (12); set by tests
    std::vector<Proto> protos;  // in the order added
};

struct L2cpProfileTable : TableOf<L2cpProfile> {
    using Key = KeyOf<Name<&L2cpProfile::name, kL2cpNameMax>>;
    static constexpr Order order = Order::created;
    static constexpr int ok = l2cp_status::ok, notFound = l2cp_status::profileNotFound,
                         exists = l2cp_status::profileExists, tooLong = l2cp_status::error;
};

struct L2cp : Section {
    Table<L2cpProtoTable> protos;      // in creation order
    Table<L2cpProfileTable> profiles;  // in creation order
};

}  // namespace nodesim
