// Running the node's file transfer clients. No shell is involved: the program gets its
// arguments as a vector, and its output comes back through a pipe of its own, so
// concurrent requests never see each other's output.
#pragma once

#include <string>
#include <vector>

// Longest run of a client before it is killed; the clients' own time-outs normally end
// a stalled transfer much earlier.
constexpr int kCommandTimeoutSeconds = 300;

// Runs argv[0] (a full path) with the arguments, in `directory` when it is not empty,
// standard input from /dev/null and standard output and error into one pipe. Returns 0
// when the program exited with status 0, else 1 (also when it could not be started or ran
// past the time-out and was killed). The output, filtered by readError, is stored when the
// program wrote at least one byte; otherwise `output` is left unchanged. A program that
// cannot be started leaves a text saying why.
int executeCommand(const std::vector<std::string>& argv, const std::string& directory,
                   std::string& output, int timeoutSeconds = kCommandTimeoutSeconds);

// The first 300 bytes of a program's output become its error text: without the last byte
// read (normally the final line break), and up to the first NUL. Empty output leaves the
// text unchanged.
void readError(const std::string& firstBytes, std::string& text);

// How many leading output bytes readError looks at.
constexpr std::size_t kErrorOutputBytes = 300;
