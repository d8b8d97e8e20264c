// What the request core reads of every request, once, before any module: the body (its size)
// and the target's path, and the module the path names.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "hxResult.h"
#include "hxUri.h"

struct request_rec;

namespace hxRequest {

// A tree the handler serves: the path's prefix ("/restconf/data/") and its kind.
struct Root {
    const char* prefix;
    restconfChildResource kind;
};

// The tree a request's path names, and the path after the tree's prefix.
struct Target {
    restconfChildResource kind = RESTCONF_DATA;
    std::string rest;
};

// The root whose prefix begins a path (request_path), or none.
const Root* rootOf(const std::string& path, const Root* roots, size_t count);

// The request core's checks, in this order, on the path as sent (request_path):
// - a body over kMaxRequestBodyBytes is 11 on every method (a declared length without reading;
//   a chunked body read once, the classes later read the bytes read here); broken chunk
//   framing, which the server's input filter answers itself, is answered with the same 11
//   document under the filter's status (body_answered_by_server);
// - a path that begins with none of the roots' prefixes is 14 ("Restconf child resource");
// - a path that does not decode is 17;
// - a write whose path has an empty segment is 14.
// nullopt: the request goes on with `target`; else the result to answer ("HX Main").
std::optional<hxResult_t> readTarget(request_rec* r, const Root* roots, size_t count, Target& target);

// The module level of a path after its tree's prefix: the module's name in slot 0, what follows
// its ":" in slot 1. A write takes the name only as the whole text before ":", or as the whole
// text with at most a "/" after it: anything else ("module/node", "module_:node") leaves slot 0
// a name no module has. A read takes the name its expression matched.
uriParameters moduleLevel(const std::string& rest, bool write);

// The names a write's body could wrap itself in after the path it is sent to (the path after
// its tree's prefix, as moduleLevel reads it): the module's wrapper ("<module>:" and
// "<module>"), then the node of each segment, the module's top container first (the text
// before "=", the first segment's after the module's ":"), bare and as "<module>:<node>".
// A segment that is no node name (a value in the URL, "300", "ge0%2F1") gives none; each name
// once, in path order.
std::vector<std::string> pathNodeNames(const std::string& rest);

// The names of the path the thread dispatches (pathNodeNames), for the scope's life: what the
// body check of every write holds the body's members against (dispatchedPathNames; none
// outside a scope).
class PathScope {
public:
    explicit PathScope(const std::string& rest);
    ~PathScope();
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    std::vector<std::string> previous_;
};
const std::vector<std::string>& dispatchedPathNames();

}  // namespace hxRequest
