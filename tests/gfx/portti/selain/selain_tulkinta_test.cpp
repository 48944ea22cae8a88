// The page's key events to virtual keys and typed text, the events' fields given by the test: no browser needed.
#include "gfx/portti/selain/selain_tulkinta.h"

#include <gtest/gtest.h>

#include <string>

#include "util/merkisto.h"

namespace {

// The key's text goes in as the key value given by the page: a character, or a key name such as
// "Enter". All modifiers stay at their defaults.
SelainNappain alas(unsigned long koodi, std::string_view teksti) {
    SelainNappain n;
    n.alas = true;
    n.koodi = koodi;
    n.teksti = teksti;
    return n;
}

// Key names such as "Enter" or "F5" type nothing, while a single character is kept if Windows-1252
// has it. Ctrl, Alt or Meta alone leave the key to the browser with no text, and F5 also stays the
// browser's. Codes 0 and 229 give no key-down, but a character that converts is still typed and
// kept from the browser.
TEST(SelainTulkinta, KeyDownGivesTheVirtualKeyAndTheCharacterTheKeyTypes) {
    struct Tapaus {
        const char* kuvaus;
        SelainNappain n;
        int vk;              // the key-down's virtual key, -1 for no key-down
        std::string merkit;  // the Windows-1252 bytes it types
        bool oma;            // the browser is kept from acting on the key
    };
    // AltGr reaches the page as Ctrl and Alt together, and that pair still types.
    SelainNappain altgr = alas(69, "\xE2\x82\xAC");  // AltGr+E on a Finnish keyboard: the euro sign
    altgr.ctrl = altgr.alt = true;
    SelainNappain ctrl_r = alas(82, "r");
    ctrl_r.ctrl = true;
    SelainNappain alt_x = alas(88, "x");
    alt_x.alt = true;
    SelainNappain meta_a = alas(65, "a");
    meta_a.meta = true;
    const Tapaus kTapaukset[] = {
        {"Enter: its character comes from TranslateMessage", alas(13, "Enter"), 0x0D, "", true},
        {"Escape", alas(27, "Escape"), 0x1B, "", true},
        {"Backspace", alas(8, "Backspace"), 0x08, "", true},
        {"Tab", alas(9, "Tab"), 0x09, "", true},
        {"Up", alas(38, "ArrowUp"), 0x26, "", true},
        {"Left", alas(37, "ArrowLeft"), 0x25, "", true},
        {"a", alas(65, "a"), 0x41, "a", true},
        {"A with Shift", alas(65, "A"), 0x41, "A", true},
        {"space", alas(32, " "), 0x20, " ", true},
        {"a-umlaut on its own key", alas(222, "\xC3\xA4"), 222, "\xE4", true},
        {"capital O-umlaut", alas(192, "\xC3\x96"), 192, "\xD6", true},
        {"a-ring", alas(221, "\xC3\xA5"), 221, "\xE5", true},
        {"AltGr types: the euro sign", altgr, 69, "\x80", true},
        {"Ctrl+R stays the browser's", ctrl_r, 82, "", false},
        {"Alt+X stays the browser's", alt_x, 88, "", false},
        {"Meta+A stays the browser's", meta_a, 65, "", false},
        {"F5 stays the browser's", alas(116, "F5"), 0x74, "", false},
        {"a dead key types nothing yet", alas(192, "Dead"), 192, "", true},
        {"a character the code page lacks", alas(70, "\xD0\xB6"), 70, "", true},
        {"an emoji: one character, not in the code page", alas(0, "\xF0\x9F\x98\x80"), -1, "", false},
        {"an input method composing", alas(229, "Process"), -1, "", false},
        {"no key code, but a character", alas(0, "\xC3\xA4"), -1, "\xE4", true},
    };
    for (const Tapaus& t : kTapaukset) {
        SCOPED_TRACE(t.kuvaus);
        const SelainTulkinta k = selain_tulkitse(t.n);
        EXPECT_EQ(k.nappain, t.vk);
        EXPECT_TRUE(k.alhaalla);
        // teksti is compared after conversion to Windows-1252, so a character the code page lacks
        // compares as an empty string.
        EXPECT_EQ(merkisto_1252(k.teksti), t.merkit);
        EXPECT_EQ(k.oma, t.oma);
    }
}

TEST(SelainTulkinta, KeyUpReleasesTheKeyAndTypesNothing) {
    // Left default-constructed, so not marked down: this is a key-up.
    SelainNappain ylos;
    ylos.koodi = 38;
    ylos.teksti = "ArrowUp";
    SelainNappain ylos_a;
    ylos_a.koodi = 222;
    ylos_a.teksti = "\xC3\xA4";
    const struct {
        const char* kuvaus;
        SelainNappain n;
        int vk;
    } kTapaukset[] = {
        {"an arrow", ylos, 0x26},
        {"a key that typed when it went down", ylos_a, 222},
    };
    // A key-up keeps its virtual key and types nothing, and it stays the page's own even for a key
    // that typed when it went down.
    for (const auto& t : kTapaukset) {
        SCOPED_TRACE(t.kuvaus);
        const SelainTulkinta k = selain_tulkitse(t.n);
        EXPECT_EQ(k.nappain, t.vk);
        EXPECT_FALSE(k.alhaalla);
        EXPECT_EQ(k.teksti, "");
        EXPECT_TRUE(k.oma);
    }
}

}  // namespace
