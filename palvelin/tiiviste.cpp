// The digests by libcrypto's one-shot calls; a failure there (out of memory) is an error of the request.
#include "palvelin/tiiviste.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

Tiiviste palvelin_sha256(std::string_view tavut) {
    Tiiviste tulos;
    if (EVP_Digest(tavut.data(), tavut.size(), tulos.data(), nullptr, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("libcrypto failed to compute SHA-256");
    }
    return tulos;
}

Tiiviste palvelin_hmac_sha256(std::string_view avain, std::string_view viesti) {
    static constexpr char kTyhja = 0;  // an empty key still needs an address
    Tiiviste tulos;
    unsigned int pituus = 0;
    if (HMAC(EVP_sha256(), avain.empty() ? &kTyhja : avain.data(), static_cast<int>(avain.size()),
             reinterpret_cast<const unsigned char*>(viesti.data()), viesti.size(), tulos.data(), &pituus) == nullptr ||
        pituus != tulos.size()) {
        throw std::runtime_error("libcrypto failed to compute HMAC-SHA-256");
    }
    return tulos;
}

std::string palvelin_heksana(const Tiiviste& tiiviste) {
    static constexpr char kNumerot[] = "0123456789abcdef";
    std::string s;
    for (const uint8_t b : tiiviste) {
        s += kNumerot[b >> 4];
        s += kNumerot[b & 15];
    }
    return s;
}
