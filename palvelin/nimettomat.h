// Runs listed without their player's name: the replay kept and given out under a stand-in name, the player known
// to the list only by a keyed hash of the name, so that their best run still counts once.
#pragma once

#include <cstdint>
#include <string>

#include "uusinta/uusinta.h"

// The stand-in name in an anonymous run's replay ("Nimetön", Windows-1252).
constexpr const char* kNimetonNimi = "Nimet\xF6n";

// The replay again with the stand-in name and the record the same time gives it, so it still checks out.
std::string palvelin_nimeton_uusinta(Uusinta uusinta, uint32_t aika);
// How the list keeps an anonymous player: "anon:" and 16 hexadecimal digits of the HMAC of the name under the
// server's secret: 21 ASCII characters, which no name a game takes is, so it never meets a named player's.
std::string palvelin_nimeton_avain(const std::string& salaisuus, const std::string& nimi);
bool palvelin_on_nimeton(const std::string& nimi);
