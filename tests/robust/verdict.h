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
    Kept,          // a kept form of the write (a leaf of its node after it): exactly the write's change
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
    std::string wantNamed;     // and its message must name this member ('<name>'), "" for any
    std::string message;       // the error document's message
    bool trailingSlash = false;  // a kept form: the leaf written with a "/" after it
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

// A keyed DELETE's URL with another body, or a listed write's body wrapped.
struct BodyCase {
    std::string body;
    Want want = Want::Refused;
    int wantCode = -1;      // the code a refusal must name, -1 for any
    std::string wantNamed;  // the member that refusal's message must name, "" for any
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

// The wrapper family. The names of the nodes of a write's path (below "/restconf/data/",
// "<module>:a/b=k/c"): the target's, each node's above it (the module's top container among
// them) and, where the URL stops at a table, its entry node's (`entryBelow`, "" for none), each
// bare and qualified by the module ("<module>:<node>"); then the module wrappers its GET writes
// ("<module>:", "<module>"). Each once, the target's first.
std::vector<std::string> wrapperNames(const std::string& path, const std::string& entryBelow);

// The names a write's readers take as a body's top-level member, by what the member holds.
struct TakenNames {
    std::set<std::string> any;     // whatever it holds
    std::set<std::string> object;  // holding an object
    std::set<std::string> array;   // holding an array
    bool takes(const std::string& name, bool array) const;
};

// The names taken at a table: the top-level members of the bodies its listed writes of one
// method group send (POST and PATCH share their readers, DELETE has its own): an entry form
// where it holds an object or an array (in that shape), a leaf's own member after "/<leaf>"
// (in any); and the names the classes declare taken below a node of their path (the bridge port
// map's "port-map", the ERP profile's "timers", the ACL's "aces", storm control's "action"), and
// the entry forms the tables' readers take where their listed bodies are flat (the ACL rule
// tables' lists, an L2CP profile's object on DELETE, ...), for DELETE (`forDelete`) or the writes.
TakenNames takenNames(const std::vector<std::string>& listedBodies, bool forDelete = false);

// A listed write's body wrapped in each name, as an object ({"<name>":<body>}) and as a list
// ({"<name>":[<body>]}); an array body has each of its elements wrapped so. Each must be refused
// with 21 naming the wrapper, nothing changed; the names `taken` takes in that shape are left out.
std::vector<BodyCase> wrappedBodies(const std::string& body, const std::vector<std::string>& names,
                                    const TakenNames& taken);

// The kept forms: the leaves and leaf-lists of a node's object as its GET shows it, each a
// member holding no object and no array of objects (an empty array tells neither: left out).
std::vector<std::string> nodeLeaves(const rapidjson::Value& node);

// Why a listed write is sent no kept forms, "" when it is: its URL carries a value.
std::string keptFormsLeftOut(const std::string& path);

// Why a leaf of a write's node is sent no kept forms, "" when it is: the server answers a write
// through it otherwise by design.
std::string keptLeafLeftOut(const std::string& path, const std::string& leaf);

// The round trip's integer values, as JSON.
const std::vector<std::string>& roundTripValues();

// Why a member sent as the given value is not judged by the round trip: the reason that covers
// that value; "" where none does.
std::string roundTripExemption(const std::string& member, const std::string& value);

}  // namespace robust
