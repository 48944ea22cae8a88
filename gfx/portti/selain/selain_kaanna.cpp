// Key events of the page to window messages: the DOM key code is the Windows virtual-key code, key repeat
// goes into lParam bit 30, and the text of a key that types becomes one WM_CHAR per Windows-1252 byte.
#include "gfx/portti/selain/selain_kaanna.h"

#include "gfx/portti/merkit.h"

namespace {

constexpr LPARAM kToisto = 1L << 30;                      // the key was already down: an auto-repeat
constexpr LPARAM kYlos = static_cast<LPARAM>(1UL << 31);  // the key is going up (negative where LPARAM is 32-bit)
constexpr int kF1 = 0x70;
constexpr int kF24 = 0x87;

// The key's text is one character: a key that types it (named keys such as "Enter" or "Dead" have longer
// names). One UTF-8 character is its lead byte and its continuation bytes.
bool yksi_merkki(std::string_view teksti) {
    if (teksti.empty()) {
        return false;
    }
    for (size_t i = 1; i < teksti.size(); ++i) {
        if ((static_cast<unsigned char>(teksti[i]) & 0xC0) != 0x80) {
            return false;
        }
    }
    return true;
}

MSG viesti(UINT laji, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.message = laji;
    m.wParam = wParam;
    m.lParam = lParam;
    return m;
}

bool kirjoittaa(const SelainNappain& n) {
    const bool altgr = n.ctrl && n.alt;
    return n.alas && !n.meta && (altgr || (!n.ctrl && !n.alt)) && yksi_merkki(n.teksti);
}

}  // namespace

int selain_virtuaalinappain(unsigned long koodi) {
    return koodi == 0 || koodi == 229 || koodi > 0xFE ? -1 : static_cast<int>(koodi);
}

SelainKaannos selain_kaanna(const SelainNappain& n) {
    SelainKaannos t;
    const int vk = selain_virtuaalinappain(n.koodi);
    if (vk >= 0) {
        LPARAM lParam = 1;  // repeat count
        if (!n.alas) {
            lParam |= kToisto | kYlos;
        } else if (n.toisto) {
            lParam |= kToisto;
        }
        t.viestit.push_back(viesti(n.alas ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(vk), lParam));
        t.nappain = vk;
        t.alhaalla = n.alas;
    }
    if (kirjoittaa(n)) {
        for (char c : merkit_1252(n.teksti)) {
            t.viestit.push_back(viesti(WM_CHAR, static_cast<unsigned char>(c), n.toisto ? 1 | kToisto : 1));
        }
    }
    // The game's keys stay with the game (arrows would scroll the page, Backspace and Tab move about it),
    // but the browser's own shortcuts and function keys keep working.
    const bool pikanappain = n.ctrl != n.alt || n.meta || (vk >= kF1 && vk <= kF24);
    t.oma = !t.viestit.empty() && !pikanappain;
    return t;
}
