// The operator's handle on the server's data: rimputin-palvelin ... admin COMMAND, run beside the servers.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "palvelin/varasto.h"

// The commands, for the program's usage text.
extern const char* const kYllapidonKaytto;

// Runs one command ("players", "runs NAME", "hide RUNID", "suspend NAME", "flagged", "audit") on the store at the
// moment nyt (s since 1970 UTC): what it found to ulos, a refusal's reason to virheet. The exit status: 0 done, 1
// refused (no such player or run), 2 not a command.
int palvelin_yllapito(Varasto& varasto, const std::vector<std::string>& komento, int64_t nyt, std::ostream& ulos,
                      std::ostream& virheet);
