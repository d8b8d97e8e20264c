// The example tree's classes: only their variation points.
#include "example.h"

#include <cstring>

#include "hxRpcCall.h"
#include "useraccounting.h"

using hxNode::Leaf;

namespace example {

namespace {

// Maps method numbers 0 to 4 to their texts; all three method leaves of auth_list share this
// table.
const hxNode::EnumText kMethodTexts[] = {
    {0, "none"}, {1, "local"}, {2, "radius"}, {3, "tacacs"}, {4, "reject"}};

}  // namespace

// Forwards the parameters and the request to root::level; the child resource argument is not used.
hxResult_t example_(uriParameters params, restconfChildResource, request_rec* r) { return root::level(params, r); }

// ---- auth-list ------------------------------------------------------------------------

CLIENT* auth_list::rpcUserAccountingClient() {
    // The handle is created on the first call and reused afterwards. settings borrows this same
    // client through auth_list::rpcUserAccountingClient.
    static yrpc::Handle handle(USERACCOUNTING_PROG);
    return handle.get();
}

const std::vector<Leaf<auth_list::st_BllData>>& auth_list::leaves() {
    // The table is built once on first use. Its order defines the order of the leaves: the name
    // first, then methods 1 to 3.
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::writable("name", &st_BllData::name),
        hxNode::enumeration("method1", &st_BllData::method1, kMethodTexts, 48, "Method 1"),
        hxNode::enumeration("method2", &st_BllData::method2, kMethodTexts, 48, "Method 2"),
        hxNode::enumeration("method3", &st_BllData::method3, kMethodTexts, 48, "Method 3"),
    };
    return table;
}

hxResult_t auth_list::_getData(const std::string& name, st_BllData& data) {
    hxResult_t res = hxRpcCall(
        result(), USERACCOUNTING_PROG, rpcUserAccountingClient,
        [&](CLIENT* c) { return rpc_ua_get_apl_1(const_cast<char*>(name.c_str()), c); }, hxReplyCode, 40,
        [&](const rpcUaAplResult* reply) {
            // The reply callback copies the list name and the first three entries of methods into
            // data.
            data.name = yrpc::textOfField(reply->aplName);
            data.method1 = reply->methods[0];
            data.method2 = reply->methods[1];
            data.method3 = reply->methods[2];
        });
    // Code 40 is kept only when the backend reports that the list does not exist; any other
    // backend failure reported under 40 becomes 47, so a missing list can be told apart from other
    // errors.
    if (res.code == 40 && res.backendCode != RPC_UA_NO_SUCH_LIST) res.code = 47;
    return res;
}

hxResult_t auth_list::_getNext(const std::string& previous, std::string& next) {
    hxResult_t res = hxRpcCall(
        result(), USERACCOUNTING_PROG, rpcUserAccountingClient,
        [&](CLIENT* c) { return rpc_ua_get_next_apl_1(const_cast<char*>(previous.c_str()), c); }, hxReplyCode, 47,
        [&](const rpcUaAplResult* reply) { next = yrpc::textOfField(reply->aplName); });
    // The end of the backend's list becomes a failure with kEndCode, tagged with this source line;
    // example_a::list::_getNext checks this code to find where the list ends.
    if (res.backendCode == RPC_UA_END_OF_LIST) res = fail(kEndCode, __LINE__);
    return res;
}

// One call creates the list or sets all three methods of an existing one.
hxResult_t auth_list::setAuthListMethods(const st_BllData& data) {
    return hxRpcCall(
        result("Methods"), USERACCOUNTING_PROG, rpcUserAccountingClient,
        [&](CLIENT* c) {
            // The stored method numbers are cast to rpcUaMethod without checks.
            // example_a::list::_createNew calls this with only the name filled in.
            return rpc_ua_create_apl_1(const_cast<char*>(data.name.c_str()), static_cast<rpcUaMethod>(data.method1),
                                       static_cast<rpcUaMethod>(data.method2),
                                       static_cast<rpcUaMethod>(data.method3), c);
        },
        hxReplyIsStatus, 42, hxNoCopy);
}

