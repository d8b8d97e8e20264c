// The Gen A routers and whole-node reads (hxNodeGenA.h); no Apache calls, so that they are
// tested on their own (the module entry, which writes, is in hxNodeGenAEntry.cpp).
#include "hxNodeGenA.h"

#include <syslog.h>

namespace hxNode {

bool nameEndsWell(const std::string& text, const std::string& name, bool keys) {
    if (text.size() == name.size()) return true;
    const char next = text[name.size()];
    return next == '/' || next == '?' || (keys && (next == '=' || next == ','));
}


namespace genA {

bool isGet(const request_rec* r) { return methodOf(r) == kGet; }

// Number keys after "<name>=": decimal numbers separated by ",", each within 32 signed bits;
// more than the level takes are passed over on a GET, refused on a write. "<name>,a,b" leaves
// the first key out. A name key is any text the level's expression took.
bool keysWell(const std::string& text, const std::string& name, unsigned keySlots, GenAKeyKind kind,
              const request_rec* r) {
    if (text.size() == name.size() || (text[name.size()] != '=' && text[name.size()] != ',')) return true;
    if (kind == GenAKeyKind::Name) return true;
    const size_t end = text.find_first_of("/?", name.size());
    const std::string raw = text.substr(name.size() + 1, end == std::string::npos ? std::string::npos : end - name.size() - 1);
    unsigned count = text[name.size()] == ',' ? 1 : 0;
    size_t start = 0;
    while (true) {
        const size_t comma = raw.find(',', start);
        const std::string part = raw.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        unsigned number = 0;
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos ||
            !decodeNumberKey(part, number) || number > 0x7FFFFFFFu)
            return false;
        ++count;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return count <= keySlots || !isWrite(r);
}

bool decodeNameKeys(uriParameters& p, unsigned keySlots) {
    for (unsigned slot = 1; slot <= keySlots; ++slot) {
        if (p[slot].empty()) continue;
        std::string key = p[slot];
        if (!decodeNameKey(key)) return false;
        p[slot] = key;
    }
    return true;
}

// A child's value into its router's: under its name, or its members directly.
void join(Join how, const char* name, rapidjson::Value& filled, rapidjson::Value& value, Allocator& a) {
    if (how == Join::Whole) {
        value = filled;
        return;
    }
    if (!value.IsObject()) value.SetObject();
    if (how == Join::Member) {
        value.AddMember(rapidjson::StringRef(name), filled, a);
        return;
    }
    if (how == Join::Array) {
        rapidjson::Value array(rapidjson::kArrayType);
        array.PushBack(filled, a);
        value.AddMember(rapidjson::StringRef(name), array, a);
        return;
    }
    for (auto& m : filled.GetObject()) value.AddMember(m.name, m.value, a);
}

bool fieldsOnly(request_rec* r) {
    std::vector<std::string> tokens;
    bool all = true;
    check_url_query_args(r, tokens, all);
    return !tokens.empty() && tokens[0] == "fields";
}

void traceNothingRead(const DebugSwitch& debug, const char* function, int line) {
    if (debug.on) hxSyslog(LOG_ERR, "%s:%d ret == false \n", function, line);
}

}  // namespace genA

hxResult_t routeGenA(const GenARouter& router, uriParameters in, request_rec* r, rapidjson::Value& value,
                     Allocator& a) {
    return genA::route(router, in, r, value, a);
}

hxResult_t readAllGenA(const GenARouter& router, uriParameters p, request_rec* r, rapidjson::Value& value,
                       Allocator& a) {
    return genA::combine(router.moduleName, router.allFunction, router.debug, router.children, router.count,
                         router.combine, p, r, value, a);
}

hxResult_t genADebugSet(const char* moduleName, DebugSwitch& debug, bool on, const char* function) {
    return setDebug(moduleName, debug, on, function);
}

hxResult_t genAModuleAll(const GenAModule& module, uriParameters p, request_rec* r, rapidjson::Value& value,
                         Allocator& a) {
    return genA::combine(module.moduleName, module.allFunction, module.debug, module.tops, module.count,
                         module.combine, p, r, value, a);
}

}  // namespace hxNode
