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

std::string pathOf(const std::string& text) { return text.substr(0, text.find('?')); }

namespace {

bool isGet(const request_rec* r) { return methodOf(r) == kGet; }

// The keys after "<name>=": decimal numbers separated by ",", each within 32 signed bits; more
// than the level takes are passed over on a GET, refused on a write. "<name>,a,b" leaves the
// first key out.
bool keysWell(const std::string& text, const std::string& name, unsigned keySlots, const request_rec* r) {
    if (text.size() == name.size() || (text[name.size()] != '=' && text[name.size()] != ',')) return true;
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

// A child's value into its router's: under its name, or its members directly.
void join(const GenAChild& child, rapidjson::Value& filled, rapidjson::Value& value, Allocator& a) {
    if (!value.IsObject()) value.SetObject();
    if (child.join == Join::Member) {
        value.AddMember(rapidjson::StringRef(child.name), filled, a);
        return;
    }
    for (auto& m : filled.GetObject()) value.AddMember(m.name, m.value, a);
}

hxResult_t callChild(const GenAChild& child, const uriParameters& p, request_rec* r, rapidjson::Value& value,
                     Allocator& a) {
    rapidjson::Value filled(rapidjson::kObjectType);
    hxResult_t res = child.methods(p, r, filled, a);
    if (res.code == 0 && isGet(r)) join(child, filled, value, a);
    return res;
}

hxResult_t combine(const char* moduleName, const char* function, DebugSwitch& debug, const GenAChild* children,
                   size_t count, Combine how, const uriParameters& p, request_rec* r, rapidjson::Value& value,
                   Allocator& a) {
    std::vector<std::string> tokens;
    bool all = true;
    check_url_query_args(r, tokens, all);
    const bool fields = !tokens.empty() && tokens[0] == "fields";
    rapidjson::Value collected(rapidjson::kObjectType);
    hxResult_t res = hxResult(moduleName);
    bool read = false;
    for (size_t i = 0; i < count; ++i) {
        if (fields && !children[i].readWithFields) continue;
        res = callChild(children[i], p, r, collected, a);
        read = read || (res.code == 0 && isGet(r));
    }
    if (how == Combine::LastResult) {
        value = collected;
        return res;
    }
    if (read) {
        value = collected;
        return hxResult(moduleName);
    }
    if (debug.on) hxSyslog(LOG_ERR, "%s:%d ret == false \n", function, __LINE__);
    return res;
}

}  // namespace

hxResult_t routeGenA(const GenARouter& router, uriParameters in, request_rec* r, rapidjson::Value& value,
                     Allocator& a) {
    const std::string text = in[1];
    uriParameters p = parseLevel(text, router.level);
    traceGenASlots(router.debug, router.function, __LINE__, p, router.traceSlots);
    if (p[0].empty() && pathOf(text).empty()) {
        if (!isGet(r)) return hxResult(router.moduleName);
        return readAllGenA(router, p, r, value, a);
    }
    for (size_t i = 0; i < router.count; ++i) {
        const GenAChild& child = router.children[i];
        if (p[0] != child.name || !nameEndsWell(text, p[0], true)) continue;
        // The comma form leaves out a first key of several.
        if (router.keySlots < 2 && text.size() > p[0].size() && text[p[0].size()] == ',') continue;
        if (!keysWell(text, p[0], router.keySlots, r)) {
            traceFailureCode(router.debug, router.function, __LINE__, 17);
            return hxResult(router.moduleName, 17);
        }
        return callChild(child, p, r, value, a);
    }
    traceFailureCode(router.debug, router.function, __LINE__, 14);
    return hxResult(router.moduleName, 14);
}

hxResult_t readAllGenA(const GenARouter& router, uriParameters p, request_rec* r, rapidjson::Value& value,
                       Allocator& a) {
    return combine(router.moduleName, router.allFunction, router.debug, router.children, router.count, router.combine,
                   p, r, value, a);
}

hxResult_t genADebugSet(const char* moduleName, DebugSwitch& debug, bool on) {
    return setDebug(moduleName, debug, on, "debugSet");
}

hxResult_t genAModuleAll(const GenAModule& module, uriParameters p, request_rec* r, rapidjson::Value& value,
                         Allocator& a) {
    return combine(module.moduleName, module.allFunction, module.debug, module.tops, module.count,
                   Combine::AnySuccess, p, r, value, a);
}

}  // namespace hxNode
