// SHA-256 and HMAC-SHA-256 by OpenSSL's libcrypto: the replays' fingerprints and the day's seeds from the secret.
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
