// Whole reads from a descriptor, a file's or a socket's, for the server's own files and its workers' sockets.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

// Reads exactly n bytes into kohde; false when the descriptor fails or ends first.
inline bool lue_kaikki(int kahva, void* kohde, size_t n) {
    auto* p = static_cast<char*>(kohde);
    while (n > 0) {
        const ssize_t luettu = read(kahva, p, n);
        if (luettu < 0 && errno == EINTR) {
            continue;
        }
        if (luettu <= 0) {
            return false;
        }
        p += luettu;
        n -= static_cast<size_t>(luettu);
    }
    return true;
}
