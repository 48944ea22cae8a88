// Dates on the proleptic Gregorian calendar in UTC, the day's seeds and the secret's file.
#include "palvelin/paivat.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "palvelin/kahva.h"
#include "palvelin/tiiviste.h"

// Floor division, so a moment before 1970 falls on the day that holds it. For example, -1 gives
// -((1-1)/86400)-1 = -1, and -86401 gives -((86400)/86400)-1 = -2.
int64_t palvelin_paiva(int64_t sekunnit) {
    return sekunnit >= 0 ? sekunnit / kVuorokausiSekunteina : -((-sekunnit - 1) / kVuorokausiSekunteina) - 1;
}

std::string palvelin_paiva_tekstina(int64_t paiva) {
    // Day 0 is 1970-01-01 and day -1 is 1969-12-31, counted through sys_days.
    const std::chrono::year_month_day pvm{std::chrono::sys_days{std::chrono::days{paiva}}};
    // Sixteen bytes hold "YYYY-MM-DD" and its terminator, and snprintf cuts off a longer year
    // rather than overrun the buffer.
    char teksti[16];
    std::snprintf(teksti, sizeof teksti, "%04d-%02u-%02u", static_cast<int>(pvm.year()),
                  static_cast<unsigned>(pvm.month()), static_cast<unsigned>(pvm.day()));
    return teksti;
}

bool palvelin_lue_paiva(std::string_view teksti, int64_t& paiva) {
    // Only exactly ten characters with dashes at positions 4 and 7 get further; a sign, a space or
    // a shorter field is refused.
    if (teksti.size() != 10 || teksti[4] != '-' || teksti[7] != '-') {
        return false;
    }
    int osat[3] = {0, 0, 0};
    const size_t alut[3] = {0, 5, 8}, pituudet[3] = {4, 2, 2};
    for (int i = 0; i < 3; ++i) {
        for (size_t j = alut[i]; j < alut[i] + pituudet[i]; ++j) {
            if (teksti[j] < '0' || teksti[j] > '9') {
                return false;
            }
            // Each part has at most four digits, so it stays below 10000.
            osat[i] = osat[i] * 10 + (teksti[j] - '0');
        }
    }
    const std::chrono::year_month_day pvm{std::chrono::year{osat[0]},
                                          std::chrono::month{static_cast<unsigned>(osat[1])},
                                          std::chrono::day{static_cast<unsigned>(osat[2])}};
    // ok() refuses month 0 or 13, day 0 and days past the month's end: 2023-02-29 and 2024-04-31
    // fail, while 2024-02-29 passes.
    if (!pvm.ok()) {
        return false;
    }
    // paiva is written only on success, so a failure leaves the caller's value as it was.
    paiva = std::chrono::sys_days{pvm}.time_since_epoch().count();
    return true;
}

uint32_t palvelin_paivan_siemen(std::string_view salaisuus, int64_t paiva, uint32_t muoto) {
    // For day 0 and mode 3 the message is "rimputin-paivan-sokkelo 1970-01-01 3". Changing its
    // wording changes every seed, so earlier days' replays would no longer match.
    const std::string viesti =
        "rimputin-paivan-sokkelo " + palvelin_paiva_tekstina(paiva) + " " + std::to_string(muoto);
    const Tiiviste t = palvelin_hmac_sha256(salaisuus, viesti);
    // The first four digest bytes as a little-endian number, the same on any host byte order.
    return uint32_t{t[0]} | (uint32_t{t[1]} << 8) | (uint32_t{t[2]} << 16) | (uint32_t{t[3]} << 24);
}

bool palvelin_on_paivan_siemen(std::string_view salaisuus, int64_t paiva, uint32_t muoto, uint32_t siemen) {
    const uint32_t oikea = palvelin_paivan_siemen(salaisuus, paiva, muoto);
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return CRYPTO_memcmp(&oikea, &siemen, sizeof siemen) == 0;
}

bool palvelin_uusi_salaisuus(std::string& salaisuus, std::string& virhe) {
    // The string is sized first so that RAND_bytes fills its buffer in place.
    salaisuus.assign(kSalaisuudenPituus, '\0');
    // RAND_bytes returns 1 only on success; for anything else the reason comes from OpenSSL's
    // error queue.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salaisuus.data()), static_cast<int>(salaisuus.size())) != 1) {
        char syy[256];
        ERR_error_string_n(ERR_get_error(), syy, sizeof syy);
        virhe = std::string("no random bytes for a new secret: ") + syy;
        return false;
    }
    return true;
}

