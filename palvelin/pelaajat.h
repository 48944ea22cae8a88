// The players' routes: a name registered for a token, the player's own page of devices and name, and pairing a new
// device by a short code; every secret kept only as its digest.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <functional>
#include <string>

#include "palvelin/palvelin.h"
#include "palvelin/varasto.h"

struct Pelaajapalvelu {
    Varasto& varasto;
    const std::string& salaisuus;                                 // the server's: pairing codes are kept as its HMACs
    std::function<int64_t()> nyt;                                 // s since 1970 UTC
    std::function<std::string(const httplib::Request&)> asiakas;  // the client's address, keyed (for the limits)
    uint32_t rekisterointeja_minuutissa = kRekisterointejaMinuutissa;  // 0: no limit
    uint32_t parituksia_minuutissa = kParituksiaMinuutissa;            // 0: no limit
};

// Adds the routes under /api/v1/players to the server; 'palvelu' must outlive it.
void palvelin_pelaajien_reitit(httplib::Server& palvelin, Pelaajapalvelu& palvelu);
