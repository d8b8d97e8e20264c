// The key forms of the profile lists that take two parts: the whole key in slot 1, for the
// template to split at its comma and decode part by part.
#include "hxNodeMibProfile.h"

namespace hxNode {

const Expression kProfileKeyB = {
    "([a-zA-Z0-9\\-]+)(=(([0-9a-zA-Z%_~\\.\\-]+)(,([0-9]+))?))?(\\/([a-zA-Z0-9\\-]+))?", {1, 3, 8}, 3};

const Expression kProfileKeyD = {
    "([a-zA-Z0-9\\-]+)(=((" HX_INTERFACE_KEY ")(,([0-9a-zA-Z%_~\\.\\-]+))?))?(\\/([a-zA-Z0-9\\-]+))?",
    {1, 3, 12},
    3};

const Expression kProfileKeyE = {
    "([a-zA-Z0-9\\-]+)(=((" HX_INTERFACE_KEY ")(,([a-zA-Z0-9_\\ \\-]+))?))?(\\/([a-zA-Z0-9\\-]+))?",
    {1, 3, 12},
    3};

}  // namespace hxNode
