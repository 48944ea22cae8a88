// Finds each of the game's pictures in the first place that holds it, and unpacks the copies built in.
#include "gfx/kuvat.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "gfx/puskuri.h"

namespace fs = std::filesystem;

namespace {

#ifndef __EMSCRIPTEN__
// The running program's own file, or "" when the system does not tell.
std::string ohjelman_tiedosto() {
#ifdef _WIN32
    char polku[MAX_PATH];
    // GetModuleFileNameA returns the characters written; a return of MAX_PATH means the path was
    // cut short, so it is taken as not told.
    const DWORD pituus = GetModuleFileNameA(nullptr, polku, MAX_PATH);
    return pituus > 0 && pituus < MAX_PATH ? std::string(polku, pituus) : std::string();
#else
    std::error_code virhe;
    // /proc/self/exe links to the running program; without /proc the error gives "".
    const fs::path polku = fs::read_symlink("/proc/self/exe", virhe);
    return virhe ? std::string() : polku.string();
#endif
}
#endif

// The page has no folder of its program nor a data folder: its pictures are the copies built in.
Kuvapaikat ohjelman_paikat() {
    Kuvapaikat paikat;
#ifndef __EMSCRIPTEN__
    const std::string ohjelma = ohjelman_tiedosto();
    if (!ohjelma.empty()) {
        // The program's folder is the parent of its own file; elsewhere than Windows the data
        // folder is derived from it, and lexically_normal folds the ".." steps without touching
        // the disk, so /usr/lib/games/rimputin/rimputin gives /usr/share/games/rimputin.
        const fs::path kansio = fs::path(ohjelma).parent_path();
        paikat.ohjelman_kansio = kansio.string();
#ifndef _WIN32
        // Installed, the program is PREFIX/lib/games/rimputin/rimputin and its pictures PREFIX/share/games/rimputin.
        paikat.datakansio = (kansio / "../../../share/games/rimputin").lexically_normal().string();
#endif
    }
#endif
    return paikat;
}

// The varying-length count at 'i', moving i past it; false at the end of the data or on a count too long.
bool lue_luku(const SisainenKuva& k, size_t& i, size_t& arvo) {
    // Seven bits per byte, lowest first, a set high bit meaning another byte follows; at most four
    // bytes, so counts stay below 2^28. Bytes 0x96 0x01 give 0x16 | 1 << 7 = 150.
    arvo = 0;
    for (int siirto = 0; siirto < 28; siirto += 7) {
        if (i >= k.tavut) {
            return false;
        }
        const uint8_t tavu = k.rivit[i++];
        arvo |= size_t(tavu & 0x7F) << siirto;
        if ((tavu & 0x80) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

Kuvapaikat& kuvat_paikat() {
    static Kuvapaikat paikat = ohjelman_paikat();
    return paikat;
}

// Each row opens with a count of runs; 0 repeats the row above, and otherwise each run is a
// palette index byte and then a length count. 'pikselit' must hold leveys x korkeus values.
bool kuvat_pura(const SisainenKuva& k, uint32_t* pikselit) {
    if (k.leveys <= 0 || k.korkeus <= 0) {
        return false;
    }
    const size_t leveys = size_t(k.leveys);
    size_t i = 0;
    for (size_t y = 0; y < size_t(k.korkeus); ++y) {
        uint32_t* rivi = pikselit + y * leveys;
        size_t jaksoja = 0;
        if (!lue_luku(k, i, jaksoja)) {
            return false;
        }
        if (jaksoja == 0) {
            // The first row has no row above to repeat.
            if (y == 0) {
                return false;
            }
            std::copy(rivi - leveys, rivi, rivi);
            continue;
        }
        size_t x = 0;
        for (size_t j = 0; j < jaksoja; ++j) {
            size_t pituus = 0;
            // The index is checked against the palette's size before it is used.
            if (i >= k.tavut || k.rivit[i] >= k.varit) {
                return false;
            }
            const uint32_t vari = k.paletti[k.rivit[i++]];
            // Written as leveys - x, which x never passes, so a huge count cannot wrap the sum and
            // run past the row.
            if (!lue_luku(k, i, pituus) || pituus > leveys - x) {
                return false;
            }
            std::fill(rivi + x, rivi + x + pituus, vari);
            x += pituus;
        }
        // Runs must fill the row exactly; a short row is refused.
        if (x != leveys) {
            return false;
        }
    }
    // Bytes left after the last row also refuse the picture.
    return i == k.tavut;
}

HBITMAP kuvat_sisainen(const std::string& nimi) {
    // A linear search by name through the built-in table.
    const SisainenKuva* loppu = kuvat_sisaiset + kuvat_sisaisia;
    const SisainenKuva* k = std::find_if(kuvat_sisaiset, loppu, [&](const SisainenKuva& s) { return nimi == s.nimi; });
    if (k == loppu) {
        return nullptr;
    }
    BITMAPINFO tiedot{};
    tiedot.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    tiedot.bmiHeader.biWidth = k->leveys;
    // The negative height makes the section's rows run top-down, the order kuvat_pura writes them.
    tiedot.bmiHeader.biHeight = -k->korkeus;  // rows from the top
    tiedot.bmiHeader.biPlanes = 1;
    tiedot.bmiHeader.biBitCount = 32;
    tiedot.bmiHeader.biCompression = BI_RGB;
    void* bitit = nullptr;
    HBITMAP kartta = CreateDIBSection(nullptr, &tiedot, DIB_RGB_COLORS, &bitit, nullptr, 0);
    // A picture that fails to unpack is deleted, so no half-filled bitmap is returned; a failed
    // CreateDIBSection already gives nullptr.
    if (kartta != nullptr && !kuvat_pura(*k, static_cast<uint32_t*>(bitit))) {
        DeleteObject(kartta);
        return nullptr;
    }
    return kartta;
}

LoydettyKuva kuvat_lataa(const std::string& nimi) {
    // The bare name is opened relative to the working folder, which is searched before the
    // program's folder, the data folder and the built-in copies.
    if (HBITMAP kuva = Lataa_kuva(nimi.c_str()); kuva != nullptr) {
        return {kuva, Kuvapaikka::tyokansio, {}};
    }
    const Kuvapaikat& paikat = kuvat_paikat();
    for (const auto& [kansio, paikka] : {std::pair{paikat.ohjelman_kansio, Kuvapaikka::ohjelman_kansio},
                                         std::pair{paikat.datakansio, Kuvapaikka::datakansio}}) {
        // A place that was not found, such as either folder on the page, is skipped.
        if (kansio.empty()) {
            continue;
        }
        if (HBITMAP kuva = Lataa_kuva((fs::path(kansio) / nimi).string().c_str()); kuva != nullptr) {
            return {kuva, paikka, kansio};
        }
    }
    if (paikat.sisaiset) {
        if (HBITMAP kuva = kuvat_sisainen(nimi); kuva != nullptr) {
            return {kuva, Kuvapaikka::sisainen, {}};
        }
    }
    return {};
}

std::vector<std::string> kuvat_nimet() {
    std::vector<std::string> nimet;
    // A name met again in a later place is dropped, so each stays once, in the order it was first
    // found.
    auto lisaa = [&nimet](const std::string& nimi) {
        if (std::find(nimet.begin(), nimet.end(), nimi) == nimet.end()) {
            nimet.push_back(nimi);
        }
    };
    const Kuvapaikat& paikat = kuvat_paikat();
    for (const std::string& kansio : {std::string("."), paikat.ohjelman_kansio, paikat.datakansio}) {
        std::error_code virhe;
        // An error, such as a missing folder, ends that folder's listing without failing the rest.
        for (fs::directory_iterator i(kansio, virhe), pois; !kansio.empty() && !virhe && i != pois;
             i.increment(virhe)) {
            lisaa(i->path().filename().string());
        }
    }
    for (size_t i = 0; paikat.sisaiset && i < kuvat_sisaisia; ++i) {
        lisaa(kuvat_sisaiset[i].nimi);
    }
    return nimet;
}

std::string kuvat_selitys(const std::vector<std::pair<std::string, LoydettyKuva>>& kuvat) {
#ifdef __EMSCRIPTEN__
    (void)kuvat;
    return {};  // the page says nothing on standard error: its pictures are always the copies built in
#else
    // The names from one place go together, the places in the order of their first picture.
    std::vector<std::pair<const LoydettyKuva*, std::string>> paikoittain;
    // Finds in the working folder and pictures found nowhere are left out; when every picture is
    // in the working folder, the line is empty.
    for (const auto& kuva : kuvat) {
        const LoydettyKuva& k = kuva.second;
        if (k.paikka == Kuvapaikka::tyokansio || k.paikka == Kuvapaikka::ei_missaan) {
            continue;
        }
        auto ryhma = std::find_if(paikoittain.begin(), paikoittain.end(), [&k](const auto& r) {
            // The pointer points into 'kuvat', which outlives this loop.
            return r.first->paikka == k.paikka && r.first->kansio == k.kansio;
        });
        if (ryhma == paikoittain.end()) {
            ryhma = paikoittain.insert(paikoittain.end(), {&k, {}});
        }
        ryhma->second += " " + kuva.first;
    }
    std::string rivi;
    for (const auto& [k, nimet] : paikoittain) {
        // Each name begins with a space, so two groups give "rimputin: pictures not in the working
        // folder: a.bmp b.bmp built in; c.bmp beside the program in /opt/r".
        rivi += (rivi.empty() ? "rimputin: pictures not in the working folder:" : ";") + nimet;
        rivi += k->paikka == Kuvapaikka::sisainen          ? " built in"
                : k->paikka == Kuvapaikka::ohjelman_kansio ? " beside the program in " + k->kansio
                                                           : " from the data folder " + k->kansio;
    }
    return rivi;
#endif
}
