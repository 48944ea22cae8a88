// SHA-256, HMAC-SHA-256 and random bytes by OpenSSL's libcrypto: the replays' fingerprints,
// the day's seeds from the secret, the players' tokens and their digests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using Tiiviste = std::array<uint8_t, 32>;

Tiiviste palvelin_sha256(std::string_view tavut);
Tiiviste palvelin_hmac_sha256(std::string_view avain, std::string_view viesti);
// Lowercase hexadecimal, two digits a byte.
std::string palvelin_heksana(const Tiiviste& tiiviste);
std::string palvelin_heksana(std::string_view tavut);
// n bytes from libcrypto's random generator (RAND_bytes); throws when it has none to give.
std::string palvelin_satunnaiset(size_t n);
