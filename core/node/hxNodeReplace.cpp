#include "hxNodeReplace.h"

#include <syslog.h>

namespace hxNode {

const char* const kNotRestoredInfo = "previous entry not restored";

hxResult_t RemoveAndAdd::run(const Step& remove, const Step& add, const Step& restore) {
    auto held = serialise();
    hxResult_t res = remove();
    if (res.code != 0) return res;
    res = add();
    if (res.code == 0) return res;
    // Whether the add was refused or not answered, the entry is gone unless it is added back.
    hxResult_t restored = restore();
    if (restored.code == 0) return res;
    res.info = res.info.empty() ? kNotRestoredInfo : res.info + "; " + kNotRestoredInfo;
    hxResult_t logged = restored;
    convertErrorCodeToHttpCode(logged);
    logged = hxLoggedResult(logged);
    hxSyslog(LOG_ERR, "%s:%d [%s] %s: %d,%d: %s", __func__, __LINE__, res.moduleName.c_str(), kNotRestoredInfo,
             logged.code, logged.backendCode, logged.message.c_str());
    return res;
}

}  // namespace hxNode
