// How many runs one client may send for checking: a bucket per client of a minute's worth, refilled evenly, the
// clients known only by a keyed hash of their address and forgotten once their bucket is full again.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

// The runs a client may send in a minute by default; 0 sets no limit.
constexpr uint32_t kLahetyksiaMinuutissa = 30;

class Lahetysraja {
  public:
    explicit Lahetysraja(uint32_t minuutissa) : minuutissa_(minuutissa) {}
    // Takes one run from the client's bucket at the moment nyt (s): 0 when it may go, otherwise the whole seconds
    // until it may.
    int64_t ota(const std::string& asiakas, int64_t nyt);
    size_t muistetut() const;  // the clients whose bucket is not full

  private:
    struct Sanko {
        double jaljella = 0;  // runs the client may still send
        int64_t hetki = 0;    // s, when jaljella was counted
    };
    double taynna(const Sanko& s, int64_t nyt) const;
    void unohda_taydet(int64_t nyt);

    uint32_t minuutissa_;
    mutable std::mutex lukko_;
    std::unordered_map<std::string, Sanko> sangot_;
    int64_t siivottu_ = 0;
};
