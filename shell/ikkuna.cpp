// The game window, the main loop over the four screen states and the name-entry pass.
#include "gfx/alusta.h"
#include "gfx/puskuri.h"
#include "shell/kirjainrivi.h"
#include "shell/peli.h"
#include "tila/tila.h"
#include "util/kieli.h"

namespace {

const char* const kLuokka = "Rimputin";  // window class name and title
const uint32_t kMusta = 0x00000000;      // the name-entry texts
const DWORD kTyyli = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
const int kKuvake = 1;  // the game's icon among the program's resources
// The picture the game draws; the window's client area is made this size.
const int kLeveys = 800;
const int kKorkeus = 600;

void rekisteroi_luokka(HINSTANCE instanssi) {
    WNDCLASSEXA luokka{};
    luokka.cbSize = sizeof(luokka);
    luokka.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_OWNDC;
    luokka.lpfnWndProc = WndProc;
    luokka.hInstance = instanssi;
    luokka.hIcon = LoadIconA(instanssi, MAKEINTRESOURCEA(kKuvake));
    luokka.hIconSm =
        static_cast<HICON>(LoadImageA(instanssi, MAKEINTRESOURCEA(kKuvake), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                      GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    luokka.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    luokka.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    luokka.lpszClassName = kLuokka;
    RegisterClassExA(&luokka);  // a failure shows as a failed window creation
}

// A playing pass on the input of the game under way. A watch waits for its passes at their top, and when it ends
// the loop goes on at once to the menu it went back to, which that pass draws; a game played goes on from a pass
// that has slept the loop's sleep.
bool pelikierros_syotteella(Silmukka& s) {
    if (katselu_kaynnissa()) {
        pelikierros(s, katselu_syote(), ms_odotus);
        return true;
    }
    pelikierros(s, pelaajan_syote(), ms_odotus);
    return pelitilanne == kPelitila;
}

// One pass of the current screen state; true when the loop goes on at once, without its sleep (a game that goes
// on has slept it in its pass).
bool kierros(Silmukka& s) {
    alusta_nakyma(pelitilanne);
    switch (pelitilanne) {
        case kValikkotila:
            return valikkokierros(s);
        case kPelitila:
            return pelikierros_syotteella(s);
        case kNimitila:
            nimikierros();
            return false;
        default:
            return false;
    }
}

// The title and its help change only by a key, and so does the name entry; so does the menu once it has drawn what
// was asked. A game moves by the clock.
bool vain_nappaimesta() {
    switch (pelitilanne) {
        case kValikkotila:
            return valikko_levossa();
        case kPelitila:
            return false;
        default:
            return true;
    }
}

}  // namespace

void nimikierros() {
    Nayta_kuva(gBuffer, tausta4, 0, 0);
    tulosta(70, 90, kieli_teksti("Anna nimesi: "), kMusta);
    tulosta(70, 115, teksti + "_", kMusta);
    piirra_kirjainrivi();
    Kaanna(gBuffer, 0);
}

HWND avaa_ikkuna(HINSTANCE instanssi) {
    rekisteroi_luokka(instanssi);
    // The window is as much larger than the picture as its frame and title bar take, so none of it is cut.
    RECT ulko{0, 0, kLeveys, kKorkeus};
    AdjustWindowRectEx(&ulko, kTyyli, FALSE, 0);
    HWND ikkuna = CreateWindowExA(0, kLuokka, kLuokka, kTyyli, CW_USEDEFAULT, CW_USEDEFAULT, ulko.right - ulko.left,
                                  ulko.bottom - ulko.top, nullptr, nullptr, instanssi, nullptr);
    if (ikkuna != nullptr) {
        Luo2Buffer(gBuffer, ikkuna);
    }
    return ikkuna;
}

int WINAPI WinMain(HINSTANCE instanssi, HINSTANCE, LPSTR komentorivi, int) {
#ifdef _WIN32
    // Windows starts the game here: the user's interface language, or the one "--kieli fi|en" names. Elsewhere
    // the program's own main has picked it already.
    const std::string kieli = kieli_komentorivin(komentorivi);
    kieli_aseta(kieli.empty() ? kieli_jarjestelman() : kieli);
#endif
    HWND ikkuna = avaa_ikkuna(instanssi);
    if (ikkuna == nullptr) {
        // Started where no window can be shown (no display, say): a word instead of a silent end.
        MessageBoxA(nullptr, kieli_teksti("Ikkunaa ei voitu avata."), kLuokka, MB_OK | MB_ICONERROR);
        return 1;
    }
    tila_kerro_kuvista();
    if (!palvelu_alkuun(komentorivi)) {
        MessageBoxA(nullptr, kieli_teksti("Palvelimen osoite ei kelpaa: vain http://palvelin:portti."), kLuokka,
                    MB_OK | MB_ICONWARNING);
    }
    if (!siemen_komentorivilta(komentorivi)) {
        MessageBoxA(nullptr, kieli_teksti("Siemen ei kelpaa: luku 0 ... 4294967295."), kLuokka, MB_OK | MB_ICONWARNING);
    }
    // Results kept by earlier games go into their lists first, so that the lists show them.
    if (alusta_tallennus_alkaa(0)) {
        ilmoita_tallennuksesta(sailo_siirra());
    }
    alusta_tallennus_loppui();
    ohje_sulje();
    piirra_otsikko();

    Silmukka s;
    MSG viesti{};
    for (;;) {
        s.silmukan_alku = GetTickCount();
        // Every pending message is handled before the next pass runs.
        if (PeekMessageA(&viesti, nullptr, 0, 0, PM_REMOVE)) {
            if (viesti.message == WM_QUIT) {
                break;
            }
            TranslateMessage(&viesti);
            DispatchMessageA(&viesti);
            continue;
        }
        if (!kierros(s)) {
            Sleep(ms_odotus);
            // Until a key comes the passes would only repeat the last one: the loop waits for it instead.
            if (vain_nappaimesta()) {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
            }
        }
    }
    palvelu_loppuun();
    DestroyWindow(ikkuna);
    return static_cast<int>(viesti.wParam);
}
