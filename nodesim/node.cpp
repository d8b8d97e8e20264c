#include "node.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <rapidjson/document.h>

namespace nodesim {

std::string Interface::name() const {
    std::string out = slot + "/" + std::to_string(port);
    if (subPort != 0) {
        out += "/" + std::to_string(subPort);
        if (subSubPort != 0) out += "/" + std::to_string(subSubPort);
    }
    return out;
}

Interface* Node::interfaceById(unsigned id) {
    for (auto& i : interfaces)
        if (i.id == id) return &i;
    return nullptr;
}

Interface* Node::interfaceByName(const std::string& name) {
    for (auto& i : interfaces)
        if (i.name() == name) return &i;
    return nullptr;
}

User* Node::userByName(const std::string& name) {
    for (auto& u : users)
        if (u.name == name) return &u;
    return nullptr;
}

User* Node::userById(unsigned id) {
    for (auto& u : users)
        if (u.id == id) return &u;
    return nullptr;
}

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& what) {
    throw std::runtime_error("node file " + path + ": " + what);
}

const rapidjson::Value& member(const std::string& path, const rapidjson::Value& obj, const char* name) {
    auto it = obj.FindMember(name);
    if (it == obj.MemberEnd()) fail(path, std::string("missing \"") + name + "\"");
    return it->value;
}

std::string text(const std::string& path, const rapidjson::Value& obj, const char* name,
                 const char* fallback = nullptr) {
    auto it = obj.FindMember(name);
    if (it == obj.MemberEnd() && fallback) return fallback;
    const auto& v = member(path, obj, name);
    if (!v.IsString()) fail(path, std::string("\"") + name + "\" is not a text");
    return v.GetString();
}

unsigned number(const std::string& path, const rapidjson::Value& obj, const char* name, unsigned fallback) {
    auto it = obj.FindMember(name);
    if (it == obj.MemberEnd()) return fallback;
    if (!it->value.IsUint()) fail(path, std::string("\"") + name + "\" is not a number");
    return it->value.GetUint();
}

bool flag(const std::string& path, const rapidjson::Value& obj, const char* name, bool fallback) {
    auto it = obj.FindMember(name);
    if (it == obj.MemberEnd()) return fallback;
    if (!it->value.IsBool()) fail(path, std::string("\"") + name + "\" is not true or false");
    return it->value.GetBool();
}

unsigned address(const std::string& path, const rapidjson::Value& obj, const char* name) {
    std::string t = text(path, obj, name, "0.0.0.0");
    unsigned a[4];
    char extra;
    if (std::sscanf(t.c_str(), "%u.%u.%u.%u%c", &a[0], &a[1], &a[2], &a[3], &extra) != 4 || a[0] > 255 ||
        a[1] > 255 || a[2] > 255 || a[3] > 255)
        fail(path, std::string("\"") + name + "\" is not an IPv4 address");
    return a[0] << 24 | a[1] << 16 | a[2] << 8 | a[3];
}

