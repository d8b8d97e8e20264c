// msanOnuDefaultConfigFileTable: the directory's regular files, and their removal.
#include "msanOnuDefaultConfigFileTable.h"

#include <sys/stat.h>

#include <cerrno>

#include "defaultConfigFiles.h"
#include "hxRpcCall.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using hxNode::Leaf;
using Entry = msanOnuDefaultConfigFileTable::msanOnuDefaultConfigFileEntry;
using R = Entry::st_BllData;

namespace {

constexpr int kReadCode = 160;
constexpr int kDeleteCode = 162;
constexpr int kAttachedCode = 5900;
constexpr int kNotAskedCode = 5901;

// A name that stays inside the directory: no separator, and neither it nor its parent.
bool bareFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The system's text and number of a file error.
hxResult_t fileFailure(hxResult_t res, int code, const st_ErrMsg& error) {
    res.code = code;
    res.info = error.errMsg;
    res.backendCode = error.errNo;
    return res;
}

// Why a name of the directory is no file to remove: what the system says of it, or of a
// directory that it is one; anything else that is no regular file counts as absent.
bool regularFile(const std::string& path, st_ErrMsg& error) {
    struct stat s {};
    if (lstat(path.c_str(), &s) != 0) {
        getErrnoValues(errno, error);
        return false;
    }
    if (S_ISREG(s.st_mode)) return true;
    getErrnoValues(S_ISDIR(s.st_mode) ? EISDIR : ENOENT, error);
    return false;
}

}  // namespace

hxResult_t msanOnuDefaultConfigFileTable::msanOnuDefaultConfigFileTable_(uriParameters p, request_rec* r) {
    return Entry::listLevel(p, r);
}

const std::vector<Leaf<R>>& Entry::leaves() {
    static const std::vector<Leaf<R>> table = {hxNode::keyLeaf("msanOnuDefaultConfigFileName", &R::name)};
    return table;
}

CLIENT* Entry::rpcOnuEquipmentRoutine() { return programClient<ONU_PROG>(); }

hxResult_t Entry::_getFileAll(std::vector<st_BllData>& files) {
    files.clear();
    std::vector<stFileAttrib> listed;
    st_ErrMsg error;
    if (listDefaultConfigFiles(listed, error) != 0)
        return fileFailure(fail(kReadCode, __LINE__), kReadCode, error);
    for (auto& f : listed) files.push_back(st_BllData{std::move(f.name)});
    return result();
}

hxResult_t Entry::_getFile(const std::string& name, st_BllData& data) {
    std::vector<st_BllData> files;
    hxResult_t res = _getFileAll(files);
    if (res.code != 0) {
        hxNode::trace(debug(), "%s:%d \n", __func__, __LINE__);
        return res;
    }
    for (const auto& f : files)
        if (f.name == name) {
            data = f;
            return res;
        }
    return fail(kNotFoundCode, __LINE__);
}

// A body may only repeat the URL's file name.
hxResult_t Entry::http_DELETE(uriParameters p, request_rec* r) {
    if (bareFileName(p[1])) {
        hxNode::Key key;
        key.text = p[1];
        hxResult_t res = refuseOtherDeleteBodyKey(key, r);
        if (res.code != 0) return res;
    }
    return _deleteFile(p[1]);
}

hxResult_t Entry::_deleteFile(const std::string& name) {
    // Joined to the directory, any other name could reach a file outside it.
    if (!bareFileName(name)) return fail(14, __LINE__);
    hxResult_t res = onuManagerCall(
        result(), rpcOnuEquipmentRoutine,
        [&](CLIENT* c) { return rpc_onuequip_onu_config_is_default_file_attached_1(const_cast<char*>(name.c_str()), c); },
        kNotAskedCode);
    if (res.backendCode == ONU_EQ_FILE_ATTACHED) res.code = kAttachedCode;
    if (res.code != 0) return res;
    const std::string path = std::string(kOnuDefaultConfigDirectory) + "/" + name;
    st_ErrMsg error;
    if (!regularFile(path, error) || deleteFile(path, error) != 0)
        return fileFailure(fail(kDeleteCode, __LINE__), kDeleteCode, error);
    return result();
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
