// The verdict on one write the mutation oracle sent in place of a write a client sends (through
// a changed URL, with another body, or as the read-only user), from its reply and what the
// module shows after it; and the lists of what may answer otherwise than refused, each with its
// reason.
#pragma once

#include <set>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "reach.h"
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

// Keyed DELETEs whose body says what goes beside the URL's key, under the members the writes
// read: a body of the key members the GET shows is no repeat of the URL's key there, so only the
// bodies naming another entry are judged.
bool deleteBodyNamesWhatGoes(const std::string& path);

// A keyed DELETE's URL with another body.
struct BodyCase {
    std::string body;
    Want want = Want::Refused;
    int wantCode = -1;  // the code a refusal must name, -1 for any
    std::string what;
};

// How the reports name a body form ("flat", "{"<Entry>":[...]}").
const char* formName(BodyForm form);

// The object a body of the given form names its entry in (`entryName`: the wrapper's member),
// null where it has none: the body itself (no body: the flat form), the object or the first
// element under the wrapper, or the first element of the array.
rapidjson::Value* entryObjectIn(rapidjson::Value& body, BodyForm form, const std::string& entryName);

// The bodies of a keyed DELETE from one that repeats the URL's key in `form` (`entry`: the
// list's entry name): that body, which must make the change of the DELETE without one; and
// the same with each member changed in turn, naming another entry (or a value its reader
// refuses), which must be refused with nothing changed.
std::vector<BodyCase> keyBodies(const std::string& body, BodyForm form, const std::string& entry);

// From a flat body that repeats the URL's key: each wrapper named after the entry node in a
// form the table's readers do not take (`read`), which must answer 21 with nothing changed.
std::vector<BodyCase> wrapperBodies(const std::string& flat, const std::set<BodyForm>& read, const std::string& entry);

}  // namespace robust
