// Back-end wrappers shared by the node classes: one daemon call (or a few) each, the reply
// copied into the caller's variables, a result naming the wrapper's group.
#pragma once

#include <set>
#include <string>

#include "hxResult.h"
#include "interface.h"
#include "useraccounting.h"

namespace hxBll {

namespace interfaces {
extern const char* const sHxModuleName;  // "BLL interfaces"
CLIENT* rpcInterfacesClient();

struct slot_port {
    unsigned slot = 0;
    unsigned port = 0;
    unsigned subPort = 0;
    unsigned subSubPort = 0;
};

// Position n of the daemon's interface list (from 0); any daemon status is the end (135).
hxResult_t get_NextInterface(unsigned position, unsigned& id, std::string& name, rpcIfcType& type);
hxResult_t set_AdminState(unsigned id, int state);
hxResult_t get_AdminState(unsigned id, int& state);
hxResult_t get_Type(unsigned id, rpcIfcType& type);
hxResult_t set_Description(unsigned id, std::string text);
hxResult_t get_Description(unsigned id, std::string& text);
hxResult_t get_InterfaceType(unsigned id, rpcIfcType& type);
hxResult_t get_InterfaceType(std::string name, rpcIfcType& type);
// "slot/port[/sub[/subsub]]"
hxResult_t interface_idToString(unsigned id, std::string& text);
hxResult_t interface_stringToId(std::string name, unsigned& id);
hxResult_t interface_idToSlotport(unsigned id, slot_port& position);
}  // namespace interfaces

namespace userAccounting {
extern const char* const sHxModuleName;  // "BLL User Accounting"
CLIENT* rpcUARoutine();
// The node's own management account, left out of the user listings. The name is a setting
// of the node's software, not of this module: see hxBllUserAccounting.cpp.
extern const std::string internal_ZRT_user;
hxResult_t getUserData(int index, rpcUaUserDataResult& data);
}  // namespace userAccounting

namespace onuEquipment {
extern const char* const sHxModuleName;  // "BLL ONU Equipment"
hxResult_t convertVendorIdToChars(std::string vendorId, std::string& text);
}  // namespace onuEquipment

}  // namespace hxBll
