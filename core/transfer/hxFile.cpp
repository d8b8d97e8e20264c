/*
 * Wraps POSIX file and directory calls for the file tables; most helpers turn a failure into 1
 * plus errno and its strerror text in an st_ErrMsg, while getAllFilesFromDir reports through a
 * string with an inverted result. listFiles reads a directory entry by entry, resolves each
 * entry's type, filters on it, then adds the status-change date and extension and filters on the
 * extension.
 */
#include "hxFile.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// Example: ("/tmp", "a") and ("/tmp/", "a") both give "/tmp/a"; an empty directory gives just "a".
std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty() || directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

// The entry's type as the directory reports it. Some file systems report DT_UNKNOWN;
// then the entry itself is asked, so that a type filter does not drop every entry.
int entryType(const std::string& directory, const dirent& entry) {
    if (entry.d_type != DT_UNKNOWN) return entry.d_type;
    struct stat st {};
    // lstat, not stat: a symbolic link counts as a link, as d_type would report it, not as its
    // target.
    if (lstat(joinPath(directory, entry.d_name).c_str(), &st) != 0) return DT_UNKNOWN;
    return IFTODT(st.st_mode);
}

std::string statusChangeDate(const std::string& path) {
    struct stat st {};
    // Unlike entryType this follows links; any failure gives an empty date while the entry is
    // still listed.
    if (stat(path.c_str(), &st) != 0) return "";
    struct tm local {};
    if (localtime_r(&st.st_ctime, &local) == nullptr) return "";
    char text[32];
    if (strftime(text, sizeof text, "%d-%m-%Y %H:%M:%S", &local) == 0) return "";
    return text;
}

std::string extensionOf(const std::string& name) {
    const auto dot = name.rfind('.');
    // Example: "a.tar.gz" gives "gz", ".profile" gives "profile", and "." and ".." give "".
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

}  // namespace

std::string errnoText(int errorNumber) {
    // The returned pointer is copied into the std::string before buffer goes out of scope.
    char buffer[256];
    // GNU strerror_r returns the text, which may or may not live in the buffer.
    return strerror_r(errorNumber, buffer, sizeof buffer);
}

void getErrnoValues(int errorNumber, st_ErrMsg& error) {
    error.errNo = errorNumber;
    error.errMsg = errnoText(errorNumber);
}

int deleteFile(const std::string& path, st_ErrMsg& error) {
    if (remove(path.c_str()) == 0) return 0;
    getErrnoValues(errno, error);
    return 1;
}

int listFiles(const std::string& directory, const std::string& extension, e_DType type,
              std::vector<stFileAttrib>& out, st_ErrMsg& error) {
    DirHandle dir(opendir(directory.c_str()));
    if (!dir) {
        getErrnoValues(errno, error);
        return 1;
    }
    while (const dirent* entry = readdir(dir.get())) {
        stFileAttrib attrib;
        attrib.name = entry->d_name;
        attrib.type = entryType(directory, *entry);
        // The type filter runs before the date lookup, sparing a stat per dropped entry; "." and
        // ".." are listed like any directory.
        if (type != e_DType_all && type != attrib.type) continue;
        attrib.date = statusChangeDate(joinPath(directory, attrib.name));
        attrib.extension = extensionOf(attrib.name);
        if (extension.empty() || extension == attrib.extension) out.push_back(std::move(attrib));
    }
    return 0;
}

int renameFile(const std::string& from, const std::string& to, st_ErrMsg& error) {
    if (rename(from.c_str(), to.c_str()) == 0) return 0;
    getErrnoValues(errno, error);
    return 1;
}

int showFileContent(const std::string& path, std::stringstream& out, st_ErrMsg& error) {
    std::ifstream file(path);
    if (!file) {
        error.errNo = 1;
        error.errMsg = "Error opening file.";
        return 1;
    }
    std::string line;
    // getline sets eof only when the last line had no line break: that one is left out.
    while (std::getline(file, line) && !file.eof()) out << line << "\n";
    return 0;
}

int getAllFilesFromDir(const std::string& directory, std::vector<std::string>& names,
                       std::string& error) {
    DirHandle dir(opendir(directory.c_str()));
    if (!dir) {
        error = "Directory does not exist.\n";
        return 0;
    }
    while (const dirent* entry = readdir(dir.get()))
        if (entryType(directory, *entry) == DT_REG) names.emplace_back(entry->d_name);
    return 1;
}

int vx_vsnprintf(char* buffer, unsigned long size, const char* format, va_list args) {
    // Nothing is written here; the result is the length the output would need.
    if (buffer == nullptr || size == 0) return vsnprintf(nullptr, 0, format, args);
    const int written = vsnprintf(buffer, size, format, args);
    // The result is the untruncated length, so a value of size or more means the text was cut.
    buffer[size - 1] = '\0';
    return written;
}

int vx_snprintf(char* buffer, unsigned long size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = vx_vsnprintf(buffer, size, format, args);
    va_end(args);
    return written;
}
