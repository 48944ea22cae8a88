// The server's answers as the game reads them: JSON parsed whole, so that nothing inside a string (a player's name
// such as "rank) is ever taken for a field of the answer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tila/pelimuodot.h"

// The five seeds of GET /api/v1/daily by mode; none unless every mode has one.
std::optional<std::array<uint32_t, kPelimuotoja>> palvelu_siemenet(std::string_view json);

// What the server said of a run sent to it.
struct Juoksuvastaus {
    bool liputettu = false;        // "status": "flagged"
    std::optional<uint32_t> sija;  // "rank": the run's place on the day's list; none when it is not on it
    std::string virhe;             // "error" of a refusal, in Windows-1252; empty when there was none
};
Juoksuvastaus palvelu_juoksuvastaus(std::string_view json);

// Retry-After as the game honours it: whole seconds, none for any other form (an HTTP date among them).
std::optional<uint32_t> palvelu_odotus(std::string_view otsake);
