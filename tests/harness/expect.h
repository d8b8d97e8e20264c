// The replies end-to-end tests expect, written as the module writes them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "http.h"

namespace e2e {

// Compact JSON re-indented as the module writes its replies (four blanks, members in order).
std::string pretty(const std::string& compact);

// A success reply with the given document.
Reply ok(const std::string& compact);

// The RESTCONF error document of one error; `message` is the whole "error-message" text.
Reply error(int status, int code, int backend, const std::string& message);

// The error of a class that names itself in the message:
// "<name>: <text> '<detail>'; <info>" (the detail part only when there is one).
Reply failure(int status, int code, const std::string& name, const std::string& text, const std::string& detail = "",
              int backend = 0, const std::string& info = "");

// A request and the reply it must get, a row of a test's table.
struct Exchange {
    const char* method;
    std::string path;
    std::string body;
    Reply reply;
};

// The errors of one class, whose messages read "<name>: <text>" and then `close` ("; " where
// the class ends its text so).
struct Refusal {
    explicit Refusal(std::string name, std::string close = "") : name(std::move(name)), close(std::move(close)) {}
    std::string name;
    std::string close;
    Reply operator()(int status, int code, int backend, const std::string& text) const {
        return error(status, code, backend, name + ": " + text + close);
    }
};

// A MIB module's list: {"<module>:": {"<module>": {"<table>": {"<entry>": [entries]}}}}.
Reply mibTable(const std::string& module, const std::string& table, const std::string& entry,
               const std::vector<std::string>& entries);
// A MIB module's container: {"<module>:": {"<module>": {"<container>": {leaves}}}}.
Reply mibContainer(const std::string& module, const std::string& container, const std::string& leaves);

}  // namespace e2e
