// A port of 127.0.0.1 that no one listens on at the moment, for a server a test starts itself.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// -1 when the system gives none.
inline int vapaa_portti() {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
        return -1;
    }
    sockaddr_in o{};
    o.sin_family = AF_INET;
    o.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t pituus = sizeof o;
    int portti = -1;
    if (bind(s, reinterpret_cast<sockaddr*>(&o), sizeof o) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&o), &pituus) == 0) {
        portti = ntohs(o.sin_port);
    }
    close(s);
    return portti;
}
