// The names a write's path gives its nodes (hxRequest.h); no Apache calls, so that they are
// tested on their own.
#include <algorithm>
#include <cctype>

#include "hxRequest.h"

namespace hxRequest {

namespace {

// A node's name as a schema writes it: a letter or "_" first, then letters, digits, "_", "-"
// and ".".
bool isSchemaName(const std::string& text) {
    if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) return false;
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

thread_local std::vector<std::string> dispatchedNames;

}  // namespace

std::vector<std::string> pathNodeNames(const std::string& rest) {
    std::vector<std::string> names;
    const auto add = [&](const std::string& name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    const size_t firstEnd = rest.find('/');
    const std::string first = rest.substr(0, firstEnd);
    const size_t colon = first.find(':');
    const std::string module = first.substr(0, colon);
    if (!isSchemaName(module)) return names;
    add(module + ":");
    add(module);
    size_t start = colon == std::string::npos ? (firstEnd == std::string::npos ? rest.size() : firstEnd) : colon + 1;
    while (start < rest.size()) {
        const size_t end = std::min(rest.find('/', start), rest.size());
        const std::string segment = rest.substr(start, end - start);
        const std::string node = segment.substr(0, segment.find('='));
        if (isSchemaName(node)) {
            add(node);
            add(module + ":" + node);
        }
        start = end + 1;
    }
    return names;
}

PathScope::PathScope(const std::string& rest) : previous_(std::move(dispatchedNames)) {
    dispatchedNames = pathNodeNames(rest);
}

PathScope::~PathScope() { dispatchedNames = std::move(previous_); }

const std::vector<std::string>& dispatchedPathNames() { return dispatchedNames; }

}  // namespace hxRequest
