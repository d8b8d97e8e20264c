// A small YANG tree written on the node class template, served by a test-only Apache module
// beside yangsrv. It uses every variation point of the template:
//
//   example:auth-lists/auth-list=<name>   name-keyed list, one-object writes, a create-and-set
//                                         call, key walk, enumeration leaves, debug per list
//   example:ports/port=<interface>        interface-keyed list, single and multiple writes,
//                                         position walk with a skipped type, one setter a leaf
//   example:settings                      container, leaf selection by URL, debug per container
//   example:ptp-ports/ptp-port=<i>,<p>    composite key (clock instance, port), a leaf bound to a
//                                         fixed character field, PATCH without reading first
//   example:                              container of the classes above, read in their order
//   example-a:lists/list=<n>              Gen A: numbered list filling its parent's value
#pragma once

#include <string>

#include "hxNode.h"
#include "hxNodeContainer.h"

namespace example {

hxResult_t example_(uriParameters params, restconfChildResource kind, request_rec* r);

// Authentication lists of the user accounting daemon.
class auth_list : public hxNode::Node<auth_list> {
public:
    static constexpr const char* sHxModuleName = "Example auth list";
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kPatch | hxNode::kDelete;
    static constexpr const hxNode::Expression& kExpression = hxNode::kNameListLevel;
    static constexpr const char* kEntryName = "auth-list";
    static constexpr const char* kKeyName = "name";
    static constexpr int kEndCode = 45;
    static constexpr int kExistsCode = 49;
    static constexpr const char* kWrappers[] = {"example:", "auth-lists"};

    struct st_BllData {
        std::string name;
        int method1 = 1;
        int method2 = 0;
        int method3 = 0;
        uint32_t mask = 0;
    };
    static constexpr auto kKeyField = &st_BllData::name;

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t auth_lists_(uriParameters p, request_rec* r) { return listLevel(p, r); }
    static hxResult_t _getData(const std::string& name, st_BllData& data);
    static hxResult_t _getNext(const std::string& previous, std::string& next);
    static hxResult_t _setValues(st_BllData& data) { return setAuthListMethods(data); }
    static hxResult_t _delete(const std::string& name);
    static hxResult_t setAuthListMethods(const st_BllData& data);
    static CLIENT* rpcUserAccountingClient();
    static hxResult_t authListDebugSet(bool on) { return debugSet(on); }
    static bool authListDebugGet() { return debugGet(); }
};

// The node's interfaces, without the out-of-band port.
class port : public hxNode::Node<port> {
public:
    static constexpr const char* sHxModuleName = "Example port";
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Interface;
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const hxNode::Expression& kExpression = hxNode::kInterfaceListLevel;
    static constexpr const char* kEntryName = "port";
    static constexpr const char* kKeyName = "name";
    static constexpr hxNode::WriteForm kWriteForm = hxNode::WriteForm::SingleMultiple;
    static constexpr hxNode::ArrayBody kArrayBody = hxNode::ArrayBody::Multiple;
    static constexpr const char* kWrappers[] = {"example:", "ports"};

    struct st_BllData {
        std::string name;
        unsigned index = 0;
        std::string description;
        bool enabled = true;
        int type = 0;
        uint32_t mask = 0;
    };
    static constexpr auto kKeyField = &st_BllData::name;
    static constexpr auto kIndexField = &st_BllData::index;

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t ports_(uriParameters p, request_rec* r) { return listLevel(p, r); }
    static hxResult_t _getData(unsigned index, st_BllData& data);
    static hxResult_t _getNext(unsigned position, unsigned& index, std::string& name);
    static hxResult_t setPortDescription(const st_BllData& data);
    static hxResult_t setPortEnabled(const st_BllData& data);
};

// Settings of the node: the default authentication list.
class settings : public hxNode::Node<settings> {
public:
    static constexpr const char* sHxModuleName = "Example settings";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const char* kWrappers[] = {"example:", "settings"};

    struct st_BllData {
        std::string defaultAuthList;
        unsigned maxUsers = 0;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t settings_(uriParameters p, request_rec* r) { return containerLevel(p, r); }
    static hxResult_t _getData(st_BllData& data);
    static hxResult_t setDefaultAuthList(const st_BllData& data);
};

// Ports of the PTP clock instances, keyed by instance and port number.
class ptp_port : public hxNode::Node<ptp_port> {
public:
    static constexpr const char* sHxModuleName = "Example PTP port";
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Composite;
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kPatch | hxNode::kDelete;
    static constexpr const hxNode::Expression& kExpression = hxNode::kCompositeListLevel;
    static constexpr const char* kEntryName = "ptp-port";
    static constexpr int kEndCode = 45;
    static constexpr int kExistsCode = 49;
    // The daemon's configure call sets what it is given: nothing to read first.
    static constexpr bool kPatchReadsCurrent = false;
    // "ptp-port=" with nothing after it is the list, and no key for a write.
    static constexpr bool kUntakenKeyIsNoKey = true;
    static constexpr const char* kWrappers[] = {"example:", "ptp-ports"};

    struct st_BllData {
        unsigned instance = 0;
        unsigned port = 0;
        unsigned char interface[80] = {};
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::KeyPart<st_BllData>>& keyParts();
    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t ptp_ports_(uriParameters p, request_rec* r) { return listLevel(p, r); }
    static hxResult_t _getData(const hxNode::Key& key, st_BllData& data);
    static hxResult_t _getNext(const hxNode::Key& previous, hxNode::Key& next);
    static hxResult_t _createNew(st_BllData& data);
    static hxResult_t _delete(const hxNode::Key& key);
    static hxResult_t setPortInterface(const st_BllData& data);
    static CLIENT* rpcPtpClient();
};

// The module root: its children in this order, each read whole for "example:".
class root : public hxNode::Container<root> {
public:
    static constexpr const char* sHxModuleName = "Example";
    static constexpr const char* kWrappers[] = {"example:"};
    static constexpr hxNode::Child kChildren[] = {
        {"settings", settings::settings_, settings::http_GET},
        {"auth-lists", auth_list::auth_lists_, auth_list::http_GET},
        {"ports", port::ports_, nullptr},  // not part of the whole read
        {"ptp-ports", ptp_port::ptp_ports_, ptp_port::http_GET},
    };
};

}  // namespace example

namespace example_a {

hxResult_t example_a_(uriParameters params, restconfChildResource kind, request_rec* r);

// The authentication lists again, numbered by position: the Gen A form.
class list : public hxNode::Node<list> {
public:
    static constexpr const char* sHxModuleName = "Example A list";
    static constexpr hxNode::Form kForm = hxNode::Form::GenA;
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Number;
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kDelete;
    static constexpr const char* kEntryName = "list";
    static constexpr const char* kKeyName = "number";
    static constexpr int kEndCode = 45;
    static constexpr int kExistsCode = 49;
    static constexpr int kMissingKeyCode = 41;
    static constexpr int kInvalidKeyCode = 48;

    struct st_BllData {
        unsigned number = 0;
        std::string name;
        uint32_t mask = 0;
    };
    static constexpr auto kIndexField = &st_BllData::number;

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(unsigned number, st_BllData& data);
    static hxResult_t _getNext(unsigned found, unsigned& number, std::string& name);
    static hxResult_t _createNew(st_BllData& data);
    static hxResult_t _delete(unsigned number);
};

}  // namespace example_a
