// The own subset's WinHTTP: plain http:// requests over POSIX sockets, one request a connection, blocking calls with
// the handles' time-outs, by the Win32 names, numbers and error codes the game and its tests use.
#pragma once

#include "gfx/portti/win32_tyypit.h"

typedef void* HINTERNET;
typedef wchar_t WCHAR;
typedef const wchar_t* LPCWSTR;
typedef wchar_t* LPWSTR;
typedef DWORD* LPDWORD;
typedef uintptr_t DWORD_PTR;
typedef WORD INTERNET_PORT;

#define WINHTTP_ACCESS_TYPE_DEFAULT_PROXY 0
#define WINHTTP_ACCESS_TYPE_NO_PROXY 1
#define WINHTTP_NO_PROXY_NAME nullptr
#define WINHTTP_NO_PROXY_BYPASS nullptr
#define WINHTTP_NO_REFERER nullptr
#define WINHTTP_DEFAULT_ACCEPT_TYPES nullptr
#define WINHTTP_NO_ADDITIONAL_HEADERS nullptr
#define WINHTTP_NO_REQUEST_DATA nullptr
#define WINHTTP_HEADER_NAME_BY_INDEX nullptr
#define WINHTTP_NO_OUTPUT_BUFFER nullptr
#define WINHTTP_NO_HEADER_INDEX nullptr
#define WINHTTP_FLAG_SECURE 0x00800000

#define INTERNET_DEFAULT_PORT 0
#define INTERNET_DEFAULT_HTTP_PORT 80

// What WinHttpQueryHeaders gives: an attribute, and the modifier for a number.
#define WINHTTP_QUERY_CONTENT_TYPE 1
#define WINHTTP_QUERY_CONTENT_LENGTH 5
#define WINHTTP_QUERY_VERSION 18
#define WINHTTP_QUERY_STATUS_CODE 19
#define WINHTTP_QUERY_STATUS_TEXT 20
#define WINHTTP_QUERY_RAW_HEADERS_CRLF 22
#define WINHTTP_QUERY_CONNECTION 23
#define WINHTTP_QUERY_RETRY_AFTER 36
#define WINHTTP_QUERY_TRANSFER_ENCODING 63
#define WINHTTP_QUERY_CUSTOM 65
#define WINHTTP_QUERY_FLAG_NUMBER 0x20000000

#define ERROR_SUCCESS 0L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_WINHTTP_TIMEOUT 12002L
#define ERROR_WINHTTP_INTERNAL_ERROR 12004L
#define ERROR_WINHTTP_INVALID_URL 12005L
#define ERROR_WINHTTP_UNRECOGNIZED_SCHEME 12006L
#define ERROR_WINHTTP_NAME_NOT_RESOLVED 12007L
#define ERROR_WINHTTP_INCORRECT_HANDLE_TYPE 12018L
#define ERROR_WINHTTP_INCORRECT_HANDLE_STATE 12019L
#define ERROR_WINHTTP_CANNOT_CONNECT 12029L
#define ERROR_WINHTTP_CONNECTION_ERROR 12030L
#define ERROR_WINHTTP_HEADER_NOT_FOUND 12150L
#define ERROR_WINHTTP_INVALID_SERVER_RESPONSE 12152L

// The calling thread's last error, as the calls below leave it when they fail.
DWORD GetLastError();
void SetLastError(DWORD virhe);

// A session: its agent names the requests' User-Agent; a proxy is never used (only direct connections exist here).
// Its time-outs are what the connections and requests made from it start with.
HINTERNET WinHttpOpen(LPCWSTR agentti, DWORD valityyppi, LPCWSTR valityspalvelin, LPCWSTR ohitus, DWORD liput);
// A server of the session: nothing is sent or connected yet. Port 0 is 80.
HINTERNET WinHttpConnect(HINTERNET istunto, LPCWSTR palvelin, INTERNET_PORT portti, DWORD varattu);
// A request on the server: verb (GET when null) and path (/ when null). WINHTTP_FLAG_SECURE is refused, as there is no
// TLS here.
HINTERNET WinHttpOpenRequest(HINTERNET yhteys, LPCWSTR verbi, LPCWSTR kohde, LPCWSTR versio, LPCWSTR viittaaja,
                             LPCWSTR* tyypit, DWORD liput);
// Connects (the connect time-out) and sends the request line, the headers (its own and the caller's, lines ending in
// CR LF; a length of (DWORD)-1 for a null-ended string) and the first of the body (the send time-out). A total larger
// than the optional bytes leaves the rest to WinHttpWriteData.
BOOL WinHttpSendRequest(HINTERNET pyynto, LPCWSTR otsakkeet, DWORD otsakkeiden_pituus, LPVOID valinnainen,
                        DWORD valinnaisen_pituus, DWORD kokonaispituus, DWORD_PTR konteksti);
BOOL WinHttpWriteData(HINTERNET pyynto, const void* puskuri, DWORD pituus, LPDWORD kirjoitettu);
// Reads the answer's status line and headers (the receive time-out for each wait); informational 1xx answers are
// passed over.
BOOL WinHttpReceiveResponse(HINTERNET pyynto, LPVOID varattu);
// One header of the answer, or the status, as wide text or (WINHTTP_QUERY_FLAG_NUMBER) a DWORD. Lengths are in bytes;
// a buffer too small gives ERROR_INSUFFICIENT_BUFFER and the length needed, its terminator included.
BOOL WinHttpQueryHeaders(HINTERNET pyynto, DWORD taso, LPCWSTR nimi, LPVOID puskuri, LPDWORD pituus, LPDWORD indeksi);
// The body's bytes that can be read now without waiting, waiting for some when none are (0 at the body's end).
BOOL WinHttpQueryDataAvailable(HINTERNET pyynto, LPDWORD saatavilla);
// Up to 'pituus' bytes of the body (Content-Length, chunked, or until the server closes); 0 read at its end. A body
// the server cut short is ERROR_WINHTTP_CONNECTION_ERROR.
BOOL WinHttpReadData(HINTERNET pyynto, LPVOID puskuri, DWORD pituus, LPDWORD luettu);
// Milliseconds for resolving the name, connecting, sending and receiving; 0 or -1 waits without end. A session's apply
// to what is made from it later, a request's to it alone.
BOOL WinHttpSetTimeouts(HINTERNET kahva, int nimi_ms, int yhdistys_ms, int lahetys_ms, int vastaanotto_ms);
BOOL WinHttpCloseHandle(HINTERNET kahva);
