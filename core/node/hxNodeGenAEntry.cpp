// The Gen A module entry: it writes the document of a GET and the output of an operation (hxNodeGenA.h).
#include "hxNodeGenA.h"

#include <syslog.h>

namespace hxNode {

hxResult_t genAModuleEntry(const GenAModule& module, uriParameters params, restconfChildResource kind,
                           request_rec* r) {
    // A missing request answers 10 before the resource kind is looked at.
    if (r == nullptr) return hxResult(module.moduleName, 10);
    // A module without an operations router falls through to the check below, so its operations
    // resource answers 14 with the detail text.
    if (kind == RESTCONF_OPERATIONS && module.operations != nullptr) return genAModuleOperations(module, params, r);
    if (kind != RESTCONF_DATA) {
        hxResult_t res = hxResult(module.moduleName, 14);
        res.detail = "Restconf child resource";
        return res;
    }
    return genAModuleData(module, params, r);
}

hxResult_t genAModuleData(const GenAModule& module, uriParameters params, request_rec* r) {
    const std::string text = params[1];
    uriParameters p = parseLevel(text, kContainerLevel);
    traceGenASlots(module.debug, module.dataFunction, __LINE__, p, 4);
    // An empty path or a lone "/" is the whole module: a GET writes `whole` under the member, and
    // any other method goes to answerUnreadWrite.
    if (p[0].empty() && (text.empty() || text == "/")) {
        if (!(methodOf(r) == kGet)) return answerUnreadWrite(module.moduleName, r);
        const char* const names[] = {module.member};
        return writeWrapped(r, names, 1, [&](rapidjson::Value& v, Allocator& a) { return module.whole(p, r, v, a); });
    }
    // Keys are not allowed here: "node=1" ends the name badly and falls to 14.
    if (nameEndsWell(text, p[0], false)) {
        // The debug verbs are matched before the top nodes, so they answer even where a top has
        // the same name.
        const DebugVerb verb = debugVerbOf(p[0]);
        if (verb == DebugVerb::Get) return answerDebugVerb(module.moduleName, p[0], module.debug);
        if (verb != DebugVerb::None)
            return genADebugSet(module.moduleName, module.debug, verb == DebugVerb::Enable, module.debugSetName);
        for (size_t i = 0; i < module.count; ++i) {
            const GenAChild& top = module.tops[i];
            if (p[0] != top.name) continue;
            // A GET wraps the router's value as {member: {top: value}}.
            if ((methodOf(r) == kGet)) {
                const char* const names[] = {module.member, top.name};
                return writeWrapped(r, names, 2,
                                    [&](rapidjson::Value& v, Allocator& a) { return top.methods(p, r, v, a); });
            }
            // A write still runs the top's router, but its value goes into a throwaway object
            // backed by a local document and is never written.
            rapidjson::Document doc;
            rapidjson::Value dropped(rapidjson::kObjectType);
            return top.methods(p, r, dropped, doc.GetAllocator());
        }
    }
    traceFailureCode(module.debug, module.dataFunction, __LINE__, 14);
    return hxResult(module.moduleName, 14);
}

// One body, never two documents: the output goes out only after the operation succeeded.
hxResult_t genAModuleOperations(const GenAModule& module, uriParameters params, request_rec* r) {
    // The output is wrapped under the member alone, with no node name.
    const char* const names[] = {module.member};
    return writeWrapped(r, names, 1,
                        [&](rapidjson::Value& v, Allocator& a) { return module.operations(params, r, v, a); });
}

}  // namespace hxNode
