// The language in use, its pick at start and the lookup of shown texts in the generated tables.
#include "util/kieli.h"

#include <cstdlib>
#include <cstring>

#include "util/kieli_taulu.h"
#include "util/teksti.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Every lookup reads this pointer, and only kieli_aseta changes it, so it is either null or points
// into kKielet.
const KielenTaulu* kaytossa = nullptr;  // none: Finnish

// A linear scan of the generated tables by exact code, so "en-US" matches nothing until it is cut
// to "en".
const KielenTaulu* taulu(const std::string& koodi) {
    for (size_t i = 0; i < kKielia; ++i) {
        if (koodi == kKielet[i].koodi) {
            return &kKielet[i];
        }
    }
    return nullptr;
}

}  // namespace

bool kieli_aseta(const std::string& koodi) {
    // Finnish has no table, so it is chosen by clearing the pointer rather than by searching.
    if (koodi == "fi") {
        kaytossa = nullptr;
        return true;
    }
    const KielenTaulu* uusi = taulu(koodi);
    // An unknown code leaves the language in use as it was.
    if (uusi == nullptr) {
        return false;
    }
    kaytossa = uusi;
    return true;
}

const char* kieli_nykyinen() {
    return kaytossa != nullptr ? kaytossa->koodi : "fi";
}

std::vector<std::string> kieli_kaannokset() {
    std::vector<std::string> koodit;
    for (size_t i = 0; i < kKielia; ++i) {
        koodit.emplace_back(kKielet[i].koodi);
    }
    return koodit;
}

std::string kieli_ympariston(const char* lc_all, const char* lc_messages, const char* lang) {
    const char* arvo = nullptr;
    // The first variable that is set and not empty decides, even when it names no language:
    // LC_ALL="xx" gives "en" without LANG being read.
    for (const char* muuttuja : {lc_all, lc_messages, lang}) {
        if (muuttuja != nullptr && *muuttuja != '\0') {
            arvo = muuttuja;
            break;
        }
    }
    // The two-character prefix test makes "C.UTF-8" count as "C".
    if (arvo == nullptr || std::strcmp(arvo, "C") == 0 || std::strcmp(arvo, "POSIX") == 0 ||
        std::strncmp(arvo, "C.", 2) == 0) {
        return "fi";
    }
    // "de_DE.UTF-8@euro", or a browser's "de-DE": the language is what stands before the territory, the code set and
    // the modifier.
    const std::string koodi(arvo, std::strcspn(arvo, "_-.@"));
    // "de_DE.UTF-8" becomes "de", which is returned only if a "de" table exists; otherwise the
    // answer is "en".
    if (koodi == "fi" || taulu(koodi) != nullptr) {
        return koodi;
    }
    return "en";
}

std::string kieli_jarjestelman() {
#ifdef _WIN32
    constexpr LANGID kSuomi = 0x0B;  // LANG_FINNISH, the primary language in the low ten bits
    return (GetUserDefaultUILanguage() & 0x3FF) == kSuomi ? "fi" : "en";
#else
    return kieli_ympariston(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
#endif
}

std::string kieli_komentorivin(const char* komentorivi) {
    const std::vector<std::string> sanat = komentorivin_sanat(komentorivi);
    std::string kieli;
    // The bound keeps the option's value in range, so a trailing "--kieli" is ignored. Each match
    // overwrites the last, so "--kieli en --kieli xx" gives "".
    for (size_t i = 0; i + 1 < sanat.size(); ++i) {
        if (sanat[i] == "--kieli") {
            kieli = sanat[i + 1] == "fi" || taulu(sanat[i + 1]) != nullptr ? sanat[i + 1] : "";
        }
    }
    return kieli;
}

const char* kieli_teksti(const char* suomeksi) {
    if (kaytossa == nullptr) {
        return suomeksi;
    }
    // The Finnish text must match byte for byte, and the first entry found wins.
    for (size_t i = 0; i < kaytossa->maara; ++i) {
        if (std::strcmp(kaytossa->kaannokset[i].suomeksi, suomeksi) == 0) {
            return kaytossa->kaannokset[i].kaannos;
        }
    }
    return suomeksi;
}

std::string kieli_teksti(const char* suomeksi, const std::string& arvo) {
    std::string teksti = kieli_teksti(suomeksi);
    // Only the first "%s" is replaced, and the inserted value is not scanned again.
    if (const size_t kohta = teksti.find("%s"); kohta != std::string::npos) {
        teksti.replace(kohta, 2, arvo);
    }
    return teksti;
}
