/*
 * Reads typed members of node file JSON objects. Every reader looks a member up through find,
 * which throws when the container is not an object. An absent member gives the reader's fallback,
 * and a present member of the wrong JSON type throws a NodeFileError that names it. address builds
 * on text and unpacks a dotted quad into one number.
 */
#include "nodefile.h"

#include <cstdio>

namespace nodesim {
namespace nodefile {

namespace {

[[noreturn]] void fail(const char* name, const char* what) {
    throw NodeFileError(std::string("\"") + name + "\" " + what);
}

const rapidjson::Value* find(const rapidjson::Value& obj, const char* name) {
    if (!obj.IsObject()) throw NodeFileError(std::string("\"") + name + "\" is looked for in something not an object");
    auto it = obj.FindMember(name);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

}  // namespace

const rapidjson::Value& object(const rapidjson::Value& v, const char* what) {
    if (!v.IsObject()) throw NodeFileError(std::string(what) + " is not an object");
    return v;
}

const rapidjson::Value::ConstArray list(const rapidjson::Value& obj, const char* name) {
    // Static, so the returned array view still refers to a live value after the call returns.
    static const rapidjson::Value empty(rapidjson::kArrayType);
    const rapidjson::Value* v = find(obj, name);
    if (!v) return empty.GetArray();
    if (!v->IsArray()) fail(name, "is not a list");
    return v->GetArray();
}

std::string text(const rapidjson::Value& obj, const char* name, const char* fallback) {
    const rapidjson::Value* v = find(obj, name);
    // Only a null fallback makes the member required; an empty text fallback is still a fallback.
    if (!v && fallback) return fallback;
    if (!v) throw NodeFileError(std::string("missing \"") + name + "\"");
    if (!v->IsString()) fail(name, "is not a text");
    return v->GetString();
}

unsigned number(const rapidjson::Value& obj, const char* name, unsigned fallback) {
    const rapidjson::Value* v = find(obj, name);
    if (!v) return fallback;
    // IsUint turns away negative numbers, fractions and values beyond the unsigned range.
    if (!v->IsUint()) fail(name, "is not a number");
    return v->GetUint();
}

int integer(const rapidjson::Value& obj, const char* name, int fallback) {
    const rapidjson::Value* v = find(obj, name);
    if (!v) return fallback;
    if (!v->IsInt()) fail(name, "is not a number");
    return v->GetInt();
}

bool flag(const rapidjson::Value& obj, const char* name, bool fallback) {
    const rapidjson::Value* v = find(obj, name);
    if (!v) return fallback;
    if (!v->IsBool()) fail(name, "is not true or false");
    return v->GetBool();
}

unsigned address(const rapidjson::Value& obj, const char* name) {
    std::string t = text(obj, name, "0.0.0.0");
    unsigned a[4];
    char extra;
    if (std::sscanf(t.c_str(), "%u.%u.%u.%u%c", &a[0], &a[1], &a[2], &a[3], &extra) != 4 || a[0] > 255 ||
        a[1] > 255 || a[2] > 255 || a[3] > 255)
        fail(name, "is not an IPv4 address");
    return a[0] << 24 | a[1] << 16 | a[2] << 8 | a[3];
}

}  // namespace nodefile
}  // namespace nodesim
