// The per-client limit on runs sent for checking.
#include "palvelin/lahetysraja.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t kSiivousKoko = 4096;  // clients kept before the full buckets are swept out

}  // namespace

// The client's runs left at the moment nyt: what was left, and a minute's worth more each minute, at most a minute's.
double Lahetysraja::taynna(const Sanko& s, int64_t nyt) const {
    const double kulunut = static_cast<double>(std::max<int64_t>(0, nyt - s.hetki));
    return std::min<double>(minuutissa_, s.jaljella + kulunut * minuutissa_ / 60.0);
}

void Lahetysraja::unohda_taydet(int64_t nyt) {
    std::erase_if(sangot_, [&](const auto& pari) { return taynna(pari.second, nyt) >= minuutissa_; });
    siivottu_ = nyt;
}

int64_t Lahetysraja::ota(const std::string& asiakas, int64_t nyt) {
    if (minuutissa_ == 0) {
        return 0;
    }
    const std::lock_guard<std::mutex> lukko(lukko_);
    if (sangot_.size() >= kSiivousKoko && nyt != siivottu_) {
        unohda_taydet(nyt);
    }
    const auto [paikka, uusi] = sangot_.try_emplace(asiakas, Sanko{static_cast<double>(minuutissa_), nyt});
    Sanko& s = paikka->second;
    s.jaljella = taynna(s, nyt);
    s.hetki = nyt;
    if (s.jaljella < 1.0) {
        return static_cast<int64_t>(std::ceil((1.0 - s.jaljella) * 60.0 / minuutissa_));
    }
    s.jaljella -= 1.0;
    return 0;
}

size_t Lahetysraja::muistetut() const {
    const std::lock_guard<std::mutex> lukko(lukko_);
    return sangot_.size();
}
