// The own subset's WinHTTP over POSIX sockets: a session, its servers and their requests as handles, each request on
// a connection of its own that the server closes after the answer; every wait bounded by the handle's time-outs.
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gfx/portti/win32_winhttp.h"

namespace {

// When this many bytes have been buffered and the line end or the empty line that ends the head is
// still not found, rivi and lue_paa refuse the answer with ERROR_WINHTTP_INVALID_SERVER_RESPONSE.
constexpr size_t kOtsakkeetEnintaan = 64 * 1024;  // a longer head is no answer of an HTTP server
// The size of the stack buffer that lue_lisaa receives into on each recv call.
constexpr size_t kLukupala = 16 * 1024;

// Thread-local, so the code that GetLastError returns on one thread is never overwritten by a call
// failing on another thread.
thread_local DWORD viimeisin_virhe = ERROR_SUCCESS;

// Sets the error and returns FALSE, so that a failing path can be written as a single `return
// virhe(...)`.
BOOL virhe(DWORD koodi) {
    viimeisin_virhe = koodi;
    return FALSE;
}

// Milliseconds of each wait; -1 waits without end.
struct Ajat {
    int nimi = -1;
    int yhdistys = 60000;
    int lahetys = 30000;
    int vastaanotto = 30000;
};

enum class Laji { istunto, yhteys, pyynto };

// The session is a plain Kahva. The virtual destructor matters because WinHttpCloseHandle deletes
// through Kahva*, and for a request that deletion must run ~Pyynto, which closes the socket.
struct Kahva {
    explicit Kahva(Laji l) : laji(l) {}
    virtual ~Kahva() = default;
    Laji laji;
    Ajat ajat;
    std::string agentti;
};

// The server and port are copied on into each request, so a request still works after its
// connection handle is closed.
struct Yhteys : Kahva {
    Yhteys() : Kahva(Laji::yhteys) {}
    std::string palvelin;
    uint16_t portti = 80;
};

// How the answer's body ends: none at all, after Content-Length bytes, in chunks, or when the server closes.
enum class Runko { ei, pituus, paloina, loppuun };
// The order is enforced: WinHttpSendRequest needs avattu, WinHttpWriteData and
// WinHttpReceiveResponse need lahetetty, and queries and reads need vastattu.
enum class Vaihe { avattu, lahetetty, vastattu };

// A request owns at most one socket. The socket is -1 until yhdista succeeds and is closed only by
// the destructor.
struct Pyynto : Kahva {
    Pyynto() : Kahva(Laji::pyynto) {}
    ~Pyynto() override {
        if (pistoke >= 0) {
            close(pistoke);
        }
    }
    std::string palvelin;
    uint16_t portti = 80;
    std::string verbi;
    std::string kohde;
    int pistoke = -1;
    Vaihe vaihe = Vaihe::avattu;
    uint64_t lahettamatta = 0;  // body bytes the caller still gives through WinHttpWriteData

    // Filled by lue_paa. After informational answers these fields hold only the final answer's
    // values.
    DWORD tila = 0;
    std::string versio;
    std::string tilateksti;
    std::string raaka;  // the status line and the headers, each line ending in CR LF, and the empty line
    std::vector<std::pair<std::string, std::string>> otsakkeet;

