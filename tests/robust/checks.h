// What every reply must be: a success, the module's RESTCONF error document with a status its
// error table gives for the code it names, or Apache's own refusal of a request line that
// never reached the module.
#pragma once

#include <string>

#include "client.h"

namespace robust {

// Empty when the reply conforms; otherwise what is wrong with it. `secret` must appear
// nowhere in the reply.
std::string replyFault(const Request& request, const Response& response, const std::string& secret);

// The code an error document names (the middle part of its first error's "error-tag"), -1 for
// a reply that is no error document of the module.
int errorCode(const Response& response);

// The first error's message ("HX Main: URL has invalid file path; ..."), empty for a reply that
// is no error document of the module.
std::string errorMessage(const Response& response);

// Whether a write's reply took it: 200, with a reply.
bool accepted(const Response& response);

// The reply's status and the code its error document names ("400 code 14"), or "no reply".
std::string statusText(const Response& response);

// True for the exact reply of a module name that the dispatcher knows but does not serve yet.
bool isNotServedYet(const Response& response);

}  // namespace robust
