// The digests by libcrypto's one-shot calls; a failure there (out of memory) is an error of the request.
#include "palvelin/tiiviste.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>

// EVP_Digest writes the 32 bytes straight into the array; its length out-parameter is left null,
// since SHA-256's length always fills a Tiiviste.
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
    // Failure is either a null return or a length other than 32, and either throws. The key's size
    // is cast to int for HMAC's signature.
    if (HMAC(EVP_sha256(), avain.empty() ? &kTyhja : avain.data(), static_cast<int>(avain.size()),
             reinterpret_cast<const unsigned char*>(viesti.data()), viesti.size(), tulos.data(), &pituus) == nullptr ||
        pituus != tulos.size()) {
        throw std::runtime_error("libcrypto failed to compute HMAC-SHA-256");
    }
    return tulos;
}

std::string palvelin_heksana(const Tiiviste& tiiviste) {
    // Reinterprets the 32 bytes as chars and hands them to the string_view overload, giving 64
    // digits.
    return palvelin_heksana(std::string_view(reinterpret_cast<const char*>(tiiviste.data()), tiiviste.size()));
}

std::string palvelin_heksana(std::string_view tavut) {
    static constexpr char kNumerot[] = "0123456789abcdef";
    std::string s;
    for (const char c : tavut) {
        // The byte is cast to unsigned first, so values above 0x7f, negative as char, still index
        // 0 to 15: 0xa7 gives 'a' then '7'.
        const auto b = static_cast<uint8_t>(c);
        s += kNumerot[b >> 4];
        s += kNumerot[b & 15];
    }
    return s;
}

std::string palvelin_satunnaiset(size_t n) {
    // The string is sized first and filled in place, so its length is always n when no exception
    // is thrown.
    std::string tavut(n, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(tavut.data()), static_cast<int>(n)) != 1) {
        throw std::runtime_error("libcrypto has no random bytes to give");
    }
    return tavut;
}
