// The server's days: one UTC day for everyone, dates as YYYY-MM-DD, and each day's seed of each mode from the
// server's secret, so that no one can compute tomorrow's mazes without it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct stat;

constexpr int64_t kVuorokausiSekunteina = 86400;

// The day of a moment (seconds since 1970-01-01 UTC), counted in days since then; earlier moments are negative.
int64_t palvelin_paiva(int64_t sekunnit);
// A day as YYYY-MM-DD.
std::string palvelin_paiva_tekstina(int64_t paiva);
// YYYY-MM-DD of a real date (four-digit year, two-digit month and day, nothing else) into its day.
bool palvelin_lue_paiva(std::string_view teksti, int64_t& paiva);
// The seed of a day's maze of the mode (its menu choice): HMAC-SHA-256 under the secret of the date and the mode,
// its first four bytes little-endian.
uint32_t palvelin_paivan_siemen(std::string_view salaisuus, int64_t paiva, uint32_t muoto);
// Whether a replay's seed is that day's seed of its mode, compared in constant time as any authenticator is.
bool palvelin_on_paivan_siemen(std::string_view salaisuus, int64_t paiva, uint32_t muoto, uint32_t siemen);

// Why the file or folder whose status 'tiedot' is (of 'polku') is not the server's own, or empty when it is: owned
// by the server's user and writable by no one else, so that no one else can have put or changed what it holds.
std::string palvelin_ei_oma(const struct stat& tiedot, const std::filesystem::path& polku);

constexpr size_t kSalaisuudenPituus = 32;
// A new secret: kSalaisuudenPituus bytes from libcrypto's random generator (RAND_bytes). False with a reason when
// it has none to give.
bool palvelin_uusi_salaisuus(std::string& salaisuus, std::string& virhe);
// The secret kept in the data folder (the file 'salaisuus', mode 0600): read, or made new when the folder has none
// yet. False with a reason when it cannot be read or made, or is not kSalaisuudenPituus bytes; and, so that no
// secret another user put there is ever taken, when the folder is not the server's own (palvelin_ei_oma) or the
// secret is not its own or has any permission for others than its owner (the server always made it 0600).
bool palvelin_salaisuus(const std::filesystem::path& kansio, std::string& salaisuus, std::string& virhe);
