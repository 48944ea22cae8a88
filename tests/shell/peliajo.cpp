// In-process runs of the whole game on the headless backend for the screen tests.
#include "tests/shell/peliajo.h"

#include <fstream>
#include <memory>

#include "gfx/portti/headless/headless.h"
#include "tila/pelimuodot.h"
#include "tila/tila.h"
#include "tools/headless/skripti.h"
#include "util/satunnainen.h"

namespace fs = std::filesystem;

namespace {

const uint32_t kSiemen = 12345;  // the same maze on every run

// The generated backgrounds, or plain light pictures of distinct colours where the generator has not drawn its own;
// the translations' titles (tausta1-en.bmp ...) where it has drawn them.
void tuo_kuvat(const fs::path& kansio) {
    const fs::path lahde = RIMPUTIN_KUVAT;
    const uint32_t varit[] = {0xE8F0F8, 0xF0F8E8, 0xF8F0E0, 0xF0E8F8};
    // Each of the four backgrounds is copied on its own; any copy that fails is replaced by a flat
    // 800x600 picture in varit[i - 1], so a missing tausta3.bmp becomes 0xF8F0E0.
    for (int i = 1; i <= 4; ++i) {
        const std::string nimi = "tausta" + std::to_string(i) + ".bmp";
        std::error_code virhe;
        if (!fs::copy_file(lahde / nimi, kansio / nimi, virhe)) {
            kirjoita_tasainen_bmp(kansio / nimi, 800, 600, varit[i - 1]);
        }
    }
    std::error_code virhe;
    // Error codes are used instead of exceptions: a missing source folder ends the loop at once,
    // and because copy errors share virhe with the iterator, the first failed title copy ends the
    // walk.
    for (fs::directory_iterator i(lahde, virhe), pois; !virhe && i != pois; i.increment(virhe)) {
        if (const std::string nimi = i->path().filename().string(); nimi.starts_with("tausta1-")) {
            fs::copy_file(i->path(), kansio / nimi, virhe);
        }
    }
}

}  // namespace

uint32_t rgb(COLORREF vari) {
    // Swaps the low and high bytes and keeps green in place, so 0x00112233 (red 0x33, green 0x22,
    // blue 0x11) becomes 0x00332211.
    return ((vari & 0xFF) << 16) | (vari & 0xFF00) | ((vari >> 16) & 0xFF);
}

Kuva nykyinen_kuva() {
    const Kartta& kartta = headless_kuva();
    // The pixels are copied into the returned picture, so it keeps what it showed when taken even
    // after the backend draws again.
    return Kuva{kartta.leveys, kartta.korkeus, {kartta.pikselit.begin(), kartta.pikselit.end()}};
}

// The rectangle is half-open, and nothing here clips it to either picture. An empty rectangle
// gives 0.
int erot(const Kuva& a, const Kuva& b, int x0, int y0, int x1, int y1) {
    int maara = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            maara += a(x, y) != b(x, y);
        }
    }
    return maara;
}

int vareja(const Kuva& kuva, uint32_t vari, int x0, int y0, int x1, int y1) {
    int maara = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            maara += kuva(x, y) == vari;
        }
    }
    return maara;
}

Odotus::Odotus(const char* tausta, int leveys, int korkeus)
    : dc_(CreateCompatibleDC(nullptr)), kartta_(CreateCompatibleBitmap(GetDC(nullptr), leveys, korkeus)) {
    SelectObject(dc_, kartta_);
    // A null or unloadable background leaves the bitmap as CreateCompatibleBitmap made it.
    HBITMAP kuva =
        tausta ? static_cast<HBITMAP>(LoadImageA(nullptr, tausta, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)) : nullptr;
    if (kuva != nullptr) {
        HDC lahde = CreateCompatibleDC(nullptr);
        HGDIOBJ vanha = SelectObject(lahde, kuva);
        BitBlt(dc_, 0, 0, leveys, korkeus, lahde, 0, 0, SRCCOPY);
        // The old object goes back into lahde before lahde and the loaded picture are deleted, so
        // the bitmap is not deleted while still selected.
        SelectObject(lahde, vanha);
        DeleteDC(lahde);
        DeleteObject(kuva);
    }
    // Only the glyphs of texts are drawn, so the background shows between the letters.
    SetBkMode(dc_, TRANSPARENT);
}

