// The result files' folder on Windows: files opened sharing with other programs and looked at through the open
// handle, LockFileEx on a lock file that goes when its last holder does, exclusive temporaries, MoveFileExA.
#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "results/levy.h"
#include "results/levy_jarjestelma.h"

namespace {

constexpr DWORD kJaettu = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The folder part of a path with its separator ("" for a bare name).
std::string kansio(const std::string& polku) {
    const size_t viiva = polku.find_last_of("/\\");
    return viiva == std::string::npos ? std::string() : polku.substr(0, viiva + 1);
}

// A missing file or folder on the way: anything else by the name must be left as it is.
bool puuttuu(DWORD virhe) {
    return virhe == ERROR_FILE_NOT_FOUND || virhe == ERROR_PATH_NOT_FOUND;
}

// Reads up to n bytes, in pieces ReadFile takes; a file that shrank meanwhile gives what it had.
bool lue_kaikki(HANDLE kahva, std::string& tavut, size_t n) {
    tavut.resize(n);
    size_t luettu = 0;
    while (luettu < n) {
        DWORD pala = 0;
        const DWORD pyynto = static_cast<DWORD>(n - luettu < 0x10000000 ? n - luettu : 0x10000000);
        if (!ReadFile(kahva, tavut.data() + luettu, pyynto, &pala, nullptr)) {
            return false;
        }
        if (pala == 0) {
            break;
        }
        luettu += pala;
    }
    tavut.resize(luettu);
    return true;
}

// Writes all of tavut, in pieces WriteFile takes; false when the file takes no more.
bool kirjoita_kaikki(HANDLE kahva, const std::string& tavut) {
    size_t kirjoitettu = 0;
    while (kirjoitettu < tavut.size()) {
        DWORD pala = 0;
        const size_t jaljella = tavut.size() - kirjoitettu;
        if (!WriteFile(kahva, tavut.data() + kirjoitettu,
                       static_cast<DWORD>(jaljella < 0x10000000 ? jaljella : 0x10000000), &pala, nullptr) ||
            pala == 0) {
            return false;
        }
        kirjoitettu += pala;
    }
    return true;
}

// Opens the lock file, making it if there is none. It goes when the last game holding it closes it, so no lock files
// are left in the folder; while it is going, it cannot be opened, and the caller tries again.
HANDLE avaa_lukko(const std::string& lukko) {
    const DWORD tapa = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT;
    HANDLE kahva =
        CreateFileA(lukko.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kJaettu, nullptr, CREATE_NEW, tapa, nullptr);
    if (kahva == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) {
        kahva = CreateFileA(lukko.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kJaettu, nullptr, OPEN_EXISTING, tapa,
                            nullptr);
    }
    BY_HANDLE_FILE_INFORMATION tiedot;
    if (kahva != INVALID_HANDLE_VALUE &&
        (GetFileType(kahva) != FILE_TYPE_DISK || !GetFileInformationByHandle(kahva, &tiedot) ||
         (tiedot.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)) {
        CloseHandle(kahva);
        return INVALID_HANDLE_VALUE;
    }
    return kahva;
}

// Whether the token's user, or the owner it gives the files it makes (an administrator's may give them to the
// Administrators group), is sid.
bool poletin_tunnus_on(HANDLE poletti, TOKEN_INFORMATION_CLASS luokka, PSID sid) {
    DWORD koko = 0;
    GetTokenInformation(poletti, luokka, nullptr, 0, &koko);
    std::vector<BYTE> tieto(koko);
    if (koko == 0 || !GetTokenInformation(poletti, luokka, tieto.data(), koko, &koko)) {
        return false;
    }
    const PSID oma = luokka == TokenUser ? reinterpret_cast<TOKEN_USER*>(tieto.data())->User.Sid
                                         : reinterpret_cast<TOKEN_OWNER*>(tieto.data())->Owner;
    return EqualSid(oma, sid) != 0;
}

// Whether the open file is the player's own: its owner is the player. A file system that keeps no owners (FAT on a
// memory stick) has no other users' files either, and all its files count as the player's.
bool oma_tiedosto(HANDLE kahva) {
    PSID omistaja = nullptr;
    PSECURITY_DESCRIPTOR kuvaus = nullptr;
    if (GetSecurityInfo(kahva, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &omistaja, nullptr, nullptr, nullptr,
                        &kuvaus) != ERROR_SUCCESS) {
        return true;
    }
    bool oma = omistaja == nullptr;
    HANDLE poletti = nullptr;
    if (!oma && OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &poletti)) {
        oma = poletin_tunnus_on(poletti, TokenUser, omistaja) || poletin_tunnus_on(poletti, TokenOwner, omistaja);
        CloseHandle(poletti);
    }
    LocalFree(kuvaus);
    return oma;
}

}  // namespace

