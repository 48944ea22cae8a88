// The subset's WinHTTP on 127.0.0.1: against the daily maze's server program (status, headers, body, a request
// body and its type), and against a server of the test's that answers as it is told (how a body ends, answers cut
// short or malformed, silence until the time-out); a refused connection, and handles of the wrong kind or state.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "gfx/winhttp.h"
#include "tests/tuki/palvelinohjelma.h"
#include "tests/tuki/tyokansio.h"

namespace {

// A listening socket on a free port of 127.0.0.1; its port refuses once it is closed.
int kuuntele(int& portti) {
    // Port 0, left by the zeroed address, lets the system pick a free port; getsockname then reads
    // the chosen port back into the same address. On any failure -1 comes back and 'portti' is
    // left as it was.
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in osoite{};
    osoite.sin_family = AF_INET;
    osoite.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t koko = sizeof osoite;
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&osoite), koko) != 0 || listen(s, 4) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&osoite), &koko) != 0) {
        return -1;
    }
    portti = ntohs(osoite.sin_port);
    return s;
}

// Takes one connection, reads the request's head and as many body bytes as its Content-Length says, sends 'vastaus'
// and then closes, or with 'vaikene' holds the connection open without a word until the test ends.
class Kertoja {
  public:
    // The listening socket and its port exist before the thread starts, so portti() can be used as
    // soon as the object is built.
    explicit Kertoja(std::string vastaus, bool vaikene = false) : vastaus_(std::move(vastaus)), vaikene_(vaikene) {
        kuuntelija_ = kuuntele(portti_);
        saie_ = std::thread([this] { palvele(); });
    }
    // 'loppu_' is set first so a silent server stops holding its connection; only then can the
    // join return. The listener is closed after the join because until then the thread may still
    // be polling or accepting on it.
    ~Kertoja() {
        loppu_ = true;
        saie_.join();
        close(kuuntelija_);
    }
    Kertoja(const Kertoja&) = delete;
    Kertoja& operator=(const Kertoja&) = delete;

    int portti() const { return portti_; }
    // The join makes 'pyynto_' whole, because only the server thread writes it. An empty thread is
    // put in its place so the destructor still has one to join. With 'vaikene' this join would
    // wait for 'loppu_', which only the destructor sets, so it is called only on servers that
    // answer and close.
    std::string pyynto() {
        saie_.join();
        saie_ = std::thread([] {});
        return pyynto_;
    }

  private:
    // A connection is waited for at most 10 s; with none, the thread ends without sending
    // anything.
    void palvele() {
        pollfd odotus{kuuntelija_, POLLIN, 0};
        if (poll(&odotus, 1, 10000) <= 0) {
            return;
        }
        const int s = accept(kuuntelija_, nullptr, nullptr);
        char pala[4096];
        size_t paa = std::string::npos;
        size_t pituus = 0;
        ssize_t n = 0;
        // Reading stops once the head and its body are in: the blank line starts at 'paa' and is 4
        // bytes long, so the request is 'paa' + 4 + Content-Length bytes. For a 3-byte body that
        // is 'paa' + 7. Reading also stops when the client closes, since recv then gives 0.
        while ((paa == std::string::npos || pyynto_.size() < paa + 4 + pituus) &&
               (n = recv(s, pala, sizeof pala, 0)) > 0) {
            pyynto_.append(pala, static_cast<size_t>(n));
            if (paa == std::string::npos && (paa = pyynto_.find("\r\n\r\n")) != std::string::npos) {
                // The field counts only if it lies before the blank line; when it is not found,
                // npos is larger than 'paa' and the length is 0. The match is case-sensitive, and
                // 16 is the length of "Content-Length: ".
                const size_t kohta = pyynto_.find("Content-Length: ");
                pituus = kohta < paa ? std::stoul(pyynto_.substr(kohta + 16)) : 0;
            }
        }
        // MSG_NOSIGNAL keeps a client that is already gone from raising SIGPIPE. An empty
        // 'vastaus' sends nothing, so the client sees only the close.
        send(s, vastaus_.data(), vastaus_.size(), MSG_NOSIGNAL);
        while (vaikene_ && !loppu_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        close(s);
    }

    std::string vastaus_;
    bool vaikene_;
    int kuuntelija_ = -1;
    int portti_ = 0;
    std::string pyynto_;
    // Atomic because the test thread sets it in the destructor while the server thread reads it.
    std::atomic<bool> loppu_{false};
    std::thread saie_;
};

// One request's handles, closed at the end.
struct Pyynto {
    // Session, connection and request, each opened from the one before it.
    HINTERNET istunto = nullptr, yhteys = nullptr, pyynto = nullptr;