hxResult_t auth_list::_delete(const std::string& name) {
    return hxRpcCall(
        result(), USERACCOUNTING_PROG, rpcUserAccountingClient,
        [&](CLIENT* c) { return rpc_ua_delete_apl_1(const_cast<char*>(name.c_str()), c); }, hxReplyIsStatus, 44, hxNoCopy);
}

// ---- port -----------------------------------------------------------------------------

const std::vector<Leaf<port::st_BllData>>& port::leaves() {
    // Type codes are sparse (0, 3, 4, 5, 7). Only description and enabled have setters; name and
    // type are written to data but never pushed back.
    static const hxNode::EnumText kTypes[] = {{0, "ethernet"}, {3, "gpon"}, {4, "onu"}, {5, "vgem"}, {7, "lag"}};
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::writable("name", &st_BllData::name),
        hxNode::writable("description", &st_BllData::description, "Description", setPortDescription),
        hxNode::writable("enabled", &st_BllData::enabled, "Admin state", setPortEnabled),
        hxNode::enumeration("type", &st_BllData::type, kTypes, 28),
    };
    return table;
}

hxResult_t port::_getNext(unsigned position, unsigned& index, std::string& name) {
    rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
    // type is set to ETHERNET first, so the check below does not fire if the lookup leaves type
    // untouched.
    hxResult_t res = hxBll::interfaces::get_NextInterface(position, index, name, type);
    // An ETHERNET_OTHER interface is reported with code 137 even though the lookup itself
    // succeeded.
    if (res.code == 0 && type == RPC_IFC_TYPE_ETHERNET_OTHER) res.code = 137;
    return res;
}

hxResult_t port::_getData(unsigned index, st_BllData& data) {
    hxResult_t res = hxBll::interfaces::interface_idToString(index, data.name);
    // Each getter runs only while every earlier one succeeded, so the first failure is what gets
    // returned.
    if (res.code == 0) res = hxBll::interfaces::get_Description(index, data.description);
    int state = 0;
    if (res.code == 0) res = hxBll::interfaces::get_AdminState(index, state);
    rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
    if (res.code == 0) res = hxBll::interfaces::get_Type(index, type);
    // These fields are filled in even after a failure; in that case enabled falls back to false
    // and type to ETHERNET from the defaults above.
    data.index = index;
    data.enabled = state != 0;
    data.type = type;
    return res;
}

hxResult_t port::setPortDescription(const st_BllData& data) {
    // Uses data.index, so data must come from _getData before a write is sent.
    return hxBll::interfaces::set_Description(data.index, data.description);
}

hxResult_t port::setPortEnabled(const st_BllData& data) {
    // true is sent as 1 and false as 0.
    return hxBll::interfaces::set_AdminState(data.index, data.enabled ? 1 : 0);
}

// ---- settings -------------------------------------------------------------------------

const std::vector<Leaf<settings::st_BllData>>& settings::leaves() {
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::writable("default-auth-list", &st_BllData::defaultAuthList, "Default list", setDefaultAuthList),
        hxNode::readOnly("max-users", &st_BllData::maxUsers),
    };
    return table;
}

hxResult_t settings::_getData(st_BllData& data) {
    // The limit is fixed rather than read from the backend. It is set before the call, so it is
    // present even if the call fails.
    data.maxUsers = 10;
    return hxRpcCall(
        result(), USERACCOUNTING_PROG, auth_list::rpcUserAccountingClient,
        [&](CLIENT* c) { return rpc_ua_get_user_data_1(-1, c); }, hxReplyCode, 47,
        [&](const rpcUaUserDataResult* reply) { data.defaultAuthList = yrpc::textOfField(reply->aplName); });
}

hxResult_t settings::setDefaultAuthList(const st_BllData& data) {
    return hxRpcCall(
        result(), USERACCOUNTING_PROG, auth_list::rpcUserAccountingClient,
        [&](CLIENT* c) { return rpc_ua_set_default_apl_1(const_cast<char*>(data.defaultAuthList.c_str()), c); },
        hxReplyIsStatus, 46, hxNoCopy);
}

}  // namespace example