std::string palvelin_ei_oma(const struct stat& tiedot, const std::filesystem::path& polku) {
    const char* mika = S_ISDIR(tiedot.st_mode) ? "the folder " : "the file ";
    // Compared with the effective user, the one whose permissions the server's file calls use.
    if (tiedot.st_uid != geteuid()) {
        return mika + polku.string() + " belongs to the user " + std::to_string(tiedot.st_uid) +
               ", not to the server's (" + std::to_string(geteuid()) + "): run the server as its owner, or chown it";
    }
    // Only write bits are checked here; read bits are left to the callers, which test 077
    // themselves.
    if ((tiedot.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        char tila[8];
        // 07777 keeps the setuid, setgid and sticky bits, so a group-writable folder prints as,
        // for example, 0775.
        std::snprintf(tila, sizeof tila, "%04o", static_cast<unsigned>(tiedot.st_mode & 07777));
        return mika + polku.string() + " may be written by others than its owner (mode " + tila +
               "): " + (S_ISDIR(tiedot.st_mode) ? "give the server a folder of its own, or " : "") +
               "chmod go-w it, once sure that no one else changed what it holds";
    }
    return "";
}

bool palvelin_salaisuus(const std::filesystem::path& kansio, std::string& salaisuus, std::string& virhe) {
    const std::filesystem::path polku = kansio / "salaisuus";
    salaisuus.assign(kSalaisuudenPituus, '\0');
    struct stat kansion_tiedot;
    // The folder is checked before its file, so a secret in a folder others may write to is
    // refused even when the file itself passes.
    if (stat(kansio.c_str(), &kansion_tiedot) != 0) {
        virhe = "cannot read the data folder " + kansio.string() + ": " + std::strerror(errno);
        return false;
    }
    if (virhe = palvelin_ei_oma(kansion_tiedot, kansio); !virhe.empty()) {
        return false;
    }
    // With O_NOFOLLOW, a symbolic link in the secret's place makes open fail rather than read the
    // link's target.
    int kahva = open(polku.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (kahva >= 0) {
        struct stat tiedot;
        if (fstat(kahva, &tiedot) != 0) {
            virhe = "cannot read the secret " + polku.string() + ": " + std::strerror(errno);
        } else if ((virhe = palvelin_ei_oma(tiedot, polku)).empty() && (tiedot.st_mode & 077) != 0) {
            char tila[8];
            std::snprintf(tila, sizeof tila, "%04o", static_cast<unsigned>(tiedot.st_mode & 07777));
            virhe = "the secret " + polku.string() + " has permissions for others than its owner (mode " + tila +
                    "), and the server always made it 0600: chmod 600 it, once sure that no one else read it";
        }
        if (!virhe.empty()) {
            close(kahva);
            return false;
        }
        // A truncated or padded file is refused rather than made anew, since a new secret would
        // give every day other seeds.
        const bool kelpaa = S_ISREG(tiedot.st_mode) && tiedot.st_size == static_cast<off_t>(kSalaisuudenPituus) &&
                            lue_kaikki(kahva, salaisuus.data(), kSalaisuudenPituus);
        close(kahva);
        if (!kelpaa) {
            virhe =
                "the secret " + polku.string() + " is not " + std::to_string(kSalaisuudenPituus) + " readable bytes";
        }
        return kelpaa;
    }
    // Only a missing file leads to a new secret; any other failure, such as a link refused above,
    // is reported.
    if (errno != ENOENT) {
        virhe = "cannot read the secret " + polku.string() + ": " + std::strerror(errno);
        return false;
    }
    if (!palvelin_uusi_salaisuus(salaisuus, virhe)) {
        return false;
    }
    // Written whole under a temporary name and then linked into place, so that a crash leaves no half secret
    // and two servers starting at once keep the same one.
    const std::filesystem::path valiaikainen = kansio / ("salaisuus." + std::to_string(getpid()));
    kahva = open(valiaikainen.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // The bytes are synced before linking, so the name never points at unwritten data.
    const bool kirjoitettu =
        kahva >= 0 && write(kahva, salaisuus.data(), kSalaisuudenPituus) == static_cast<ssize_t>(kSalaisuudenPituus) &&
        fsync(kahva) == 0;
    if (kahva >= 0) {
        close(kahva);
    }
    if (!kirjoitettu) {
        unlink(valiaikainen.c_str());
        virhe = "cannot write the secret " + polku.string();
        return false;
    }
    const bool linkitetty = link(valiaikainen.c_str(), polku.c_str()) == 0;
    // errno is saved at once because the unlink below may overwrite it.
    const int linkin_virhe = errno;
    // The temporary name goes either way; after a successful link the secret stays under its final
    // name.
    unlink(valiaikainen.c_str());
    if (!linkitetty) {
        if (linkin_virhe == EEXIST) {  // another server made it first: theirs is the one
            // The other server's file is read through the same checks, and the secret made here is
            // dropped.
            return palvelin_salaisuus(kansio, salaisuus, virhe);
        }
        virhe = "cannot write the secret " + polku.string() + ": " + std::strerror(linkin_virhe);
        return false;
    }
    // Syncing the folder makes the new name itself lasting; a failure there is ignored, as the
    // secret is already in place.
    const int hakemisto = open(kansio.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (hakemisto >= 0) {
        fsync(hakemisto);
        close(hakemisto);
    }
    return true;
}
