// The result files' folder on Linux: open without blocking and look at what was opened, flock on the list itself,
// exclusive temporaries, rename into place.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "results/levy.h"
#include "results/levy_jarjestelma.h"

namespace {

// The folder part of a path ("." for a bare name) and the name part.
std::string kansio(const std::string& polku) {
    const size_t viiva = polku.find_last_of('/');
    return viiva == std::string::npos ? "." : polku.substr(0, viiva == 0 ? 1 : viiva);
}
std::string nimi(const std::string& polku) {
    const size_t viiva = polku.find_last_of('/');
    return viiva == std::string::npos ? polku : polku.substr(viiva + 1);
}

// Opens a name that may stand for anything: a FIFO or a device opens at once instead of waiting for a writer or a
// line, never as the controlling terminal, and a link in the last place is refused.
int avaa(const std::string& polku, int tapa) {
    const int kahva = open(polku.c_str(), tapa | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (kahva >= 0) {
        fcntl(kahva, F_SETFL, fcntl(kahva, F_GETFL) & ~O_NONBLOCK);
    }
    return kahva;
}

// Reads up to n bytes; a file that shrank meanwhile gives what it had.
bool lue_kaikki(int kahva, std::string& tavut, size_t n) {
    tavut.resize(n);
    size_t luettu = 0;
    while (luettu < n) {
        const ssize_t pala = read(kahva, tavut.data() + luettu, n - luettu);
        if (pala < 0 && errno == EINTR) {
            continue;
        }
        if (pala < 0) {
            return false;
        }
        if (pala == 0) {
            break;
        }
        luettu += static_cast<size_t>(pala);
    }
    tavut.resize(luettu);
    return true;
}

// Writes all of tavut; false when the file takes no more.
bool kirjoita_kaikki(int kahva, const std::string& tavut) {
    size_t kirjoitettu = 0;
    while (kirjoitettu < tavut.size()) {
        const ssize_t pala = write(kahva, tavut.data() + kirjoitettu, tavut.size() - kirjoitettu);
        if (pala < 0 && errno == EINTR) {
            continue;
        }
        if (pala <= 0) {
            return false;
        }
        kirjoitettu += static_cast<size_t>(pala);
    }
    return true;
}

// Makes a rename durable; a failure leaves a complete file either way, so it is not reported.
void kansio_levylle(const std::string& polku) {
    const int kahva = open(kansio(polku).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (kahva >= 0) {
        fsync(kahva);
        close(kahva);
    }
}

#ifdef __EMSCRIPTEN__
// Puts the temporary where nothing is. The web page's folder has neither a rename that refuses an existing name
// nor second names, but it is the page's own, and the page runs one save at a time (other tabs keep copies of
// their own): nothing comes between the look and the rename.
bool aseta_uudeksi(const std::string& valiaikainen, const std::string& paikka) {
    struct stat tiedot;
    if (lstat(paikka.c_str(), &tiedot) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(valiaikainen.c_str(), paikka.c_str()) == 0;
}
#else
// Puts the temporary where nothing is: an atomic rename that refuses an existing name, or on file systems that
// lack it, a second name for the temporary, which refuses one as well.
bool aseta_uudeksi(const std::string& valiaikainen, const std::string& paikka) {
    if (renameat2(AT_FDCWD, valiaikainen.c_str(), AT_FDCWD, paikka.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    if (link(valiaikainen.c_str(), paikka.c_str()) != 0) {
        return false;
    }
    unlink(valiaikainen.c_str());
    return true;
}
#endif

#ifndef __EMSCRIPTEN__
// The lock is had when the file locked is still the one the name stands for: a game that was done put a new file in
// its place before it let go, and whoever waited on the old file must open the new one.
bool sama_tiedosto(int kahva, const std::string& polku) {
    struct stat auki, nimella;
    return fstat(kahva, &auki) == 0 && lstat(polku.c_str(), &nimella) == 0 && auki.st_dev == nimella.st_dev &&
           auki.st_ino == nimella.st_ino;
}
#endif

}  // namespace

std::string levy_kohde(const std::string& tiedosto) {
    std::string polku = tiedosto;
    for (int linkki = 0; linkki < 32; ++linkki) {
        struct stat tiedot;
        if (lstat(polku.c_str(), &tiedot) != 0 || !S_ISLNK(tiedot.st_mode)) {
            return polku;  // no link (or nothing at all): the name itself
        }
        if (tiedot.st_uid != geteuid()) {
            return std::string();  // a link planted by another user
        }
        std::string kohde(4096, '\0');
        const ssize_t pituus = readlink(polku.c_str(), kohde.data(), kohde.size());
        if (pituus <= 0 || static_cast<size_t>(pituus) >= kohde.size()) {
            return std::string();
        }
        kohde.resize(static_cast<size_t>(pituus));
        polku = kohde[0] == '/' ? kohde : kansio(polku) + "/" + kohde;
    }
    return std::string();
}

Levytiedot levy_tiedot(const std::string& polku) {
    Levytiedot tulos;
    struct stat tiedot;
    if (lstat(polku.c_str(), &tiedot) == 0 && S_ISREG(tiedot.st_mode) && tiedot.st_uid == geteuid()) {
        tulos.oma_tiedosto = true;
        tulos.oikeudet = tiedot.st_mode & 0777;
        tulos.koko = static_cast<uint64_t>(tiedot.st_size);
    }
    return tulos;
}

Levylta levy_lue(const std::string& polku, bool kirjoitettava, size_t raja) {
    Levylta tulos;
    const int kahva = avaa(polku, kirjoitettava ? O_RDWR : O_RDONLY);
    if (kahva < 0) {
        tulos.tila = errno == ENOENT ? Levytila::puuttuu : Levytila::koskematon;
        return tulos;
    }
    struct stat tiedot;
    tulos.tila = Levytila::koskematon;
    // Root may open any file for writing: a file whose bits let nobody write it is read-only for root too.
    if (fstat(kahva, &tiedot) == 0 && S_ISREG(tiedot.st_mode) && static_cast<uint64_t>(tiedot.st_size) <= raja &&
        !(kirjoitettava && (tiedot.st_mode & 0222) == 0) &&
        lue_kaikki(kahva, tulos.tavut, static_cast<size_t>(tiedot.st_size))) {
        tulos.tila = Levytila::luettu;
        tulos.oikeudet = tiedot.st_mode & 0777;
        tulos.oma = tiedot.st_uid == geteuid();
    } else {
        tulos.tavut.clear();
    }
    close(kahva);
    return tulos;
}

std::vector<std::string> levy_jatkeet(const std::string& polku) {
    std::vector<std::string> jatkeet;
    DIR* hakemisto = opendir(kansio(polku).c_str());
    if (hakemisto == nullptr) {
        return jatkeet;
    }
    const std::string alku = nimi(polku) + ".";
    while (const dirent* kohta = readdir(hakemisto)) {
        const std::string_view tiedosto = kohta->d_name;
        if (tiedosto.size() > alku.size() && tiedosto.substr(0, alku.size()) == alku) {
            jatkeet.emplace_back(tiedosto.substr(alku.size()));
        }
    }
    closedir(hakemisto);
    return jatkeet;
}

// The game runs as the player, so access's real user is the effective one. Root may replace anything.
bool levy_voi_korvata(const std::string& polku) {
    const std::string paikka = kansio(polku);
    struct stat kansion, tiedoston;
    if (stat(paikka.c_str(), &kansion) != 0 || access(paikka.c_str(), W_OK | X_OK) != 0) {
        return false;
    }
    if (lstat(polku.c_str(), &tiedoston) != 0) {
        return errno == ENOENT;
    }
    const uid_t pelaaja = geteuid();
    return (kansion.st_mode & S_ISVTX) == 0 || tiedoston.st_uid == pelaaja || kansion.st_uid == pelaaja || pelaaja == 0;
}

#ifdef __EMSCRIPTEN__
// The page's saves take turns under the lock that all its tabs share (gfx/alusta.h), and flock does nothing
// there. No empty list is made to be locked either: the browser's store keeps a file again only when its time
// differs, and an empty list stored in the same millisecond as the list written after it would stand for good.
Lukitus levy_lukitse(const std::string&, const std::function<void()>& tee) {
    tee();
    return Lukitus::saatu;
}
#else
// The lock is the list's own: whoever may read the list may lock it, and no file of another name (another user's,
// a link, a folder) can stand in its way. A save replaces the list with a new file while it holds the old one's
// lock, so a game that waited on the old file finds the name standing for another and tries the new one.
Lukitus levy_lukitse(const std::string& polku, const std::function<void()>& tee) {
    int kahva = avaa(polku, O_RDONLY);
    const bool tehty = kahva < 0 && errno == ENOENT;
    if (tehty) {
        kahva = open(polku.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (kahva < 0 && errno == EEXIST) {
            return Lukitus::varattu;  // made by another game just now
        }
    }
    if (kahva < 0) {
        return Lukitus::mahdoton;
    }
    struct stat tiedot;
    if (fstat(kahva, &tiedot) != 0 || !S_ISREG(tiedot.st_mode)) {
        close(kahva);
        errno = EINVAL;
        return Lukitus::mahdoton;
    }
    if (flock(kahva, LOCK_EX | LOCK_NB) != 0 || !sama_tiedosto(kahva, polku)) {
        close(kahva);
        return Lukitus::varattu;
    }
    tee();
    // An empty list made only to be locked, that no save then replaced, goes again, still locked.
    if (tehty && sama_tiedosto(kahva, polku) && fstat(kahva, &tiedot) == 0 && tiedot.st_size == 0) {
        unlink(polku.c_str());
    }
    close(kahva);
    return Lukitus::saatu;
}
#endif

Syy levy_virheen_syy() {
    switch (errno) {
        case ENOSPC:
        case EDQUOT:
            return Syy::levy_taynna;
        case EACCES:
        case EPERM:
        case EROFS:
        case ENOENT:
        case ENOTDIR:
            return Syy::kansio;
        default:
            return Syy::tiedosto;
    }
}

uint32_t levy_prosessi() {
    return static_cast<uint32_t>(getpid());
}

Uusi levy_kirjoita_uusi(const std::string& nimi, const std::string& tavut, uint32_t oikeudet) {
    // Never wider than the file it replaces, not even for the moment before its bits are set.
    const int kahva =
        open(nimi.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, oikeudet != 0 ? oikeudet : 0666);
    if (kahva < 0) {
        return errno == EEXIST ? Uusi::varattu : Uusi::ei_tehty;
    }
    bool kunnossa =
        (oikeudet == 0 || fchmod(kahva, oikeudet) == 0) && kirjoita_kaikki(kahva, tavut) && fsync(kahva) == 0;
    kunnossa = close(kahva) == 0 && kunnossa;
    return kunnossa ? Uusi::kirjoitettu : Uusi::kesken;
}

bool levy_siirra(const std::string& valiaikainen, const std::string& paikka, bool korvaa) {
    const bool siirretty =
        korvaa ? std::rename(valiaikainen.c_str(), paikka.c_str()) == 0 : aseta_uudeksi(valiaikainen, paikka);
    if (siirretty) {
        kansio_levylle(paikka);
    }
    return siirretty;
}

bool levy_poista(const std::string& nimi) {
    return unlink(nimi.c_str()) == 0;
}

std::vector<std::string> levy_kansion_tiedostot(const std::string& kansio) {
    std::vector<std::string> nimet;
    DIR* hakemisto = opendir(kansio.c_str());
    if (hakemisto == nullptr) {
        return nimet;
    }
    while (const dirent* kohta = readdir(hakemisto)) {
        struct stat tiedot;
        if (fstatat(dirfd(hakemisto), kohta->d_name, &tiedot, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(tiedot.st_mode)) {
            nimet.emplace_back(kohta->d_name);
        }
    }
    closedir(hakemisto);
    return nimet;
}

// Each folder on the way is made for the player alone where it is missing; the last must be the player's own folder,
// never a link, and no one else's to write.
std::string levy_oma_kansio(const std::string& alikansio, bool luo) {
#ifdef __EMSCRIPTEN__
    std::string polku = "/omat";  // the page mounts its own store there
#else
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* koti = std::getenv("HOME");
    std::string polku;
    if (data != nullptr && data[0] == '/') {
        polku = data;
    } else if (koti != nullptr && koti[0] == '/') {
        polku = std::string(koti) + "/.local/share";
    } else {
        return std::string();
    }
    polku += "/rimputin";
#endif
    polku += "/" + alikansio;
    for (size_t viiva = polku.find('/', 1); luo && viiva != std::string::npos; viiva = polku.find('/', viiva + 1)) {
        mkdir(polku.substr(0, viiva).c_str(), 0700);
    }
    if (luo) {
        mkdir(polku.c_str(), 0700);
    }
    struct stat tiedot;
    if (lstat(polku.c_str(), &tiedot) != 0 || !S_ISDIR(tiedot.st_mode) || tiedot.st_uid != geteuid() ||
        (tiedot.st_mode & 0022) != 0) {
        return std::string();
    }
    return polku;
}

std::string levy_tyokansio() {
    std::string polku(4096, '\0');
    if (getcwd(polku.data(), polku.size()) == nullptr) {
        return std::string();
    }
    polku.resize(std::strlen(polku.c_str()));
    return polku;
}

void levy_poista_kansiosta(const std::string& polku,
                           bool (*poistettava)(const std::string& oma, const std::string& nimi)) {
    DIR* hakemisto = opendir(kansio(polku).c_str());
    if (hakemisto == nullptr) {
        return;
    }
    const std::string oma = nimi(polku);
    while (const dirent* kohta = readdir(hakemisto)) {
        struct stat tiedot;
        if (poistettava(oma, kohta->d_name) &&
            fstatat(dirfd(hakemisto), kohta->d_name, &tiedot, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(tiedot.st_mode)) {
            unlinkat(dirfd(hakemisto), kohta->d_name, 0);
        }
    }
    closedir(hakemisto);
}
