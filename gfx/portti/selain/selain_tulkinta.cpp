// Key events of the page for the window: the DOM key code is the Windows virtual-key code, and a key that types
// gives its character, which the window turns into Windows-1252 as it does for every backend.
#include "gfx/portti/selain/selain_tulkinta.h"

#include "util/merkisto.h"

namespace {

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

bool kirjoittaa(const SelainNappain& n) {
    const bool altgr = n.ctrl && n.alt;
    return n.alas && !n.meta && (altgr || (!n.ctrl && !n.alt)) && yksi_merkki(n.teksti);
}

}  // namespace

int selain_virtuaalinappain(unsigned long koodi) {
    return koodi == 0 || koodi == 229 || koodi > 0xFE ? -1 : static_cast<int>(koodi);
}

SelainTulkinta selain_tulkitse(const SelainNappain& n) {
    SelainTulkinta t;
    t.nappain = selain_virtuaalinappain(n.koodi);
    t.alhaalla = n.alas;
    if (kirjoittaa(n)) {
        t.teksti = n.teksti;
    }
    // The game's keys stay with the game (arrows would scroll the page, Backspace and Tab move about it),
    // but the browser's own shortcuts and function keys keep working. A character the game cannot take (one
    // that Windows-1252 lacks) is left to the browser too.
    const bool pikanappain = n.ctrl != n.alt || n.meta || (t.nappain >= kF1 && t.nappain <= kF24);
    t.oma = (t.nappain >= 0 || !merkisto_1252(t.teksti).empty()) && !pikanappain;
    return t;
}