    Pyynto(int portti, const wchar_t* verbi, const wchar_t* polku, int vastaus_ms = 5000) {
        istunto =
            WinHttpOpen(L"Koe/1", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
        // Resolve time-out 0, connect and send 5 s each, receive 'vastaus_ms', so a test can
        // shorten only the wait for the answer.
        EXPECT_TRUE(WinHttpSetTimeouts(istunto, 0, 5000, 5000, vastaus_ms));
        yhteys = WinHttpConnect(istunto, L"127.0.0.1", static_cast<INTERNET_PORT>(portti), 0);
        pyynto = WinHttpOpenRequest(yhteys, verbi, polku, nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0);
        EXPECT_NE(pyynto, nullptr);
    }
    ~Pyynto() {
        // Children are closed before their parents: the request first, the session last.
        for (HINTERNET h : {pyynto, yhteys, istunto}) {
            EXPECT_TRUE(WinHttpCloseHandle(h));
        }
    }

    bool laheta(const std::string& runko = {}, const wchar_t* otsakkeet = nullptr) {
        const DWORD koko = static_cast<DWORD>(runko.size());
        // A header length of -1 lets WinHTTP take the headers as a terminated string. The body
        // goes whole in this one call, since its length is both the optional and the total length.
        // The answer is received only if the send succeeded, and GetLastError then holds the first
        // failure's code.
        return WinHttpSendRequest(pyynto, otsakkeet, otsakkeet != nullptr ? static_cast<DWORD>(-1) : 0,
                                  runko.empty() ? nullptr : const_cast<char*>(runko.data()), koko, koko, 0) &&
               WinHttpReceiveResponse(pyynto, nullptr);
    }

    DWORD tila() {
        DWORD t = 0;
        DWORD koko = sizeof t;
        // With the number flag, the status comes back as a DWORD rather than text.
        EXPECT_TRUE(WinHttpQueryHeaders(pyynto, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                        WINHTTP_HEADER_NAME_BY_INDEX, &t, &koko, WINHTTP_NO_HEADER_INDEX));
        return t;
    }

    // A header as text, asked for first with no buffer as a caller learns its length; "-" when there is none.
    std::string otsake(DWORD taso, const wchar_t* nimi = WINHTTP_HEADER_NAME_BY_INDEX) {
        DWORD koko = 0;
        // A query with no buffer must fail with ERROR_INSUFFICIENT_BUFFER and give the size. Any
        // other outcome, such as ERROR_WINHTTP_HEADER_NOT_FOUND, gives "-" and leaves that error
        // for the caller to check.
        if (WinHttpQueryHeaders(pyynto, taso, nimi, WINHTTP_NO_OUTPUT_BUFFER, &koko, WINHTTP_NO_HEADER_INDEX) ||
            GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
            return "-";
        }
        // The first 'koko' counts the terminator in bytes, so the string has room for it. After
        // the second call 'koko' no longer counts it.
        std::wstring arvo(koko / sizeof(WCHAR), L'\0');
        EXPECT_TRUE(WinHttpQueryHeaders(pyynto, taso, nimi, arvo.data(), &koko, WINHTTP_NO_HEADER_INDEX));
        EXPECT_EQ(koko, (arvo.size() - 1) * sizeof(WCHAR)) << "the length without the terminator";
        // Each wide character is narrowed to a char, which holds for the ASCII headers these tests
        // compare.
        return std::string(arvo.begin(), arvo.begin() + static_cast<std::ptrdiff_t>(koko / sizeof(WCHAR)));
    }

    // The whole body in small reads; false and the error when a read fails.
    bool runko(std::string& tavut, DWORD& virhe) {
        // A 7-byte buffer makes most bodies take several reads. For example, "hello world" is read
        // as 7 bytes, then 4, then 0. The read of 0 bytes marks the end of the body and ends the
        // loop.
        char pala[7];
        DWORD luettu = 0;
        do {
            DWORD saatavilla = 0;
            if (!WinHttpQueryDataAvailable(pyynto, &saatavilla) ||
                !WinHttpReadData(pyynto, pala, sizeof pala, &luettu)) {
                virhe = GetLastError();
                return false;
            }
            EXPECT_LE(luettu, saatavilla);
            tavut.append(pala, luettu);
        } while (luettu > 0);
        return true;
    }
};

TEST(WinHttp, TheServerAnswersWithItsStatusHeadersAndBody) {
    Tyokansio kansio("winhttp", false);
    Palvelinohjelma palvelin({"--data", (kansio.polku() / "data").string()});
    ASSERT_GT(palvelin.portti(), 0);

    Pyynto paiva(palvelin.portti(), L"GET", L"/api/v1/daily");
    ASSERT_TRUE(paiva.laheta()) << GetLastError();
    EXPECT_EQ(paiva.tila(), 200u);
    EXPECT_EQ(paiva.otsake(WINHTTP_QUERY_CONTENT_TYPE), "application/json");
    // The name is asked for in another case to show that header names are matched without regard
    // to case.
    EXPECT_EQ(paiva.otsake(WINHTTP_QUERY_CUSTOM, L"content-TYPE"), "application/json");
    EXPECT_EQ(paiva.otsake(WINHTTP_QUERY_RAW_HEADERS_CRLF).rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    EXPECT_EQ(paiva.otsake(WINHTTP_QUERY_CUSTOM, L"X-Ei-Ole"), "-");
    // otsake() returns "-" without touching the error, so GetLastError still holds the cause.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINHTTP_HEADER_NOT_FOUND));
    std::string json;
    DWORD virhe = 0;
    ASSERT_TRUE(paiva.runko(json, virhe)) << virhe;
    // The bytes read match the length the head announced.
    EXPECT_EQ(json.size(), std::stoul(paiva.otsake(WINHTTP_QUERY_CONTENT_LENGTH)));
    EXPECT_EQ(json.rfind("{\"date\":", 0), 0u) << json;
    EXPECT_NE(json.find("\"mode\":5"), std::string::npos) << json;

    // A body goes with its type: bytes that are no replay are refused for what they are, another type for its type.
    struct Lahetys {
        const wchar_t* otsakkeet;
        DWORD tila;
        const char* virhe;
    };
    // Each case opens a fresh request. The first header block ends with CRLF and the second does
    // not; both forms are accepted.
    for (const Lahetys& l : {Lahetys{L"Content-Type: application/octet-stream\r\n", 400, "cannot read the replay"},
                             Lahetys{L"Content-Type: text/plain", 415, "the replay goes as the body's bytes"}}) {
        Pyynto ajo(palvelin.portti(), L"POST", L"/api/v1/runs");
        ASSERT_TRUE(ajo.laheta("RIMU ei uusinta", l.otsakkeet)) << GetLastError();
        EXPECT_EQ(ajo.tila(), l.tila);
        std::string vastaus;
        ASSERT_TRUE(ajo.runko(vastaus, virhe)) << virhe;
        EXPECT_NE(vastaus.find(l.virhe), std::string::npos) << vastaus;
    }
}

TEST(WinHttp, TheRequestCarriesItsLineHeadersAndBody) {
    Kertoja kertoja("HTTP/1.1 204 No Content\r\n\r\n");
    Pyynto p(kertoja.portti(), L"POST", L"/a/b?c=1");
    // The std::string is built with a length of 3 so the NUL inside stays in the body. The headers
    // have no closing CRLF.
    ASSERT_TRUE(p.laheta(std::string("x\0y", 3), L"X-Oma: 1\r\nX-Toinen: 2")) << GetLastError();
    EXPECT_EQ(p.tila(), 204u);
    EXPECT_EQ(p.otsake(WINHTTP_QUERY_STATUS_TEXT), "No Content");
    const std::string pyynto = kertoja.pyynto();
    EXPECT_EQ(pyynto.rfind("POST /a/b?c=1 HTTP/1.1\r\n", 0), 0u) << pyynto;
    for (const std::string& rivi :
         {"\r\nHost: 127.0.0.1:" + std::to_string(kertoja.portti()) + "\r\n", std::string("\r\nUser-Agent: Koe/1\r\n"),
          std::string("\r\nContent-Length: 3\r\n"), std::string("\r\nX-Oma: 1\r\nX-Toinen: 2\r\n")}) {
        EXPECT_NE(pyynto.find(rivi), std::string::npos) << rivi << " in " << pyynto;
    }
    // The last 7 bytes are the blank line followed directly by the body, with its NUL intact.
    EXPECT_EQ(pyynto.substr(pyynto.size() - 7), std::string("\r\n\r\nx\0y", 7));
}

// Each way an answer's body ends, read in small pieces.
TEST(WinHttp, TheBodyEndsAsTheAnswerSays) {
    struct Tapaus {
        const char* mika;
        std::string vastaus;
        DWORD tila;
        std::string runko;
    };
    // Content-Length 11 leaves "EXTRA" unread. The chunk sizes are hex, so "10" is the 16 bytes of
    // ", world of maze!", and the ";x=y" extension and the "T: 1" trailer are skipped. HTTP/1.0
    // with no length reads until the server closes. A 304 has no body whatever its length says.
    // The 100 answer is passed over for the 201.
    const Tapaus tapaukset[] = {
        {"Content-Length", "HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\nhello worldEXTRA", 200, "hello world"},
        {"chunked, with an extension and trailers",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x=y\r\nhello\r\n10\r\n, world of maze!\r\n0\r\n"
         "T: 1\r\n\r\n",
         200, "hello, world of maze!"},
        {"until the server closes", "HTTP/1.0 200 OK\r\n\r\nall that comes", 200, "all that comes"},
        {"none for 304", "HTTP/1.1 304 Not Modified\r\nContent-Length: 20\r\n\r\n", 304, ""},
        {"after an informational answer",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok", 201, "ok"},
    };
    for (const Tapaus& t : tapaukset) {
        Kertoja kertoja(t.vastaus);
        Pyynto p(kertoja.portti(), L"GET", nullptr);
        ASSERT_TRUE(p.laheta()) << t.mika << ": " << GetLastError();
        EXPECT_EQ(p.tila(), t.tila) << t.mika;
        std::string runko;
        DWORD virhe = 0;
        EXPECT_TRUE(p.runko(runko, virhe)) << t.mika << ": " << virhe;
        EXPECT_EQ(runko, t.runko) << t.mika;
        // Each case's server is joined here and destroyed at the end of its loop pass, so the next
        // case gets a new port.
        EXPECT_EQ(kertoja.pyynto().rfind("GET / HTTP/1.1\r\n", 0), 0u) << t.mika;
    }
}

// A server that closes before its answer is whole, or says no HTTP, gives an error, never a short answer.
TEST(WinHttp, AnAnswerCutShortOrMalformedIsAnError) {
    struct Tapaus {
        const char* mika;
        std::string vastaus;
        bool paa_saadaan;  // the head arrives whole; the body fails
        DWORD virhe;
    };
    const Tapaus tapaukset[] = {
        {"nothing at all", "", false, ERROR_WINHTTP_CONNECTION_ERROR},
        {"half a head", "HTTP/1.1 200 OK\r\nContent-Le", false, ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        {"no status line", "SSH-2.0-OpenSSH\r\n\r\n", false, ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        {"a header line without a colon", "HTTP/1.1 200 OK\r\nhuono\r\n\r\n", false,
         ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        {"a body short of its length", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly this", true,
         ERROR_WINHTTP_CONNECTION_ERROR},
        {"chunks without their end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n", true,
         ERROR_WINHTTP_CONNECTION_ERROR},
        {"a chunk size that is none", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", true,
         ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
    };
    for (const Tapaus& t : tapaukset) {
        Kertoja kertoja(t.vastaus);
        Pyynto p(kertoja.portti(), L"GET", L"/");
        const bool saatu = p.laheta();
        EXPECT_EQ(saatu, t.paa_saadaan) << t.mika;
        // When laheta fails, the error comes from it; otherwise runko sets 'virhe'.
        DWORD virhe = saatu ? 0 : GetLastError();
        std::string runko;
        if (saatu) {
            EXPECT_FALSE(p.runko(runko, virhe)) << t.mika << " gave the body " << runko;
        }
        EXPECT_EQ(virhe, t.virhe) << t.mika;
    }
}

// A server that takes the connection and says nothing, or stops in the middle of its body, is waited for as long as
// the receive time-out, not longer, and the wait is told as a time-out.
TEST(WinHttp, ASilentServerIsATimeOut) {
    // With nothing sent, laheta waits out the receive time-out. With a head announcing 9 bytes but
    // only "kesk" sent, the head arrives, and runko keeps "kesk" before the read times out.
    for (const std::string& vastaus :
         {std::string(), std::string("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nkesk")}) {
        Kertoja kertoja(vastaus, true);
        // A receive time-out of 300 ms, while connect and send keep their 5 s.
        Pyynto p(kertoja.portti(), L"GET", L"/", 300);
        const auto alku = std::chrono::steady_clock::now();
        bool saatu = p.laheta();
        std::string runko;
        DWORD virhe = saatu ? 0 : GetLastError();
        if (saatu) {
            saatu = p.runko(runko, virhe);
        }
        const auto kesto = std::chrono::steady_clock::now() - alku;
        EXPECT_FALSE(saatu);
        EXPECT_EQ(virhe, static_cast<DWORD>(ERROR_WINHTTP_TIMEOUT));
        EXPECT_GE(kesto, std::chrono::milliseconds(290));
        // Four seconds is below the 5 s connect and send time-outs and the server's 10 s poll, so
        // only the 300 ms wait can fit.
        EXPECT_LT(kesto, std::chrono::seconds(4)) << "the wait is the time-out's, not the other waits'";
        EXPECT_EQ(runko, vastaus.empty() ? "" : "kesk");
    }
}

TEST(WinHttp, AClosedPortRefusesAtOnce) {
    int portti = 0;
    // The port was just bound and is now closed with no listener, so a connection to it is
    // refused.
    close(kuuntele(portti));
    Pyynto p(portti, L"GET", L"/");
    const auto alku = std::chrono::steady_clock::now();
    EXPECT_FALSE(p.laheta());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINHTTP_CANNOT_CONNECT));
    // Under the 5 s connect time-out, which shows a refusal rather than a wait.
    EXPECT_LT(std::chrono::steady_clock::now() - alku, std::chrono::seconds(4));
}

TEST(WinHttp, HandlesAreCheckedForTheirKindAndState) {
    Kertoja kertoja("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    Pyynto p(kertoja.portti(), L"GET", L"/");
    char pala[4];
    DWORD luettu = 0;
    DWORD koko = sizeof pala;
    // Before laheta, neither reading nor asking for headers is allowed in this state.
    EXPECT_FALSE(WinHttpReadData(p.pyynto, pala, sizeof pala, &luettu));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINHTTP_INCORRECT_HANDLE_STATE)) << "read before the answer";
    EXPECT_FALSE(WinHttpQueryHeaders(p.pyynto, WINHTTP_QUERY_STATUS_CODE, nullptr, pala, &koko, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINHTTP_INCORRECT_HANDLE_STATE));
    // A request handle given where a session is expected.
    EXPECT_EQ(WinHttpConnect(p.pyynto, L"127.0.0.1", 80, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINHTTP_INCORRECT_HANDLE_TYPE));
    // -2 is refused as a time-out value.
    EXPECT_FALSE(WinHttpSetTimeouts(p.istunto, 0, -2, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    ASSERT_TRUE(p.laheta());
    EXPECT_FALSE(WinHttpSendRequest(p.pyynto, nullptr, 0, nullptr, 0, 0, 0)) << "a request is sent once";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINHTTP_INCORRECT_HANDLE_STATE));

    // A session opened only to be closed twice; the second close finds no handle.
    HINTERNET suljettu = WinHttpOpen(L"", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, 0);
    ASSERT_TRUE(WinHttpCloseHandle(suljettu));
    EXPECT_FALSE(WinHttpCloseHandle(suljettu));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
