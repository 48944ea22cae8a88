// The subset's objects: the pixel store, and bitmaps and DCs made new or reused after deletion.
#include "gfx/portti/kartat.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace {

// Bitmaps larger than this many pixels (1 GiB of memory) are refused rather than attempted.
constexpr int64_t kSuurinPikselimaara = int64_t{1} << 28;

#if defined(MADV_HUGEPAGE) && !defined(__EMSCRIPTEN__)
constexpr size_t kIsoSivu = size_t{2} << 20;   // a huge page on x86-64 and arm64
constexpr size_t kSuoraan = size_t{64} << 10;  // stores this large are mapped from the system one by one
#endif

// Deleted objects wait here to be reused. Handles are plain pointers, so a deleted object's memory must
// stay readable. These tables are never destroyed: objects stay usable while the game's own globals are
// torn down, and function-local, because the game makes objects while its globals are being initialised.
std::vector<Kartta*>& poistetut_kartat() {
    static auto* kartat = new std::vector<Kartta*>;
    return *kartat;
}
std::vector<Dc*>& poistetut_dct() {
    static auto* dct = new std::vector<Dc*>;
    return *dct;
}

template <typename T>
T* uusi_tai_kierratetty(std::vector<T*>& poistetut) {
    if (poistetut.empty())
        return new T;
    T* olio = poistetut.back();
    poistetut.pop_back();
    *olio = T{};
    return olio;
}

}  // namespace

void* ydin_varaa_kuva(size_t tavua) {
#if defined(MADV_HUGEPAGE) && !defined(__EMSCRIPTEN__)
    // Straight from the system and back to it when freed: through malloc a freed picture or file could stay in
    // the heap, resident, and malloc's own threshold for large blocks grows with every one freed.
    if (tavua >= kSuoraan) {
        const bool iso = tavua >= kIsoSivu / 2;
        const size_t pyoristetty = iso ? (tavua + kIsoSivu - 1) / kIsoSivu * kIsoSivu : tavua;
        const size_t varattu = iso ? pyoristetty + kIsoSivu : pyoristetty;
        void* alue = mmap(nullptr, varattu, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (alue == MAP_FAILED)
            throw std::bad_alloc();
        if (!iso)
            return alue;
        // A huge page must start on its own boundary: what lies before and after the aligned part goes back.
        const uintptr_t alku = reinterpret_cast<uintptr_t>(alue);
        const uintptr_t tasattu = (alku + kIsoSivu - 1) / kIsoSivu * kIsoSivu;
        if (tasattu > alku)
            munmap(alue, tasattu - alku);
        if (const size_t jalkeen = alku + varattu - (tasattu + pyoristetty); jalkeen > 0)
            munmap(reinterpret_cast<void*>(tasattu + pyoristetty), jalkeen);
        void* p = reinterpret_cast<void*>(tasattu);
        madvise(p, pyoristetty, MADV_HUGEPAGE);  // only advice: without huge pages it is ordinary memory
        return p;
    }
#endif
    return ::operator new(tavua);
}

void ydin_vapauta_kuva(void* p, [[maybe_unused]] size_t tavua) {
#if defined(MADV_HUGEPAGE) && !defined(__EMSCRIPTEN__)
    if (tavua >= kSuoraan) {
        munmap(p, tavua >= kIsoSivu / 2 ? (tavua + kIsoSivu - 1) / kIsoSivu * kIsoSivu : tavua);
        return;
    }
#endif
    ::operator delete(p);
}

namespace {

// A bitmap of the size, its store made by 'varaa' (which may run out of memory); null when it is too large or does.
template <typename Varaa>
Kartta* uusi_kartta(int leveys, int korkeus, Varaa varaa) {
    if (leveys < 0 || korkeus < 0 || int64_t{leveys} * korkeus > kSuurinPikselimaara)
        return nullptr;
    try {
        Kartta* kartta = uusi_tai_kierratetty(poistetut_kartat());
        kartta->leveys = leveys;
        kartta->korkeus = korkeus;
        varaa(*kartta, static_cast<size_t>(leveys) * static_cast<size_t>(korkeus));
        return kartta;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

Kartta* kartta_uusi(int leveys, int korkeus) {
    return uusi_kartta(leveys, korkeus, [](Kartta& k, size_t n) { k.pikselit.assign(n, 0u); });
}

Kartta* kartta_uusi_paletilla(int leveys, int korkeus) {
    return uusi_kartta(leveys, korkeus, [](Kartta& k, size_t n) {
        k.paletti.assign(1, 0u);
        k.indeksit.assign(n, 0);
    });
}

bool kartta_auki(Kartta& kartta) {
    if (!kartta_paletilla(kartta))
        return true;
    try {
        Pikselit pikselit(kartta.indeksit.size());
        for (size_t i = 0; i < pikselit.size(); ++i)
            pikselit[i] = kartta.paletti[kartta.indeksit[i]];
        kartta.pikselit = std::move(pikselit);
    } catch (const std::bad_alloc&) {
        return false;
    }
    Indeksit().swap(kartta.indeksit);
    std::vector<uint32_t>().swap(kartta.paletti);
    return true;
}

Dc* kartta_uusi_dc() {
    Dc* uusi = nullptr;
    try {
        uusi = uusi_tai_kierratetty(poistetut_dct());
        uusi->oletus.pikselit.assign(1, 0u);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    uusi->oletus.leveys = 1;
    uusi->oletus.korkeus = 1;
    uusi->oletus.yksivarinen = true;
    uusi->kartta = &uusi->oletus;
    return uusi;
}

void kartta_poista(Kartta* kartta) {
    kartta->laji = kPoistettu;
    kartta->leveys = 0;
    kartta->korkeus = 0;
    Pikselit().swap(kartta->pikselit);
    Indeksit().swap(kartta->indeksit);
    std::vector<uint32_t>().swap(kartta->paletti);
    poistetut_kartat().push_back(kartta);
}

void kartta_poista_dc(Dc* dc) {
    dc->laji = kPoistettu;
    dc->kartta = &dc->oletus;
    dc->oletus.laji = kPoistettu;
    poistetut_dct().push_back(dc);
}
