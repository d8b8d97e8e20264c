// Composite keys: splitting, decoding and matching their parts.
#include "hxNodeKey.h"

#include "hxNodeCore.h"

namespace hxNode {

// Parts are decoded in place, and each present part sets its bit in `given`. Parts not present
// keep whatever `parts` and `numbers` already held.
bool splitCompositeKey(const std::string& raw, const PartKind* kinds, size_t count, Key& key) {
    key.given = 0;
    key.text = raw;
    size_t start = 0;
    for (size_t i = 0;; ++i) {
        const size_t comma = raw.find(',', start);
        std::string part = raw.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // The count check runs before the part is looked at, so a surplus part is refused even
        // when empty: "1,2," with count 2 fails.
        if (i >= count) return false;
        // An empty part leaves its bit clear: in "5,,2" part 1 is absent.
        if (!part.empty()) {
            if (kinds[i] == PartKind::Number) {
                unsigned n = 0;
                if (!decodeNumberKey(part, n)) return false;
                key.set(i, part, n);
            } else {
                // A name part that decodes to nothing is refused.
                if (!decodeNameKey(part) || part.empty()) return false;
                key.set(i, part);
            }
        }
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

bool keyMatches(const Key& key, const Key& filter, const PartKind* kinds, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // Parts the filter lacks match anything.
        if (!filter.has(i)) continue;
        // Interface parts compare by number, not text.
        if (kinds[i] == PartKind::Name ? key.part(i) != filter.part(i) : key.numberOf(i) != filter.numberOf(i))
            return false;
    }
    return true;
}

}  // namespace hxNode
