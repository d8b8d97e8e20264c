// The software component table: only its variation points and daemon calls.
#include "msanSwComponentTable.h"

#include <sstream>

#include "hxRpcCall.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using hxNode::Leaf;

using Component = msanSwComponentTable::msanSwComponentEntry;

hxResult_t msanSwComponentTable::msanSwComponentTable_(uriParameters p, request_rec* r) {
    // The entry's listLevel parses the path with kSwComponentListLevel and serves the whole list,
    // or the entries matching a key.
    return Component::listLevel(p, r);
}

CLIENT* Component::rpcNetworkRoutine() { return programClient<NETWORK_PROG>(); }

const std::vector<Leaf<Component::st_BllData>>& Component::leaves() {
    using R = st_BllData;
    static const std::vector<Leaf<R>> table = {
        hxNode::readOnly("msanSwComponentName", &R::name),
        hxNode::readOnly("msanSwComponentSteerVersion", &R::steerVersion),
        hxNode::readOnly("msanSwComponentType", &R::type),
        hxNode::readOnly("msanSwComponentExternalVersion", &R::externalVersion),
    };
    return table;
}

Component::st_BllData Component::splitComponent(const std::string& text, int type) {
    st_BllData component;
    component.type = type;
    // For the text "core x 2.1 7.4" this gives the name "core", steer version "2.1" and external
    // version "7.4"; the second word is dropped. Missing words leave the later strings empty.
    std::istringstream words(text);
    std::string second;  // not shown
    words >> component.name >> second >> component.steerVersion >> component.externalVersion;
    return component;
}

hxResult_t Component::readComponents(ComponentStub stub, int type, std::vector<st_BllData>& components) {
    // The lambda is called with each cursor until it leaves next unset. A record whose next is -1
    // adds nothing and ends the walk.
    return hxNode::walkCursor(sHxModuleName, [&](int cursor, int& next) {
        return hxRpcCall(result(), NETWORK_PROG, rpcNetworkRoutine, [&](CLIENT* c) { return stub(cursor, c); },
                         hxNoStatus, 0, [&](const rpcNetworkSWVersionComp* reply) {
                             // The end mark comes in a record of its own, which holds no component.
                             if (reply->next == -1) return;
                             // Appends rather than replaces, so both kinds of component collect in
                             // the caller's vector.
                             components.push_back(splitComponent(yrpc::textOfField(reply->component), type));
                             next = reply->next;
                         });
    });
}

hxResult_t Component::getSwComponentApplication(std::vector<st_BllData>& components) {
    return readComponents(rpc_network_get_sw_comp_apl_data_1, kApplication, components);
}

hxResult_t Component::getSwComponentPlatform(std::vector<st_BllData>& components) {
    return readComponents(rpc_network_get_sw_comp_plat_data_1, kPlatform, components);
}

hxResult_t Component::_getDataAll(std::vector<st_BllData>& components) {
    // If the application read fails, the platform read is skipped, and any application components
    // already read stay in the vector.
    hxResult_t res = getSwComponentApplication(components);
    if (res.code != 0) return res;
    return getSwComponentPlatform(components);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
