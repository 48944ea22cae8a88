// The page's key events to what the game's window gets: the Windows virtual key that went down or up, and the
// text the key typed. Pure interpretation of the event's fields, testable without a browser.
#pragma once

#include <string>
#include <string_view>

// The fields of a DOM KeyboardEvent that matter here.
struct SelainNappain {
    bool alas = false;        // keydown (true) or keyup
    unsigned long koodi = 0;  // keyCode: the Windows virtual-key number of every key the game uses
    std::string_view teksti;  // key: the character the key types (UTF-8), or the key's name ("Enter")
    bool ctrl = false;        // modifiers: a character typed with Ctrl or Alt alone is a shortcut, not text;
    bool alt = false;         // Ctrl and Alt together are AltGr, which types
    bool meta = false;
};

// What one key event means for the window.
struct SelainTulkinta {
    int nappain = -1;       // the Windows virtual key that went down or up, or -1
    bool alhaalla = false;  // and whether it went down
    std::string teksti;     // typed text, UTF-8, as the key gave it
    bool oma = false;       // the game takes the key: the browser must not act on it too
};

// The virtual-key code of a DOM key code, or -1 for none (0, and 229 while an input method composes).
int selain_virtuaalinappain(unsigned long koodi);

// What the key event means: its virtual key, the character a key-down types (none with Meta, or with Ctrl or Alt
// alone), and whether the game takes the key from the browser: its own keys and the characters it can type, but
// never the browser's shortcuts or F1 ... F24.
SelainTulkinta selain_tulkitse(const SelainNappain& nappain);
