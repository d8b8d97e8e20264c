// Helpers for the daemons' procedures: each keeps one static reply, released and zeroed
// before it is filled again.
#pragma once

#include <cstring>
#include <string>

#include <rpc/rpc.h>

namespace nodesim {

template <class T>
T& freshReply(T& reply, xdrproc_t filter) {
    xdr_free(filter, reinterpret_cast<char*>(&reply));
    std::memset(&reply, 0, sizeof reply);
    return reply;
}

// A text into a fixed character field; never runs past it (a full field has no NUL).
template <size_t N>
void putText(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size() < N ? text.size() : N);
}

// A text the daemon hands out in a reply it keeps: owned by the reply until it is freed.
inline char* ownedText(const std::string& text) { return strdup(text.c_str()); }

}  // namespace nodesim
