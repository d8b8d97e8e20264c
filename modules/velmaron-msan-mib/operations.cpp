// VELMARON-MSAN-MIB operations: the dispatcher, configuration save and clear, reload and the
// software upgrade.
#include "operations.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "cliconfig.h"
#include "hxRpcCall.h"
#include "sysinfo.h"

namespace VELMARON_MSAN_MIB {

using hxNode::Leaf;

namespace {

constexpr const char* kUpgradeDetail = "SW Upgrade";

// Presence bits of the upgrade's members: the order of System::leaves().
enum : uint64_t {
    kAddressTypeGiven = 0x1,
    kIpAddressGiven = 0x2,
    kDnsNameGiven = 0x4,
    kProtocolGiven = 0x8,
    kPortGiven = 0x10,
    kPathGiven = 0x80,
    kPackageGiven = 0x100,
};

// URL schemes of the protocol values 1 to 5.
constexpr const char* kSchemes[] = {"tftp", "ftp", "sftp", "http", "https"};

// Characters a URL part may hold as they are, besides the unreserved ones: the user name and
// password of the user information (":" separates them, so it is encoded), and a path segment.
constexpr const char* kUserInfoKept = "!$&'()*+,;=";
constexpr const char* kSegmentKept = "!$&'()*+,;=:@";

bool isLetterOrDigit(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::string percentEncoded(const std::string& text, const char* kept) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        const bool unreserved = isLetterOrDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved || (c != '\0' && std::strchr(kept, c) != nullptr)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

// The server address as the URL's host: an IPv4 literal as given, an IPv6 literal (given
// with or without brackets) in brackets; empty for anything else.
std::string hostLiteral(const std::string& address) {
    unsigned char bytes[sizeof(in6_addr)];
    if (inet_pton(AF_INET, address.c_str(), bytes) == 1) return address;
    std::string v6 = address;
    if (v6.size() > 2 && v6.front() == '[' && v6.back() == ']') v6 = v6.substr(1, v6.size() - 2);
    if (inet_pton(AF_INET6, v6.c_str(), bytes) == 1) return "[" + v6 + "]";
    return "";
}

// A host name: labels of letters, digits and "-", separated by single dots.
bool isHostName(const std::string& name) {
    size_t label = 0;
    for (unsigned char c : name) {
        if (c == '.') {
            if (label == 0) return false;
            label = 0;
        } else if (isLetterOrDigit(c) || c == '-') {
            ++label;
        } else {
            return false;
        }
    }
    return label != 0;
}

// The directory after host and port: each segment encoded, one "/" at either end (an empty
// path is "/"). False for a ".." segment, which would climb out of the directory given.
bool appendPath(const std::string& path, std::string& url) {
    std::string encoded;
    for (size_t start = 0;;) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string segment = path.substr(start, end - start);
        if (segment == "..") return false;
        encoded += percentEncoded(segment, kSegmentKept);
        if (end == path.size()) break;
        encoded += '/';
        start = end + 1;
    }
    if (encoded.empty() || encoded.front() != '/') url += '/';
    url += encoded;
    if (!encoded.empty() && encoded.back() != '/') url += '/';
    return true;
}

// The package is a file name handed on with "|reboot|" appended: no directory, no "|", no
// blank or control character.
bool isPackageName(const std::string& name) {
    if (name.find("..") != std::string::npos) return false;
    for (unsigned char c : name)
        if (c <= ' ' || c == 0x7F || c == '/' || c == '|') return false;
    return true;
}

template <class T>
Leaf<_operations_::System::st_BllData> input(const char* name, T _operations_::System::st_SwUpgrade::*member,
                                             const char* label) {
    return hxNode::mib::writable<_operations_::System::st_BllData, T>(name, member, label);
}

}  // namespace

// ---- dispatcher ------------------------------------------------------------------------

hxResult_t _operations_::operations(uriParameters in, request_rec* r) {
    if (hxNode::methodOf(r) != hxNode::kPost) return hxResult(sHxModuleName, 12);
    static const hxNode::NodeRoute kOperations[] = {
        {"clearConfig", Config::operation_clearConfig},
        {"saveConfig", Config::operation_saveConfig},
        {"reloadSystem", System::operation_reloadSystem},
        {"systemSwUpgrade", System::operation_systemUpgrade},
    };
    // An operation is named whole: anything after its name but a trailing "/" names no operation.
    const uriParameters p = hxNode::parseLevel(in[1], hxNode::kContainerLevel);
    if (!p[1].empty()) return hxResult(sHxModuleName, 14);
    return hxNode::routeByName(in, r, hxNode::kContainerLevel, kOperations, std::size(kOperations), sHxModuleName);
}

// ---- Config ----------------------------------------------------------------------------

CLIENT* _operations_::Config::rpcCliConfigRoutine() {
    // A new handle whose time-out cannot be set is dropped; the next call makes another.
    static yrpc::Handle handle(CLICONFIG_PROG, yrpc::Handle::Options{"tcp", kCallTimeoutSeconds});
    return handle.get();
}

hxResult_t _operations_::Config::operation_saveConfig(uriParameters, request_rec*) { return config_saveConfig(); }
hxResult_t _operations_::Config::operation_clearConfig(uriParameters, request_rec*) { return config_clearConfig(); }

hxResult_t _operations_::Config::config_saveConfig() {
    return hxRpcCall(hxResult(sHxModuleName, 0, "Save config"), CLICONFIG_PROG, rpcCliConfigRoutine,
                     [](CLIENT* c) { return cliconfig_rpc_save_config_script_1(c); },
                     hxReplyIsStatus, 400, hxNoCopy);
}

hxResult_t _operations_::Config::config_clearConfig() {
    return hxRpcCall(hxResult(sHxModuleName, 0, "Clear config"), CLICONFIG_PROG, rpcCliConfigRoutine,
                     [](CLIENT* c) { return cliconfig_rpc_clear_config_1(c); },
                     hxReplyIsStatus, 401, hxNoCopy);
}

// ---- System ----------------------------------------------------------------------------

CLIENT* _operations_::System::rpcCliConfigRoutine() { return programClient<CLICONFIG_PROG>(); }

CLIENT* _operations_::System::rpcSysinfoRoutine() { return programClient<SYSINFO_PROG>(); }

const std::vector<Leaf<_operations_::System::st_BllData>>& _operations_::System::leaves() {
    static const std::vector<Leaf<st_BllData>> table = {
        input("msanSystemSwUpgradeServerIpAddressType", &st_SwUpgrade::addressType, "IP Address Type"),
        input("msanSystemSwUpgradeServerIpAddress", &st_SwUpgrade::ipAddress, "IP Address"),
        input("msanSystemSwUpgradeServerDnsName", &st_SwUpgrade::dnsName, "DNS name"),
        input("msanSystemSwUpgradeProtocol", &st_SwUpgrade::protocol, "Protocol"),
        input("msanSystemSwUpgradeProtocolPortId", &st_SwUpgrade::port, "Port ID"),
        input("msanSystemSwUpgradeUserName", &st_SwUpgrade::userName, "User name"),
        input("msanSystemSwUpgradeUserPassword", &st_SwUpgrade::password, "Password"),
        input("msanSystemSwUpgradePath", &st_SwUpgrade::path, "Path"),
        input("msanSystemSwUpgradePackageName", &st_SwUpgrade::package, "Package"),
    };
    return table;
}

hxResult_t _operations_::System::operation_reloadSystem(uriParameters, request_rec*) { return system_reloadSystem(); }
hxResult_t _operations_::System::operation_systemUpgrade(uriParameters, request_rec* r) {
    return system_swUpgrade(r);
}

hxResult_t _operations_::System::system_reloadSystem() {
    return hxRpcCall(result("Reload system"), SYSINFO_PROG, rpcSysinfoRoutine,
                     [](CLIENT* c) { return rpc_reload_system_1(const_cast<char*>(""), 0, c); },
                     hxReplyIsStatus, 422, hxNoCopy);
}

hxResult_t _operations_::System::system_swUpgrade(request_rec* r) {
    st_BllData data;
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    hxResult_t res = hxNode::readBody(sHxModuleName, r, given, doc, body);
    // An empty body gives no member: the URL then misses its protocol.
    if (res.code == 0 && given) res = parseJson(data, body);
    if (res.code != 0) {
        if (res.detail.empty()) res.detail = kUpgradeDetail;
        return res;
    }
    res = createUrl(data);
    if (res.code != 0) return res;
    return swUpgrade(data);
}

hxResult_t _operations_::System::createUrl(st_BllData& data) {
    hxResult_t res = result();
    auto refuse = [&res](int code, const char* what) {
        res.code = code;
        res.detail = what;
        return res;
    };
    auto missing = [&refuse](const char* what) { return refuse(421, what); };

    if ((data.mask & kProtocolGiven) == 0 || data.protocol < 1 || data.protocol > 5) return missing("Protocol");
    std::string url = std::string(kSchemes[data.protocol - 1]) + "://";
    // A password without a user name is not written.
    if (!data.userName.empty()) {
        url += percentEncoded(data.userName, kUserInfoKept);
        if (!data.password.empty()) url += ":" + percentEncoded(data.password, kUserInfoKept);
        url += "@";
    }
    if ((data.mask & kAddressTypeGiven) == 0) return missing("IP Address type");
    if ((data.mask & (kIpAddressGiven | kDnsNameGiven)) == 0) return missing("IP Address type or DNS name");
    // The IP address wins over the DNS name.
    if (!data.ipAddress.empty()) {
        const std::string host = hostLiteral(data.ipAddress);
        if (host.empty()) return refuse(163, "IP Address");
        url += host;
    } else if (!data.dnsName.empty()) {
        if (!isHostName(data.dnsName)) return refuse(163, "DNS name");
        url += data.dnsName;
    } else {
        return missing("IP Address type or DNS name");
    }
    // Port -1 stands for none.
    if ((data.mask & kPortGiven) != 0 && data.port != -1) {
        if (data.port < 1 || data.port > 65535) return missing("Port ID");
        url += ":" + std::to_string(data.port);
    }
    if ((data.mask & kPathGiven) != 0 && !appendPath(data.path, url)) return refuse(163, "Path");
    if ((data.mask & kPackageGiven) == 0) return missing("Package");
    if (!isPackageName(data.package)) return refuse(163, "Package");
    data.url = url;
    return result();
}

hxResult_t _operations_::System::swUpgrade(st_BllData data) {
    std::string package = data.package + "|reboot|";
    return hxRpcCall(result(kUpgradeDetail), CLICONFIG_PROG, rpcCliConfigRoutine,
                     [&](CLIENT* c) {
                         return cliconfig_rpc_upgrade_to_package_1(const_cast<char*>(data.url.c_str()),
                                                                   package.data(), c);
                     },
                     [](const int* status) { return *status; }, 420, hxNoCopy);
}

}  // namespace VELMARON_MSAN_MIB
