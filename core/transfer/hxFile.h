// File helpers of the ONU file tables: directory listings, removal, renaming and a few
// text helpers. They answer 0 for success and 1 for failure unless stated otherwise, and
// describe a failure in an st_ErrMsg.
#pragma once

#include <cstdarg>
#include <sstream>
#include <string>
#include <vector>

struct st_ErrMsg {
    std::string errMsg;  // strerror text of errNo, or a helper's own text
    int errNo = 0;       // errno value, or 1 for a failure that has none
};

// Entry types as the directory reports them (d_type); other values filter on that type.
enum e_DType : int {
    e_DType_all = 0,
    e_DType_directory = 4,
    e_DType_regular = 8,
};

struct stFileAttrib {
    std::string name;
    std::string date;       // status-change time, "%d-%m-%Y %H:%M:%S" local time
    int type = 0;           // e_DType value of the entry
    std::string extension;  // text after the last ".", empty without a dot
};

// Stores the error number and its text.
void getErrnoValues(int errorNumber, st_ErrMsg& error);

// The strerror text of an error number, thread-safe.
std::string errnoText(int errorNumber);

int deleteFile(const std::string& path, st_ErrMsg& error);

// Appends the entries of the directory whose type matches `type` (0: all) and whose
// extension equals `extension` (empty: all), in the order the directory yields them.
int listFiles(const std::string& directory, const std::string& extension, e_DType type,
              std::vector<stFileAttrib>& out, st_ErrMsg& error);

int renameFile(const std::string& from, const std::string& to, st_ErrMsg& error);

// Appends each line of the file that ends with a line break.
int showFileContent(const std::string& path, std::stringstream& out, st_ErrMsg& error);

// Appends the names of the directory's regular files. Note the inverted result:
// 1 when the directory was read, 0 (with "Directory does not exist.\n") when not.
int getAllFilesFromDir(const std::string& directory, std::vector<std::string>& names,
                       std::string& error);

// vsnprintf that always ends the buffer with a NUL at buffer[size - 1].
int vx_snprintf(char* buffer, unsigned long size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int vx_vsnprintf(char* buffer, unsigned long size, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));