// ---- Gen A ----------------------------------------------------------------------------

namespace example_a {

namespace {
// The module's debug switch, read and changed by the debug verbs answered in example_a_.
hxNode::DebugSwitch moduleDebug;
}

hxResult_t lists_(uriParameters params, request_rec* r, rapidjson::Value& value, hxNode::Allocator& a);

// The module entry owns the document and writes it once the whole walk succeeded.
hxResult_t example_a_(uriParameters params, restconfChildResource, request_rec* r) {
    hxResult_t res = hxResult("Example A");
    // A missing request gives code 10 before any parsing is done.
    if (r == nullptr) {
        res.code = 10;
        return res;
    }
    uriParameters top = hxNode::parseLevel(params[1], hxNode::kContainerLevel);
    // Debug verbs are answered before the child name is checked. Any other child than "lists"
    // gives 14.
    if (hxNode::isDebugVerb(top[0])) return hxNode::answerDebugVerb("Example A", top[0], moduleDebug);
    if (top[0] != "lists") {
        res.code = 14;
        return res;
    }
    // The walk fills the lists object inside the document, which writeGenADocument emits with the
    // "example-a:" prefix.
    return hxNode::writeGenADocument(r, "example-a:", "lists", [&](rapidjson::Value& lists, hxNode::Allocator& a) {
        return lists_(top, r, lists, a);
    });
}

// The container level: its one child is the list, whose array goes under the list's name.
hxResult_t lists_(uriParameters params, request_rec* r, rapidjson::Value& value, hxNode::Allocator& a) {
    uriParameters p = hxNode::parseLevel(params[1], hxNode::kGenALevel);
    hxResult_t res = hxResult("Example A");
    // Accepts either no child at all or the list's entry name; anything else gives 14.
    if (!p[0].empty() && p[0] != list::kEntryName) {
        res.code = 14;
        return res;
    }
    rapidjson::Value entries(rapidjson::kArrayType);
    res = list::http_methods(p, r, entries, a);
    // The array is attached only for a successful GET. For other methods http_methods does the
    // work and the entries are discarded.
    if (res.code == 0 && hxNode::methodOf(r) == hxNode::kGet) value.AddMember("list", entries, a);
    return res;
}

const std::vector<Leaf<list::st_BllData>>& list::leaves() {
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::keyLeaf("number", &st_BllData::number),
        hxNode::writable("name", &st_BllData::name),
    };
    return table;
}

hxResult_t list::_getNext(unsigned found, unsigned& number, std::string& name) {
    std::string previous;
    hxResult_t res = result();
    // The backend has no numbering, so position found is reached by walking names from the start
    // found+1 times. For example, found 2 takes three calls and yields the third name. The walk
    // stops early on any nonzero code.
    for (unsigned k = 0; k <= found && res.code == 0; ++k) {
        res = example::auth_list::_getNext(previous, name);
        previous = name;
    }
    number = found;
    // Translates the auth_list end code into this class's own end code.
    if (res.code == example::auth_list::kEndCode) res.code = kEndCode;
    return res;
}

hxResult_t list::_getData(unsigned number, st_BllData& data) {
    hxResult_t res = _getNext(number, data.number, data.name);
    // Reading a number past the end of the list is reported as 40.
    if (res.code == kEndCode) res.code = 40;
    return res;
}

hxResult_t list::_createNew(st_BllData& data) {
    example::auth_list::st_BllData entry;
    // Only the name is copied; the methods stay at entry's defaults when the list is created.
    entry.name = data.name;
    return example::auth_list::setAuthListMethods(entry);
}

hxResult_t list::_delete(unsigned number) {
    st_BllData data;
    // The number is resolved to a name first; a failure, such as 40 for a number past the end, is
    // returned without deleting anything.
    hxResult_t res = _getData(number, data);
    if (res.code != 0) return res;
    return example::auth_list::_delete(data.name);
}

}  // namespace example_a
