// Containers whose children are node classes (a module root, a "system-state", a bridge's
// component): the level routes to a child by name, and a read of the container itself renders
// every child in order, each under its name and each answering its own "fields" query.
//
//     class system_state : public hxNode::Container<system_state> {
//     public:
//         static constexpr const char* sHxModuleName = "system_state";
//         static constexpr const char* kWrappers[] = {"ietf-system:", "system-state"};
//         static constexpr hxNode::Child kChildren[] = {
//             {"clock", clock::clockLevel, clock::http_GET},
//         };
//     };
#pragma once

#include <iterator>

#include "hxNodeCore.h"

namespace hxNode {

using ChildLevel = hxResult_t (*)(uriParameters, request_rec*);
using ChildRead = hxResult_t (*)(uriParameters, rapidjson::Value&, Allocator&, request_rec*);

struct Child {
    const char* name;
    ChildLevel level;  // the URL goes on below the child
    ChildRead read;    // fills the child's value for a read of the container; null: not shown there
};

// Each child's read in order, its value placed under its name; the first failure ends.
hxResult_t readChildren(const char* moduleName, const Child* children, size_t count, rapidjson::Value& value,
                        Allocator& a, request_rec* r);

template <class C>
class Container {
public:
    // Which methods read the container itself; the others answer kMethodNotServedCode.
    static constexpr unsigned kReadMethods = kGet;
    // A read of the container itself for any method, unknown ones included.
    static constexpr bool kReadsWhateverMethod = false;
    static constexpr int kMethodNotServedCode = 12;

    static hxResult_t result() { return hxResult(C::sHxModuleName); }

    // "<child>/...", nothing (the container itself), or another name (14).
    static hxResult_t level(uriParameters in, request_rec* r) {
        if (r == nullptr) return fail(10);
        uriParameters p = parseLevel(in[1], kContainerLevel);
        if (p[0].empty()) return C::http_methods(p, r);
        for (const Child& child : C::kChildren)
            if (p[0] == child.name) return child.level(p, r);
        return fail(14);
    }

    // The container itself: its children rendered, wrapped and written.
    static hxResult_t http_methods(uriParameters p, request_rec* r) {
        if (r == nullptr) return fail(10);
        if (!C::kReadsWhateverMethod && (methodOf(r) & C::kReadMethods) == 0) return fail(C::kMethodNotServedCode);
        // A write read as the container's read takes no body: one wrapped in its path is refused.
        if (isWrite(r)) {
            if (const auto refused = refuseBodyNamedAfterPath(C::sHxModuleName, r)) return *refused;
        }
        return writeWrapped(r, std::begin(C::kWrappers), std::size(C::kWrappers),
                            [&](rapidjson::Value& value, Allocator& a) { return C::http_GET(p, value, a, r); });
    }

    // The container's value, for its own reply or its parent's read.
    static hxResult_t http_GET(uriParameters, rapidjson::Value& value, Allocator& a, request_rec* r) {
        return readChildren(C::sHxModuleName, std::begin(C::kChildren), std::size(C::kChildren), value, a, r);
    }

protected:
    static hxResult_t fail(int code) { return hxResult(C::sHxModuleName, code); }
};

}  // namespace hxNode
