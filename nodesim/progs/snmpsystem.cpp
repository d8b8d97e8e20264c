// Network daemon: the SNMP system identity (contact, location, host name).
#include "network.h"
#include "nodefile.h"
#include "reply.h"
#include "sim.h"
#include "snmpsystem_state.h"

namespace nodesim {

namespace {
const RegisterSection<SnmpSystem> registered("snmpSystem");
}  // namespace

// The member must be an object. Each of the three texts is optional and reads as empty when it is
// absent.
void SnmpSystem::load(const rapidjson::Value& member) {
    nodefile::object(member, "\"snmpSystem\"");
    contact = nodefile::text(member, "contact", "");
    location = nodefile::text(member, "location", "");
    name = nodefile::text(member, "name", "");
}

}  // namespace nodesim

// The reply is one static record that every call reuses; the three stored texts are copied into it
// on each call.
rpcSnmpSystemConfig* rpc_network_snmpsystem_get_1_svc(struct svc_req*) {
    static rpcSnmpSystemConfig r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcSnmpSystemConfig);
    const auto& s = nodesim::state<nodesim::SnmpSystem>();
    nodesim::putText(r.contact, s.contact);
    nodesim::putText(r.location, s.location);
    nodesim::putText(r.name, s.name);
    return &r;
}

// The daemon's record holds 31 characters and the terminating NUL; longer texts are refused.
rpcNetworkResult* rpc_network_snmpsystem_change_1_svc(char* text, rpcSnmpSystemSelector selector, struct svc_req*) {
    static rpcNetworkResult r;
    // A null text counts as empty. An empty text passes the length check and clears the chosen
    // field.
    std::string value = text ? text : "";
    auto& s = nodesim::state<nodesim::SnmpSystem>();
    std::string* field = selector == NETWORK_SNMP_SYSTEM_CONTACT    ? &s.contact
                         : selector == NETWORK_SNMP_SYSTEM_LOCATION ? &s.location
                         : selector == NETWORK_SNMP_SYSTEM_NAME     ? &s.name
                                                                    : nullptr;
    // A field changes only when size < 32, so 31 characters are kept and 32 are refused. An
    // unknown selector leaves field null and answers NETWORK_ERROR; the null test comes first, so
    // *field is only written once it is known.
    r = (field != nullptr && value.size() < 32) ? NETWORK_OK : NETWORK_ERROR;
    if (r == NETWORK_OK) *field = value;
    return &r;
}
