// Readers of node description file members for the sections' load(): each names the member
// it could not take (NodeFileError).
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "section.h"

namespace nodesim {
namespace nodefile {

// `what` as an object; `what` names it in the error.
const rapidjson::Value& object(const rapidjson::Value& v, const char* what);
// The member as a list; an absent one is an empty list.
const rapidjson::Value::ConstArray list(const rapidjson::Value& obj, const char* name);
// A text; without a fallback the member must be there.
std::string text(const rapidjson::Value& obj, const char* name, const char* fallback = nullptr);
unsigned number(const rapidjson::Value& obj, const char* name, unsigned fallback);
int integer(const rapidjson::Value& obj, const char* name, int fallback);
bool flag(const rapidjson::Value& obj, const char* name, bool fallback);
// A dotted IPv4 address, most significant byte first; absent is 0.0.0.0.
unsigned address(const rapidjson::Value& obj, const char* name);

}  // namespace nodefile
}  // namespace nodesim