    // This holds bytes past the head, which are the start of the body. For a Content-Length body,
    // any bytes beyond that length stay here and are never handed out.
    std::string saapunut;  // read from the connection and not yet taken
    Runko runko = Runko::ei;
    uint64_t jaljella = 0;       // of the Content-Length, or of the current chunk
    bool palan_jalkeen = false;  // a chunk's data ended: its CR LF comes before the next size
    bool loppui = false;         // the body has ended (chunked: the last chunk and its trailers were read)
};

// Guards only the set below. Lookups hold the lock just for the check; the handle itself is then
// used without it.
std::mutex lukko;
// A handle is accepted only while its pointer is in this set, so a closed or made-up pointer is
// refused with ERROR_INVALID_HANDLE instead of being dereferenced.
std::set<Kahva*> elavat;  // every handle open now

Kahva* uusi(Kahva* k) {
    const std::lock_guard<std::mutex> l(lukko);
    elavat.insert(k);
    return k;
}

// The open handle, of the kind asked for when one is named; null (and the error set) otherwise.
Kahva* kahva(HINTERNET h) {
    const std::lock_guard<std::mutex> l(lukko);
    if (elavat.count(static_cast<Kahva*>(h)) == 0) {
        viimeisin_virhe = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    return static_cast<Kahva*>(h);
}

// Returns null with the error set for an unknown handle (ERROR_INVALID_HANDLE) or one of another
// kind (ERROR_WINHTTP_INCORRECT_HANDLE_TYPE).
template <class T>
T* kahva(HINTERNET h, Laji laji) {
    Kahva* k = kahva(h);
    if (k != nullptr && k->laji != laji) {
        viimeisin_virhe = ERROR_WINHTTP_INCORRECT_HANDLE_TYPE;
        return nullptr;
    }
    return static_cast<T*>(k);
}

// Wide text as bytes: each character below 256 as its byte, others as '?'. Null is empty; a length of -1 reads to
// the terminator.
std::string kapea(LPCWSTR teksti, size_t pituus = static_cast<size_t>(-1)) {
    // With the default length, the loop stops at the terminator. With a given length it stops
    // after that many characters, even past a terminator. For example, L"ab" gives "ab", and L"ab"
    // with length 1 gives "a".
    std::string tulos;
    for (size_t i = 0; teksti != nullptr && i < pituus && (pituus != static_cast<size_t>(-1) || teksti[i] != 0); ++i) {
        tulos += teksti[i] >= 0 && teksti[i] < 256 ? static_cast<char>(teksti[i]) : '?';
    }
    return tulos;
}

// An ASCII case-insensitive comparison: the lengths must match first, so "content-length" equals
// "Content-Length", but a name with trailing spaces does not.
bool sama(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Strips spaces and tabs from the front; strips spaces, tabs and a stray CR from the back.
std::string_view siisti(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// Waits until the socket is ready for 'tapahtuma' or the time-out passes: 1 ready, 0 timed out, -1 failed.
int odota(int pistoke, short tapahtuma, int ms) {
    // A negative time-out becomes poll's endless wait. After EINTR the whole time-out starts
    // again. Error or hang-up states also count as ready, and the send or recv that follows
    // reports them.
    pollfd p{pistoke, tapahtuma, 0};
    for (;;) {
        const int r = poll(&p, 1, ms < 0 ? -1 : ms);
        if (r >= 0 || errno != EINTR) {
            return r > 0 ? 1 : r;
        }
    }
}

// Tries each resolved address in turn until one connects. If any attempt timed out, the failure
// reported is ERROR_WINHTTP_TIMEOUT; otherwise it is ERROR_WINHTTP_CANNOT_CONNECT.
BOOL yhdista(Pyynto& p) {
    addrinfo vihje{};
    vihje.ai_family = AF_UNSPEC;
    vihje.ai_socktype = SOCK_STREAM;
    addrinfo* osoitteet = nullptr;
    if (getaddrinfo(p.palvelin.c_str(), std::to_string(p.portti).c_str(), &vihje, &osoitteet) != 0) {
        return virhe(ERROR_WINHTTP_NAME_NOT_RESOLVED);
    }
    DWORD syy = ERROR_WINHTTP_CANNOT_CONNECT;
    for (addrinfo* a = osoitteet; a != nullptr && p.pistoke < 0; a = a->ai_next) {
        // The socket stays non-blocking after the connect, which is why kirjoita and lue_lisaa
        // poll before each call and retry on EAGAIN.
        const int s = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0) {
            continue;
        }
        // An immediate success skips the wait. Otherwise EINPROGRESS is followed by waiting for
        // writability, and SO_ERROR being 0 is what makes the connect count as done.
        int r = connect(s, a->ai_addr, a->ai_addrlen);
        if (r != 0 && errno == EINPROGRESS) {
            const int valmis = odota(s, POLLOUT, p.ajat.yhdistys);
            int tulos = 0;
            socklen_t koko = sizeof tulos;
            if (valmis == 0) {
                syy = ERROR_WINHTTP_TIMEOUT;
            } else if (valmis > 0 && getsockopt(s, SOL_SOCKET, SO_ERROR, &tulos, &koko) == 0 && tulos == 0) {
                r = 0;
            }
        }
        if (r == 0) {
            p.pistoke = s;
        } else {
            close(s);
        }
    }
    freeaddrinfo(osoitteet);
    return p.pistoke >= 0 ? TRUE : virhe(syy);
}

// Sends everything or fails, so callers can report the full length as written. A count of 0
// returns TRUE without touching the pointer, which makes a null optional body harmless.
BOOL kirjoita(Pyynto& p, const char* tavut, size_t maara) {
    while (maara > 0) {
        const int valmis = odota(p.pistoke, POLLOUT, p.ajat.lahetys);
        if (valmis <= 0) {
            return virhe(valmis == 0 ? ERROR_WINHTTP_TIMEOUT : ERROR_WINHTTP_CONNECTION_ERROR);
        }
        // MSG_NOSIGNAL makes a peer that has closed give an error here instead of raising SIGPIPE.
        const ssize_t n = send(p.pistoke, tavut, maara, MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
            continue;
        }
        if (n <= 0) {
            return virhe(ERROR_WINHTTP_CONNECTION_ERROR);
        }
        tavut += n;
        maara -= static_cast<size_t>(n);
    }
    return TRUE;
}

// More bytes from the connection: 1 some came, 0 the server closed, -1 failed (the error set).
int lue_lisaa(Pyynto& p) {
    for (;;) {
        const int valmis = odota(p.pistoke, POLLIN, p.ajat.vastaanotto);
        if (valmis <= 0) {
            virhe(valmis == 0 ? ERROR_WINHTTP_TIMEOUT : ERROR_WINHTTP_CONNECTION_ERROR);
            return -1;
        }
        char pala[kLukupala];
        const ssize_t n = recv(p.pistoke, pala, sizeof pala, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
            continue;
        }
        if (n < 0) {
            virhe(ERROR_WINHTTP_CONNECTION_ERROR);
            return -1;
        }
        // n == 0 appends nothing and means the server closed its side.
        p.saapunut.append(pala, static_cast<size_t>(n));
        return n > 0 ? 1 : 0;
    }
}

// One line ending in CR LF (taken without it), reading more as needed.
BOOL rivi(Pyynto& p, std::string& tulos) {
    for (;;) {
        if (const size_t loppu = p.saapunut.find("\r\n"); loppu != std::string::npos) {
            tulos = p.saapunut.substr(0, loppu);
            p.saapunut.erase(0, loppu + 2);
            return TRUE;
        }
        if (p.saapunut.size() > kOtsakkeetEnintaan) {
            return virhe(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
        }
        const int r = lue_lisaa(p);
        if (r <= 0) {
            return r == 0 ? virhe(ERROR_WINHTTP_CONNECTION_ERROR) : FALSE;
        }
    }
}

// Returns the indeksi-th header whose name matches. The decrement happens only on a match, so with
// two Set-Cookie headers, index 1 gives the second one.
const std::string* otsake(const Pyynto& p, std::string_view nimi, DWORD indeksi = 0) {
    for (const auto& [n, arvo] : p.otsakkeet) {
        if (sama(n, nimi) && indeksi-- == 0) {
            return &arvo;
        }
    }
    return nullptr;
}

// Accepts digits only, with no sign or spaces. At most 15 digits keeps even hexadecimal (60 bits)
// within uint64_t. For example, "1A" in base 16 gives 26. On a false return, arvo may hold a
// partial value.
bool luku(std::string_view teksti, uint64_t& arvo, int kanta = 10) {
    if (teksti.empty() || teksti.size() > 15) {
        return false;
    }
    arvo = 0;
    for (char c : teksti) {
        const int n = c >= '0' && c <= '9'                  ? c - '0'
                      : kanta == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : kanta == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                            : -1;
        if (n < 0) {
            return false;
        }
        arvo = arvo * static_cast<uint64_t>(kanta) + static_cast<uint64_t>(n);
    }
    return true;
}

// The status line and headers of one answer, and from them how its body ends.
BOOL lue_paa(Pyynto& p) {
    size_t loppu;
    while ((loppu = p.saapunut.find("\r\n\r\n")) == std::string::npos) {
        if (p.saapunut.size() > kOtsakkeetEnintaan) {
            return virhe(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
        }
        const int r = lue_lisaa(p);
        if (r < 0) {
            return FALSE;
        }
        if (r == 0) {  // closed with nothing said, or in the middle of the head
            return virhe(p.saapunut.empty() ? ERROR_WINHTTP_CONNECTION_ERROR : ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
        }
    }
    p.raaka = p.saapunut.substr(0, loppu + 4);
    p.saapunut.erase(0, loppu + 4);
    std::string_view paa(p.raaka);
    // Dropping the last CR LF leaves every line, including the last header, ending in CR LF, which
    // is what the header loop splits on. With no headers the loop does not run.
    paa.remove_suffix(2);
    const size_t ensimmainen = paa.find("\r\n");
    const std::string_view tilarivi = paa.substr(0, ensimmainen);
    uint64_t tila = 0;
    // The line must be "HTTP/x.y", a space, three digits of at least 100, and then either the end
    // or a space. For example, "HTTP/1.1 200 OK" gives version "HTTP/1.1", code 200 and text "OK";
    // "HTTP/1.1 200" gives an empty text.
    if (tilarivi.rfind("HTTP/", 0) != 0 || tilarivi.size() < 12 || tilarivi[8] != ' ' ||
        !luku(tilarivi.substr(9, 3), tila) || tila < 100 || (tilarivi.size() > 12 && tilarivi[12] != ' ')) {
        return virhe(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
    }
    p.versio = std::string(tilarivi.substr(0, 8));
    p.tila = static_cast<DWORD>(tila);
    p.tilateksti = tilarivi.size() > 13 ? std::string(tilarivi.substr(13)) : std::string();
    p.otsakkeet.clear();
    for (size_t alku = ensimmainen + 2; ensimmainen != std::string_view::npos && alku < paa.size();) {
        size_t seuraava = paa.find("\r\n", alku);
        if (seuraava == std::string_view::npos) {
            seuraava = paa.size();
        }
        const std::string_view r = paa.substr(alku, seuraava - alku);
        const size_t kaksoispiste = r.find(':');
        // A header line with no colon, or with nothing before the colon, makes the whole answer
        // invalid.
        if (kaksoispiste == std::string_view::npos || kaksoispiste == 0) {
            return virhe(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
        }
        p.otsakkeet.emplace_back(std::string(siisti(r.substr(0, kaksoispiste))),
                                 std::string(siisti(r.substr(kaksoispiste + 1))));
        alku = seuraava + 2;
    }
    return TRUE;
}

// The order decides: HEAD, 204 and 304 have no body whatever the headers say. Any
// Transfer-Encoding other than identity is read as chunked and wins over Content-Length. Only the
// first header of each name is looked at. Content-Length: 0 ends the body at once.
BOOL valitse_runko(Pyynto& p) {
    p.jaljella = 0;
    p.palan_jalkeen = false;
    p.loppui = false;
    const std::string* siirto = otsake(p, "Transfer-Encoding");
    const std::string* pituus = otsake(p, "Content-Length");
    if (sama(p.verbi, "HEAD") || p.tila == 204 || p.tila == 304) {
        p.runko = Runko::ei;
    } else if (siirto != nullptr && !sama(*siirto, "identity")) {
        p.runko = Runko::paloina;
    } else if (pituus != nullptr) {
        if (!luku(*pituus, p.jaljella)) {
            return virhe(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
        }
        p.runko = Runko::pituus;
    } else {
        p.runko = Runko::loppuun;
    }
    return TRUE;
}

// The next chunk's size line (after the CR LF that ends the last one's data); the last chunk's trailers are read
// and passed over.
BOOL palan_otsake(Pyynto& p) {
    std::string r;
    if (p.palan_jalkeen) {
        if (!rivi(p, r)) {
            return FALSE;
        }
        if (!r.empty()) {
            return virhe(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
        }
        p.palan_jalkeen = false;
    }
    if (!rivi(p, r)) {
        return FALSE;
    }
    const std::string_view koko = siisti(std::string_view(r).substr(0, r.find(';')));
    if (!luku(koko, p.jaljella, 16)) {
        return virhe(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
    }
    if (p.jaljella > 0) {
        p.palan_jalkeen = true;
        return TRUE;
    }
    do {
        if (!rivi(p, r)) {
            return FALSE;
        }
    } while (!r.empty());
    p.loppui = true;
    return TRUE;
}

// The body's bytes that can be taken now, waiting for some when none have come; 0 at the body's end.
BOOL saatavilla(Pyynto& p, size_t& maara) {
    maara = 0;
    for (;;) {
        if (p.runko == Runko::ei || (p.runko == Runko::pituus && p.jaljella == 0) ||
            (p.runko == Runko::loppuun && p.loppui && p.saapunut.empty()) || (p.runko == Runko::paloina && p.loppui)) {
            return TRUE;
        }
        // A spent chunk leads to reading the next size line, and the loop then either serves that
        // chunk's bytes or finds that the body has ended.
        if (p.runko == Runko::paloina && p.jaljella == 0) {
            if (!palan_otsake(p)) {
                return FALSE;
            }
            continue;
        }
        if (!p.saapunut.empty()) {
            maara = p.runko == Runko::loppuun ? p.saapunut.size()
                                              : static_cast<size_t>(std::min<uint64_t>(p.jaljella, p.saapunut.size()));
            return TRUE;
        }
        const int r = lue_lisaa(p);
        if (r < 0) {
            return FALSE;
        }
        // Only a body that ends on close may end this way. For a Content-Length or chunked body,
        // the close leaves the body short.
        if (r == 0) {
            if (p.runko != Runko::loppuun) {
                return virhe(ERROR_WINHTTP_CONNECTION_ERROR);  // cut short
            }
            p.loppui = true;
        }
    }
}

// Queries and reads before WinHttpReceiveResponse has succeeded are refused with
// ERROR_WINHTTP_INCORRECT_HANDLE_STATE.
Pyynto* vastattu(HINTERNET h) {
    Pyynto* p = kahva<Pyynto>(h, Laji::pyynto);
    if (p != nullptr && p->vaihe != Vaihe::vastattu) {
        virhe(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
        return nullptr;
    }
    return p;
}

// The header of an attribute; a null name for those without one.
const char* attribuutin_nimi(DWORD attribuutti) {
    switch (attribuutti) {
        case WINHTTP_QUERY_CONTENT_TYPE:
            return "Content-Type";
        case WINHTTP_QUERY_CONTENT_LENGTH:
            return "Content-Length";
        case WINHTTP_QUERY_CONNECTION:
            return "Connection";
        case WINHTTP_QUERY_RETRY_AFTER:
            return "Retry-After";
        case WINHTTP_QUERY_TRANSFER_ENCODING:
            return "Transfer-Encoding";
        default:
            return nullptr;
    }
}

// 0 means waiting without end, the same as -1.
int aika(int ms) {
    return ms == 0 ? -1 : ms;
}

}  // namespace

DWORD GetLastError() {
    return viimeisin_virhe;
}

void SetLastError(DWORD koodi) {
    viimeisin_virhe = koodi;
}

// The proxy arguments and flags are ignored, so every request connects straight to its server.
HINTERNET WinHttpOpen(LPCWSTR agentti, DWORD, LPCWSTR, LPCWSTR, DWORD) {
    auto* k = new Kahva(Laji::istunto);
    k->agentti = kapea(agentti);
    return uusi(k);
}

// The session's time-outs and agent are copied now; a WinHttpSetTimeouts on the session afterwards
// does not reach this connection.
HINTERNET WinHttpConnect(HINTERNET istunto, LPCWSTR palvelin, INTERNET_PORT portti, DWORD) {
    const Kahva* i = kahva<Kahva>(istunto, Laji::istunto);
    if (i == nullptr) {
        return nullptr;
    }
    if (palvelin == nullptr || palvelin[0] == 0) {
        virhe(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* y = new Yhteys;
    y->ajat = i->ajat;
    y->agentti = i->agentti;
    y->palvelin = kapea(palvelin);
    y->portti = portti == INTERNET_DEFAULT_PORT ? INTERNET_DEFAULT_HTTP_PORT : portti;
    return uusi(y);
}

// The version, referrer and accept types are ignored, so the request line always uses HTTP/1.1.
HINTERNET WinHttpOpenRequest(HINTERNET yhteys, LPCWSTR verbi, LPCWSTR kohde, LPCWSTR, LPCWSTR, LPCWSTR*, DWORD liput) {
    const Yhteys* y = kahva<Yhteys>(yhteys, Laji::yhteys);
    if (y == nullptr) {
        return nullptr;
    }
    if ((liput & WINHTTP_FLAG_SECURE) != 0) {
        virhe(ERROR_WINHTTP_UNRECOGNIZED_SCHEME);  // no TLS in the subset
        return nullptr;
    }
    auto* p = new Pyynto;
    p->ajat = y->ajat;
    p->agentti = y->agentti;
    p->palvelin = y->palvelin;
    p->portti = y->portti;
    p->verbi = verbi != nullptr && verbi[0] != 0 ? kapea(verbi) : "GET";
    p->kohde = kohde != nullptr && kohde[0] != 0 ? kapea(kohde) : "/";
    // A path without a leading slash gets one: "index.html" becomes "/index.html".
    if (p->kohde[0] != '/') {
        p->kohde.insert(0, 1, '/');
    }
    return uusi(p);
}

BOOL WinHttpSendRequest(HINTERNET pyynto, LPCWSTR otsakkeet, DWORD otsakkeiden_pituus, LPVOID valinnainen,
                        DWORD valinnaisen_pituus, DWORD kokonaispituus, DWORD_PTR) {
    Pyynto* p = kahva<Pyynto>(pyynto, Laji::pyynto);
    if (p == nullptr) {
        return FALSE;
    }
    // Checks are made before connecting. If yhdista fails, the request stays avattu with no
    // socket, so sending can be tried again.
    if (p->vaihe != Vaihe::avattu) {
        return virhe(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    }
    if (kokonaispituus < valinnaisen_pituus || (valinnainen == nullptr && valinnaisen_pituus > 0)) {
        return virhe(ERROR_INVALID_PARAMETER);
    }
    if (!yhdista(*p)) {
        return FALSE;
    }
    // The port is added to Host only when it is not 80; for example, port 8080 gives "Host:
    // palvelin:8080".
    std::string paa = p->verbi + " " + p->kohde + " HTTP/1.1\r\nHost: " + p->palvelin;
    if (p->portti != INTERNET_DEFAULT_HTTP_PORT) {
        paa += ":" + std::to_string(p->portti);
    }
    paa += "\r\n";
    if (!p->agentti.empty()) {
        paa += "User-Agent: " + p->agentti + "\r\n";
    }
    // POST and PUT always carry a length, so they send "Content-Length: 0" even when there is no
    // body.
    if (kokonaispituus > 0 || sama(p->verbi, "POST") || sama(p->verbi, "PUT")) {
        paa += "Content-Length: " + std::to_string(kokonaispituus) + "\r\n";
    }
    // Asking the server to close after the answer is what keeps to one request per connection, and
    // it is what lets a body without a length end on close.
    paa += "Connection: close\r\n";
    // Trailing CR and LF are stripped from the caller's headers and a single CR LF is added, so
    // the head ends in exactly one empty line. For example, "X-A: 1\r\n" is sent as "X-A: 1\r\n".
    std::string omat =
        kapea(otsakkeet, otsakkeiden_pituus == static_cast<DWORD>(-1) ? static_cast<size_t>(-1) : otsakkeiden_pituus);
    while (!omat.empty() && (omat.back() == '\r' || omat.back() == '\n')) {
        omat.pop_back();
    }
    if (!omat.empty()) {
        paa += omat + "\r\n";
    }
    paa += "\r\n";
    // The state changes before the writes, so a request whose writes fail is not sent again: a
    // second WinHttpSendRequest gets ERROR_WINHTTP_INCORRECT_HANDLE_STATE.
    p->vaihe = Vaihe::lahetetty;
    // For example, a total of 100 with 30 optional bytes leaves 70, and WinHttpWriteData must
    // bring that to 0 before WinHttpReceiveResponse will run.
    p->lahettamatta = kokonaispituus - valinnaisen_pituus;
    return kirjoita(*p, paa.data(), paa.size()) &&
           kirjoita(*p, static_cast<const char*>(valinnainen), valinnaisen_pituus);
}

BOOL WinHttpWriteData(HINTERNET pyynto, const void* puskuri, DWORD pituus, LPDWORD kirjoitettu) {
    Pyynto* p = kahva<Pyynto>(pyynto, Laji::pyynto);
    if (p == nullptr) {
        return FALSE;
    }
    // Writing more than the remaining announced length is refused before anything is sent. This
    // also refuses writes once the answer has been received.
    if (p->vaihe != Vaihe::lahetetty || pituus > p->lahettamatta) {
        return virhe(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    }
    if (puskuri == nullptr && pituus > 0) {
        return virhe(ERROR_INVALID_PARAMETER);
    }
    if (!kirjoita(*p, static_cast<const char*>(puskuri), pituus)) {
        return FALSE;
    }
    p->lahettamatta -= pituus;
    if (kirjoitettu != nullptr) {
        *kirjoitettu = pituus;
    }
    return TRUE;
}

BOOL WinHttpReceiveResponse(HINTERNET pyynto, LPVOID) {
    Pyynto* p = kahva<Pyynto>(pyynto, Laji::pyynto);
    if (p == nullptr) {
        return FALSE;
    }
    // tila < 200 can only mean 100 to 199 here, because lue_paa refuses codes below 100. How the
    // body ends is chosen from the final answer alone.
    if (p->vaihe != Vaihe::lahetetty || p->lahettamatta > 0) {
        return virhe(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    }
    do {
        if (!lue_paa(*p)) {
            return FALSE;
        }
    } while (p->tila < 200);
    if (!valitse_runko(*p)) {
        return FALSE;
    }
    p->vaihe = Vaihe::vastattu;
    return TRUE;
}

BOOL WinHttpQueryHeaders(HINTERNET pyynto, DWORD taso, LPCWSTR nimi, LPVOID puskuri, LPDWORD pituus, LPDWORD indeksi) {
    const Pyynto* p = vastattu(pyynto);
    if (p == nullptr) {
        return FALSE;
    }
    // The low 16 bits name the attribute, and WINHTTP_QUERY_FLAG_NUMBER is the only modifier
    // accepted; any other bit is ERROR_INVALID_PARAMETER.
    if (pituus == nullptr || (taso & ~(0xFFFFu | WINHTTP_QUERY_FLAG_NUMBER)) != 0) {
        return virhe(ERROR_INVALID_PARAMETER);
    }
    const DWORD attribuutti = taso & 0xFFFF;
    const DWORD monesko = indeksi != nullptr ? *indeksi : 0;
    std::string arvo;
    // The status, text, version and raw head exist only at index 0, so a larger index for them
    // gives ERROR_WINHTTP_HEADER_NOT_FOUND.
    bool loytyi = monesko == 0;
    switch (attribuutti) {
        case WINHTTP_QUERY_STATUS_CODE:
            arvo = std::to_string(p->tila);
            break;
        case WINHTTP_QUERY_STATUS_TEXT:
            arvo = p->tilateksti;
            break;
        case WINHTTP_QUERY_VERSION:
            arvo = p->versio;
            break;
        case WINHTTP_QUERY_RAW_HEADERS_CRLF:
            arvo = p->raaka;
            break;
        default: {
            const std::string haettava = attribuutti == WINHTTP_QUERY_CUSTOM        ? kapea(nimi)
                                         : attribuutin_nimi(attribuutti) != nullptr ? attribuutin_nimi(attribuutti)
                                                                                    : std::string();
            // An attribute with no mapped header name gives ERROR_WINHTTP_HEADER_NOT_FOUND. A
            // custom query with a null or empty name gives ERROR_INVALID_PARAMETER.
            if (haettava.empty()) {
                return virhe(attribuutti == WINHTTP_QUERY_CUSTOM ? ERROR_INVALID_PARAMETER
                                                                 : ERROR_WINHTTP_HEADER_NOT_FOUND);
            }
            const std::string* loydetty = otsake(*p, haettava, monesko);
            loytyi = loydetty != nullptr;
            arvo = loytyi ? *loydetty : std::string();
        }
    }
    if (!loytyi) {
        return virhe(ERROR_WINHTTP_HEADER_NOT_FOUND);
    }
    // The text must be plain digits that fit a DWORD; for example, "200" becomes 200, and "12, 34"
    // is ERROR_WINHTTP_INVALID_SERVER_RESPONSE.
    if ((taso & WINHTTP_QUERY_FLAG_NUMBER) != 0) {
        uint64_t n = 0;
        if (!luku(arvo, n) || n > UINT32_MAX) {
            return virhe(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
        }
        if (puskuri == nullptr || *pituus < sizeof(DWORD)) {
            *pituus = sizeof(DWORD);
            return virhe(ERROR_INSUFFICIENT_BUFFER);
        }
        const DWORD luku32 = static_cast<DWORD>(n);
        std::memcpy(puskuri, &luku32, sizeof luku32);
        *pituus = sizeof(DWORD);
    } else {
        // For example, "text/html" needs (9 + 1) * sizeof(WCHAR) bytes. On success the length
        // reported leaves out the terminator. Each byte is widened as an unsigned char.
        const DWORD tarve = static_cast<DWORD>((arvo.size() + 1) * sizeof(WCHAR));
        if (puskuri == nullptr || *pituus < tarve) {
            *pituus = tarve;
            return virhe(ERROR_INSUFFICIENT_BUFFER);
        }
        auto* kohde = static_cast<WCHAR*>(puskuri);
        for (size_t i = 0; i < arvo.size(); ++i) {
            kohde[i] = static_cast<unsigned char>(arvo[i]);
        }
        kohde[arvo.size()] = 0;
        *pituus = tarve - sizeof(WCHAR);
    }
    // The index moves on only after a success, so a loop can step through repeated headers until
    // it gets ERROR_WINHTTP_HEADER_NOT_FOUND.
    if (indeksi != nullptr) {
        *indeksi = monesko + 1;
    }
    return TRUE;
}

// This may block for the receive time-out when nothing is buffered yet. A count too large for a
// DWORD is capped, and a null output pointer is allowed.
BOOL WinHttpQueryDataAvailable(HINTERNET pyynto, LPDWORD maara) {
    Pyynto* p = vastattu(pyynto);
    size_t n = 0;
    if (p == nullptr || !saatavilla(*p, n)) {
        return FALSE;
    }
    if (maara != nullptr) {
        *maara = static_cast<DWORD>(std::min<size_t>(n, UINT32_MAX));
    }
    return TRUE;
}

BOOL WinHttpReadData(HINTERNET pyynto, LPVOID puskuri, DWORD pituus, LPDWORD luettu) {
    Pyynto* p = vastattu(pyynto);
    if (p == nullptr) {
        return FALSE;
    }
    if (luettu == nullptr || (puskuri == nullptr && pituus > 0)) {
        return virhe(ERROR_INVALID_PARAMETER);
    }
    *luettu = 0;
    size_t n = 0;
    // A zero-length read returns TRUE at once without waiting and without checking whether the
    // body has ended.
    if (pituus == 0) {
        return TRUE;
    }
    if (!saatavilla(*p, n)) {
        return FALSE;
    }
    n = std::min<size_t>(n, pituus);
    std::memcpy(puskuri, p->saapunut.data(), n);
    p->saapunut.erase(0, n);
    // A body that ends on close has no remaining count; the other kinds count down, so a chunk's
    // spent count triggers reading its CR LF and the next size line.
    if (p->runko != Runko::loppuun) {
        p->jaljella -= n;
    }
    *luettu = static_cast<DWORD>(n);
    return TRUE;
}

// Works on any kind of handle. Values below -1 are refused and 0 becomes -1. All four values are
// replaced together; for example, (0, 5000, 30000, 30000) sets the name wait to endless and the
// connect wait to 5 s. Handles made earlier keep their copies.
BOOL WinHttpSetTimeouts(HINTERNET h, int nimi_ms, int yhdistys_ms, int lahetys_ms, int vastaanotto_ms) {
    Kahva* k = kahva(h);
    if (k == nullptr) {
        return FALSE;
    }
    if (nimi_ms < -1 || yhdistys_ms < -1 || lahetys_ms < -1 || vastaanotto_ms < -1) {
        return virhe(ERROR_INVALID_PARAMETER);
    }
    k->ajat = Ajat{aika(nimi_ms), aika(yhdistys_ms), aika(lahetys_ms), aika(vastaanotto_ms)};
    return TRUE;
}

// The handle is removed from the live set before it is deleted, so a second close of the same
// handle gets ERROR_INVALID_HANDLE. Closing a session or connection leaves the handles made from
// it open.
BOOL WinHttpCloseHandle(HINTERNET h) {
    Kahva* k = kahva(h);
    if (k == nullptr) {
        return FALSE;
    }
    {
        const std::lock_guard<std::mutex> l(lukko);
        elavat.erase(k);
    }
    delete k;
    return TRUE;
}