Odotus::~Odotus() {
    DeleteDC(dc_);
    DeleteObject(kartta_);
}

void Odotus::teksti(int x, int y, const std::string& teksti, COLORREF vari) {
    SetTextColor(dc_, vari);
    TextOutA(dc_, x, y, teksti.data(), static_cast<int>(teksti.size()));
}

void Odotus::pikseli(int x, int y, COLORREF vari) {
    SetPixel(dc_, x, y, vari);
}

void Odotus::kehys(int x, int y, int leveys, int korkeus, int paksuus, COLORREF vari) {
    for (int i = x; i < x + leveys; ++i) {
        for (int j = y; j < y + korkeus; ++j) {
            // A pixel belongs to the border if it lies within paksuus of any edge. With paksuus at
            // least half the smaller side, the whole box fills.
            if (j < y + paksuus || j >= y + korkeus - paksuus || i < x + paksuus || i >= x + leveys - paksuus) {
                SetPixel(dc_, i, j, vari);
            }
        }
    }
}

void Odotus::kopio(int x, int y, int leveys, int korkeus, int lx, int ly) {
    // Source and target share dc_, which is why the two rectangles must not overlap.
    BitBlt(dc_, x, y, leveys, korkeus, dc_, lx, ly, SRCCOPY);
}

Kuva Odotus::kuva() const {
    const Kartta* kartta = ydin_kartta(kartta_);
    return Kuva{kartta->leveys, kartta->korkeus, {kartta->pikselit.begin(), kartta->pikselit.end()}};
}

void Peliajo::SetUp() {
    // The order matters: the pictures come first because tila_alkuun loads them. Then the seeded
    // generator, the backend and the clock at kAlku are set, so every moment counts from 1000.
    kansio_ = std::make_unique<Tyokansio>("peliajo");
    if (kuvat_) {
        tuo_kuvat(kansio_->polku());
    }
    tila_alkuun();  // loads the backgrounds from this folder
    arvoluku_alusta(kSiemen);
    headless_alkuun();
    headless_aseta_kello(kAlku);
}

void Peliajo::TearDown() {
    kansio_.reset();
}

void Peliajo::kohdassa(uint32_t ms, std::function<void()> toimi) {
    // A moment of 0 ms is the tick count set in SetUp.
    headless_ajasta(kAlku + ms, std::move(toimi));
}

void Peliajo::paina(uint32_t ms, const std::string& nappain) {
    kohdassa(ms, [nappain] { headless_paina(nappain); });
}

void Peliajo::kirjoita(uint32_t ms, const std::string& utf8) {
    kohdassa(ms, [utf8] { headless_kirjoita(utf8); });
}

void Peliajo::kuvaa(uint32_t ms, Kuva& kuva) {
    // kuva is captured by reference, so it must outlive aja.
    kohdassa(ms, [&kuva] { kuva = nykyinen_kuva(); });
}

void Peliajo::sulje(uint32_t ms) {
    kohdassa(ms, [] { headless_sulje(); });
}

void Peliajo::skripti(const std::string& teksti) {
    std::vector<Askel> askeleet;
    std::string virhe;
    // A script that does not parse fails the test and schedules none of its steps.
    if (!skripti_jasenna(teksti, askeleet, virhe)) {
        ADD_FAILURE() << "script: " << virhe;
        return;
    }
    skripti_ajasta(askeleet, kAlku);
}

int Peliajo::aja(uint32_t katto) {
    // The flag is shared so that the scheduled closure can keep it alive if that closure outlives
    // this call.
    auto katkaistu = std::make_shared<bool>(false);  // outlives the run if the cap never comes
    kohdassa(katto, [katkaistu] {
        *katkaistu = true;
        headless_sulje();
    });
    // An empty command line is passed as null, not as an empty string.
    const int koodi =
        WinMain(GetModuleHandleA(nullptr), nullptr, komentorivi_.empty() ? nullptr : komentorivi_.data(), 0);
    EXPECT_FALSE(*katkaistu) << "the game was still running after " << katto << " ms and was closed";
    return koodi;
}

void Peliajo::kirjoita_tulokset(uint32_t tila, const std::vector<Tulos>& lista) {
    // Mode numbers start at 1, so tila 1 picks kPelimuodot[0].
    kirjoitaTiedostoon(kPelimuodot[tila - 1].tiedosto, tila, lista);
}
