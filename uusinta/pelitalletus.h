// The game's globals and its random generator put aside and put back: a replay played on them beside the game
// (its check, a watch of it) leaves the game as it found it.
#pragma once

#include <cstdint>
#include <memory>

#include "tila/tila.h"

// Every global of tila/tila.h, the random generator's state and whether it has been seeded, as they stand when this
// is made; palauta puts them back just so, as often as it is called.
class Pelitalletus {
  public:
    Pelitalletus();
    void palauta() const;

  private:
    std::shared_ptr<const TilanTalletus> tila_;
    uint32_t siemen_;
    bool alustettu_;
};