// Links are not followed on Windows: the name itself is used, and a link there is not a regular file.
std::string levy_kohde(const std::string& nimi) {
    return nimi;
}

Levytiedot levy_tiedot(const std::string& polku) {
    Levytiedot tulos;
    HANDLE kahva = CreateFileA(polku.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES, kJaettu, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (kahva == INVALID_HANDLE_VALUE) {
        return tulos;
    }
    BY_HANDLE_FILE_INFORMATION tiedot;
    const DWORD ei_kay = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    if (GetFileType(kahva) == FILE_TYPE_DISK && GetFileInformationByHandle(kahva, &tiedot) &&
        (tiedot.dwFileAttributes & ei_kay) == 0 && oma_tiedosto(kahva)) {
        tulos.oma_tiedosto = true;
        tulos.koko = uint64_t{tiedot.nFileSizeHigh} << 32 | tiedot.nFileSizeLow;
    }
    CloseHandle(kahva);
    return tulos;
}

Levylta levy_lue(const std::string& polku, bool kirjoitettava, size_t raja) {
    Levylta tulos;
    HANDLE kahva = CreateFileA(polku.c_str(), GENERIC_READ, kJaettu, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (kahva == INVALID_HANDLE_VALUE) {
        tulos.tila = puuttuu(GetLastError()) ? Levytila::puuttuu : Levytila::koskematon;
        return tulos;
    }
    tulos.tila = Levytila::koskematon;
    BY_HANDLE_FILE_INFORMATION tiedot;
    const DWORD ei_kay = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE |
                         (kirjoitettava ? FILE_ATTRIBUTE_READONLY : 0);
    if (GetFileType(kahva) == FILE_TYPE_DISK && GetFileInformationByHandle(kahva, &tiedot) &&
        (tiedot.dwFileAttributes & ei_kay) == 0) {
        const uint64_t koko = uint64_t{tiedot.nFileSizeHigh} << 32 | tiedot.nFileSizeLow;
        if (koko <= raja && lue_kaikki(kahva, tulos.tavut, static_cast<size_t>(koko))) {
            tulos.tila = Levytila::luettu;
            tulos.oma = oma_tiedosto(kahva);
        } else {
            tulos.tavut.clear();
        }
    }
    CloseHandle(kahva);
    return tulos;
}

std::vector<std::string> levy_jatkeet(const std::string& polku) {
    std::vector<std::string> jatkeet;
    const std::string alku = polku.substr(kansio(polku).size()) + ".";
    WIN32_FIND_DATAA kohta;
    HANDLE haku = FindFirstFileA((polku + ".*").c_str(), &kohta);
    if (haku == INVALID_HANDLE_VALUE) {
        return jatkeet;
    }
    do {
        const std::string tiedosto = kohta.cFileName;
        if (tiedosto.size() > alku.size() && _strnicmp(tiedosto.c_str(), alku.c_str(), alku.size()) == 0) {
            jatkeet.push_back(tiedosto.substr(alku.size()));
        }
    } while (FindNextFileA(haku, &kohta));
    FindClose(haku);
    return jatkeet;
}

// The file is replaced as it is removed: that needs the right to remove it, and no other program may hold it open
// without letting it be removed.
bool levy_voi_korvata(const std::string& polku) {
    HANDLE kahva = CreateFileA(polku.c_str(), DELETE, kJaettu, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (kahva == INVALID_HANDLE_VALUE) {
        return puuttuu(GetLastError());
    }
    CloseHandle(kahva);
    return true;
}

Lukitus levy_lukitse(const std::string& polku, const std::function<void()>& tee) {
    HANDLE kahva = avaa_lukko(polku + ".lock");
    if (kahva == INVALID_HANDLE_VALUE) {
        // A lock file going away cannot be opened for a moment; a missing folder never gives one.
        return GetLastError() == ERROR_PATH_NOT_FOUND ? Lukitus::mahdoton : Lukitus::varattu;
    }
    OVERLAPPED alue{};
    if (!LockFileEx(kahva, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &alue)) {
        CloseHandle(kahva);
        return Lukitus::varattu;
    }
    tee();
    UnlockFileEx(kahva, 0, 1, 0, &alue);
    CloseHandle(kahva);
    return Lukitus::saatu;
}

Syy levy_virheen_syy() {
    switch (GetLastError()) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return Syy::levy_taynna;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_FILE_NOT_FOUND:
            return Syy::kansio;
        default:
            return Syy::tiedosto;
    }
}

uint32_t levy_prosessi() {
    return GetCurrentProcessId();
}

Uusi levy_kirjoita_uusi(const std::string& nimi, const std::string& tavut, uint32_t) {
    HANDLE kahva = CreateFileA(nimi.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (kahva == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_FILE_EXISTS ? Uusi::varattu : Uusi::ei_tehty;
    }
    bool kunnossa = kirjoita_kaikki(kahva, tavut) && FlushFileBuffers(kahva);
    kunnossa = CloseHandle(kahva) && kunnossa;
    return kunnossa ? Uusi::kirjoitettu : Uusi::kesken;
}

// Without MOVEFILE_REPLACE_EXISTING the move fails where something already is.
bool levy_siirra(const std::string& valiaikainen, const std::string& paikka, bool korvaa) {
    return MoveFileExA(valiaikainen.c_str(), paikka.c_str(),
                       (korvaa ? MOVEFILE_REPLACE_EXISTING : 0) | MOVEFILE_WRITE_THROUGH) != 0;
}

bool levy_poista(const std::string& nimi) {
    return DeleteFileA(nimi.c_str()) != 0;
}

std::vector<std::string> levy_kansion_tiedostot(const std::string& kansio) {
    std::vector<std::string> nimet;
    WIN32_FIND_DATAA kohta;
    HANDLE haku = FindFirstFileA((kansio + "\\*").c_str(), &kohta);
    if (haku == INVALID_HANDLE_VALUE) {
        return nimet;
    }
    do {
        const DWORD ei_kay = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
        if ((kohta.dwFileAttributes & ei_kay) == 0) {
            nimet.emplace_back(kohta.cFileName);
        }
    } while (FindNextFileA(haku, &kohta));
    FindClose(haku);
    return nimet;
}

// The user's local application data is the user's alone; the folders are made with the rights they inherit there.
std::string levy_oma_kansio(const std::string& alikansio, bool luo) {
    const char* data = std::getenv("LOCALAPPDATA");
    if (data == nullptr || data[0] == '\0') {
        return std::string();
    }
    const std::string rimputin = std::string(data) + "\\rimputin";
    const std::string polku = rimputin + "\\" + alikansio;
    if (luo) {
        CreateDirectoryA(data, nullptr);  // always there, but for a test's folder of its own
        CreateDirectoryA(rimputin.c_str(), nullptr);
        CreateDirectoryA(polku.c_str(), nullptr);
    }
    const DWORD tiedot = GetFileAttributesA(polku.c_str());
    if (tiedot == INVALID_FILE_ATTRIBUTES || (tiedot & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (tiedot & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return std::string();
    }
    return polku;
}

std::string levy_tyokansio() {
    std::string polku(MAX_PATH + 1, '\0');
    const DWORD pituus = GetCurrentDirectoryA(static_cast<DWORD>(polku.size()), polku.data());
    if (pituus == 0 || pituus >= polku.size()) {
        return std::string();
    }
    polku.resize(pituus);
    if (!polku.empty() && (polku.back() == '\\' || polku.back() == '/')) {
        polku.pop_back();  // a drive's root ends in its separator
    }
    return polku;
}

void levy_poista_kansiosta(const std::string& polku,
                           bool (*poistettava)(const std::string& oma, const std::string& nimi)) {
    const std::string oma = polku.substr(kansio(polku).size());
    WIN32_FIND_DATAA kohta;
    HANDLE haku = FindFirstFileA((polku + ".*").c_str(), &kohta);
    if (haku == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const DWORD ei_kay = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
        if ((kohta.dwFileAttributes & ei_kay) == 0 && poistettava(oma, kohta.cFileName)) {
            DeleteFileA((kansio(polku) + kohta.cFileName).c_str());
        }
    } while (FindNextFileA(haku, &kohta));
    FindClose(haku);
}
