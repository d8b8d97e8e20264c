// A change that a daemon makes only by removing an entry and adding it again (it has no call
// that changes one in place). The class checks the whole request before the remove; this step
// puts the previous entry back when the add is refused, so that a failed write loses nothing.
//
//     static hxNode::RemoveAndAdd& replacement() { static hxNode::RemoveAndAdd r; return r; }
//     auto held = replacement().serialise();          // around the whole write
//     ...
//     return replacement().run([&] { return remove(old); }, [&] { return add(wanted); },
//                              [&] { return add(old); });
#pragma once

#include <functional>
#include <mutex>

#include "hxResult.h"

namespace hxNode {

// The info of a refused add whose previous entry could not be added back either.
extern const char* const kNotRestoredInfo;  // "previous entry not restored"

class RemoveAndAdd {
public:
    using Step = std::function<hxResult_t()>;

    // The writes of one table, one at a time inside the process: none sees or makes the moment
    // between a remove and its add. A class holds it for each whole write (its reads before the
    // remove included); run() takes it as well.
    std::unique_lock<std::recursive_mutex> serialise() { return std::unique_lock<std::recursive_mutex>(mutex_); }

    // `remove`, then `add`. A failed remove is the answer, and nothing changed. A failed add is
    // the answer once `restore` has added the previous entry back; when that fails too, the
    // answer's info says so (kNotRestoredInfo) and a level-3 syslog line names the restore's
    // failure, its detail as syslog may show it.
    hxResult_t run(const Step& remove, const Step& add, const Step& restore);

private:
    std::recursive_mutex mutex_;
};

}  // namespace hxNode
