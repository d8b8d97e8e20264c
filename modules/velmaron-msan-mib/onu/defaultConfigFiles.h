// The ONUs' default configuration files, in one directory of the node: msanOnuGlobal fetches
// them there, msanOnuDefaultConfigFileTable lists and removes them, msanOnuCfgTable gives an
// ONU one of them.
#pragma once

#include <string>
#include <vector>

#include "hxFile.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// The directory, without a trailing "/".
inline constexpr const char* kOnuDefaultConfigDirectory = "/opt/qn4751/neroot/active/etc/config/onu-default";

// The directory's regular files (listFiles: 0, or the failure in `error`).
inline int listDefaultConfigFiles(std::vector<stFileAttrib>& files, st_ErrMsg& error) {
    // listFiles takes the trailing "/".
    return listFiles(std::string(kOnuDefaultConfigDirectory) + "/", "", e_DType_regular, files, error);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