void loadManagement(const std::string& path, const rapidjson::Value& doc, Node& node) {
    if (doc.HasMember("network")) {
        const auto& n = doc["network"];
        Management& m = node.management;
        m.ipAddress = address(path, n, "ipAddress");
        m.netMask = address(path, n, "netMask");
        m.gateway = address(path, n, "gateway");
        m.dnsPrimary = address(path, n, "dnsPrimary");
        m.dnsSecondary = address(path, n, "dnsSecondary");
        m.domainName = text(path, n, "domainName", "");
        std::string mac = text(path, n, "mac", "00:00:00:00:00:00");
        unsigned b[6];
        if (std::sscanf(mac.c_str(), "%x:%x:%x:%x:%x:%x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) != 6)
            fail(path, "\"mac\" is not a MAC address");
        for (int k = 0; k < 6; ++k) m.mac[k] = static_cast<unsigned char>(b[k]);
        m.acsEnabled = flag(path, n, "acsEnabled", false);
        m.acsUrl = text(path, n, "acsUrl", "");
    }
    if (doc.HasMember("sfps")) {
        const auto& list = doc["sfps"];
        if (!list.IsArray()) fail(path, "\"sfps\" is not a list");
        for (const auto& e : list.GetArray()) {
            SfpModule s;
            s.number = number(path, e, "number", 0);
            s.present = flag(path, e, "present", true);
            s.vendor = text(path, e, "vendor", "");
            s.serialNumber = text(path, e, "serialNumber", "");
            s.wavelength = number(path, e, "wavelength", 0);
            node.sfps.push_back(s);
        }
    }
}

}  // namespace

Node Node::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail(path, "cannot be read");
    std::stringstream s;
    s << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(s.str().c_str());
    if (doc.HasParseError() || !doc.IsObject()) fail(path, "not a JSON object");

    Node node;
    node.boardType = static_cast<int>(number(path, doc, "boardType", 0));

    unsigned nextId = 1;
    if (doc.HasMember("interfaces")) {
        const auto& list = doc["interfaces"];
        if (!list.IsArray()) fail(path, "\"interfaces\" is not a list");
        for (const auto& e : list.GetArray()) {
            if (!e.IsObject()) fail(path, "an interface is not an object");
            Interface i;
            i.slot = text(path, e, "slot");
            if (i.slot.size() > 10) fail(path, "slot designation longer than 10 characters: " + i.slot);
            i.slotNumber = number(path, e, "slotNumber", 0);
            i.port = number(path, e, "port", 0);
            i.subPort = number(path, e, "subPort", 0);
            i.subSubPort = number(path, e, "subSubPort", 0);
            i.id = number(path, e, "id", nextId);
            nextId = i.id + 1;
            i.type = static_cast<int>(number(path, e, "type", 0));
            i.adminUp = flag(path, e, "enabled", true);
            i.linkUp = flag(path, e, "linkUp", false);
            i.phyMode = static_cast<int>(number(path, e, "phyMode", 1));
            i.description = text(path, e, "description", "");
            if (node.interfaceById(i.id)) fail(path, "interface id used twice: " + std::to_string(i.id));
            node.interfaces.push_back(i);
        }
        // Membership names the group by its text, resolved once all interfaces are known.
        for (const auto& e : list.GetArray()) {
            auto it = e.FindMember("lag");
            if (it == e.MemberEnd()) continue;
            if (!it->value.IsString()) fail(path, "\"lag\" is not a text");
            Interface* group = node.interfaceByName(it->value.GetString());
            if (!group) fail(path, std::string("unknown group ") + it->value.GetString());
            Interface probe;
            probe.slot = text(path, e, "slot");
            probe.port = number(path, e, "port", 0);
            probe.subPort = number(path, e, "subPort", 0);
            probe.subSubPort = number(path, e, "subSubPort", 0);
            node.interfaceByName(probe.name())->lagId = group->id;
        }
    }

    if (doc.HasMember("authLists")) {
        const auto& list = doc["authLists"];
        if (!list.IsArray()) fail(path, "\"authLists\" is not a list");
        for (const auto& e : list.GetArray()) {
            AuthList a;
            a.name = text(path, e, "name");
            const auto& m = member(path, e, "methods");
            if (!m.IsArray() || m.Size() != 3) fail(path, "an authentication list needs 3 methods");
            for (unsigned k = 0; k < 3; ++k) {
                if (!m[k].IsInt()) fail(path, "a method is not a number");
                a.methods[k] = m[k].GetInt();
            }
            node.authLists.push_back(a);
        }
    }
    node.defaultAuthList = text(path, doc, "defaultAuthList", "");

    if (doc.HasMember("users")) {
        const auto& list = doc["users"];
        if (!list.IsArray()) fail(path, "\"users\" is not a list");
        for (const auto& e : list.GetArray()) {
            User u;
            u.id = node.nextUserId++;
            u.name = text(path, e, "name");
            u.password = text(path, e, "password");
            u.authList = text(path, e, "authList", node.defaultAuthList.c_str());
            u.readWrite = flag(path, e, "readWrite", false);
            if (u.name.size() > 16 || u.password.size() > 32)
                fail(path, "user name or password longer than the daemon keeps: " + u.name);
            node.users.push_back(u);
        }
    }
    node.enablePassword = text(path, doc, "enablePassword", "");
    loadManagement(path, doc, node);
    return node;
}

}  // namespace nodesim
