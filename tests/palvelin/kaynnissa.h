// A server of the test's own process on 127.0.0.1, serving in a thread of its own from avaa until it goes out of
// scope, with a client of the test's to it.
#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "palvelin/palvelin.h"

class Kaynnissa {
  public:
    explicit Kaynnissa(Asetukset asetukset) : palvelin_(std::move(asetukset)) {}
    ~Kaynnissa() {
        if (saie_.joinable()) {
            palvelin_.pysayta();
            saie_.join();
        }
    }
    Kaynnissa(const Kaynnissa&) = delete;
    Kaynnissa& operator=(const Kaynnissa&) = delete;

    // Opens the server and starts serving: false, with the reason, when it could not open.
    bool avaa(std::string& virhe) {
        if (!palvelin_.avaa(virhe)) {
            return false;
        }
        saie_ = std::thread([this] { palvelin_.kuuntele(); });
        asiakas_ = std::make_unique<httplib::Client>("127.0.0.1", palvelin_.portti());
        asiakas_->set_read_timeout(10, 0);
        return true;
    }
    int portti() const { return palvelin_.portti(); }
    httplib::Client* asiakas() const { return asiakas_.get(); }

  private:
    Palvelin palvelin_;
    std::thread saie_;
    std::unique_ptr<httplib::Client> asiakas_;
};
