// The verdict on one write the mutation oracle sent in place of a write a client sends (through
// a changed URL, with another body, or as the read-only user), from its reply and what the
// module shows after it; and the lists of what may answer otherwise than refused, each with its
// reason.
#pragma once

#include <string>

#include "urlfamilies.h"

namespace robust {

// What the changed write must do.
enum class Want {
    Refused,       // refused, nothing changed
    RefusedOrOwn,  // refused with nothing changed, or exactly the change of the write as a client sends it
    Own,           // exactly the change of the write as a client sends it (a keyed DELETE repeating its key)
    Forbidden,     // the read-only user's write: 403, nothing changed
};

struct Outcome {
    Want want = Want::Refused;
    bool answered = true;  // a reply came
    long status = 0;
    int code = -1;             // the error document's code, -1 for none
    bool fromCore = false;     // the error names the request core ("HX Main")
    bool changed = false;      // the module shows a change
    bool sameAsOwn = false;    // the module shows what the write as a client sends it left
    bool harmless = false;     // a 200 with nothing changed is listed for this write and mutation
    int wantCode = -1;         // the code a refusal must name, -1 for any
    bool wantCore = false;     // and the request core must make it
};

// Empty when the outcome is what was wanted; otherwise what is wrong, for the report.
std::string verdict(const Outcome& outcome);

// A write through a mutated URL that may answer 200 and change nothing, where the write's own
// segments stand intact: listed by the write's node path (no keys), method and mutation.
bool harmless200(const std::string& method, const std::string& path, const UrlMutation& mutation);

// A mutated POST or PATCH that may make its own URL's change: a leaf of the node after it.
bool ownChangeListed(const std::string& method, const UrlMutation& mutation);

// Writes left unmutated, with the reason: the ACL statistics interval is a leaf whose DELETE
// reads the value after it ("/<value>", "=<value>").
bool notMutated(const std::string& method, const std::string& path);

}  // namespace robust
