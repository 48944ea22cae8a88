// Writes the generator's pictures as files: BMP, PNG (stored deflate blocks, no compression library), ICO, a
// C++ table and a text (the SVG icon).
#include "tools/taustat/tiedostot.h"

#include "gfx/bmp/bmp.h"

#include <algorithm>
#include <cstdio>

namespace {

void kirjoita_le(std::string& b, uint32_t arvo, int tavuja) {
    for (int i = 0; i < tavuja; ++i) {
        b.push_back(char(arvo >> (8 * i) & 0xFF));
    }
}

void kirjoita_be(std::string& b, uint32_t arvo) {
    for (int i = 3; i >= 0; --i) {
        b.push_back(char(arvo >> (8 * i) & 0xFF));
    }
}

bool kirjoita(const std::string& tavut, const std::string& polku) {
    FILE* f = std::fopen(polku.c_str(), "wb");
    bool ok = f && std::fwrite(tavut.data(), 1, tavut.size(), f) == tavut.size();
    return (f && std::fclose(f) == 0) && ok;
}

// BITMAPINFOHEADER of an uncompressed picture; an icon's picture gives twice its height (colours, then mask).
void bmp_otsake(std::string& b, const Kuva& k, int korkeus, int bitteja, uint32_t datan_koko) {
    for (uint32_t kentta : {40u, uint32_t(k.leveys), uint32_t(korkeus)}) {
        kirjoita_le(b, kentta, 4);
    }
    kirjoita_le(b, 1, 2);
    kirjoita_le(b, uint32_t(bitteja), 2);
    for (uint32_t kentta : {0u, datan_koko, 2835u, 2835u, 0u, 0u}) {
        kirjoita_le(b, kentta, 4);
    }
}

uint32_t crc32(const std::string& data, size_t alku) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = alku; i < data.size(); ++i) {
        c ^= uint8_t(data[i]);
        for (int j = 0; j < 8; ++j) {
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
    }
    return ~c;
}

void png_lohko(std::string& png, const char* tyyppi, const std::string& data) {
    kirjoita_be(png, uint32_t(data.size()));
    size_t alku = png.size();
    png += tyyppi;
    png += data;
    kirjoita_be(png, crc32(png, alku));
}

// A zlib stream of stored deflate blocks (at most 65535 bytes each), with its Adler-32 check.
std::string zlib_tallennettu(const std::string& raaka) {
    std::string z = {'\x78', '\x01'};
    size_t kohta = 0;
    do {
        size_t pala = std::min<size_t>(raaka.size() - kohta, 65535);
        bool viimeinen = kohta + pala == raaka.size();
        z.push_back(viimeinen ? '\x01' : '\x00');
        kirjoita_le(z, uint32_t(pala), 2);
        kirjoita_le(z, uint32_t(~pala & 0xFFFF), 2);
        z.append(raaka, kohta, pala);
        kohta += pala;
    } while (kohta < raaka.size());
    uint32_t a = 1, b = 0;
    for (char c : raaka) {
        a = (a + uint8_t(c)) % 65521u;
        b = (b + a) % 65521u;
    }
    kirjoita_be(z, b << 16 | a);
    return z;
}

// One icon picture: the header, the colours bottom-up as BGRA, then the mask (a set bit where the picture is
// transparent), each mask row padded to four bytes.
std::string ico_kuva(const Kuva& k) {
    int maskirivi = (k.leveys + 31) / 32 * 4;
    std::string b;
    bmp_otsake(b, k, 2 * k.korkeus, 32, uint32_t((k.leveys * 4 + maskirivi) * k.korkeus));
    for (int y = k.korkeus - 1; y >= 0; --y) {
        for (int x = 0; x < k.leveys; ++x) {
            kirjoita_le(b, k.pikselit[size_t(y * k.leveys + x)], 4);
        }
    }
    for (int y = k.korkeus - 1; y >= 0; --y) {
        std::string rivi(size_t(maskirivi), '\0');
        for (int x = 0; x < k.leveys; ++x) {
            if (peitto(k.pikselit[size_t(y * k.leveys + x)]) == 0) {
                rivi[size_t(x / 8)] = char(rivi[size_t(x / 8)] | 0x80 >> (x % 8));
            }
        }
        b += rivi;
    }
    return b;
}

}  // namespace

// The picture as the game reads it, through the project's one BMP writer (24 bits, rows bottom-up).
bool tallenna_bmp(const Kuva& k, const std::string& polku) {
    return bmp_tallenna(polku, k.leveys, k.korkeus, k.pikselit.data());
}

bool tallenna_png(const Kuva& k, const std::string& polku) {
    std::string raaka;
    for (int y = 0; y < k.korkeus; ++y) {
        raaka.push_back('\0');  // no filter
        for (int x = 0; x < k.leveys; ++x) {
            uint32_t v = k.pikselit[size_t(y * k.leveys + x)];
            raaka += {char(punainen(v)), char(vihrea(v)), char(sininen(v)), char(peitto(v))};
        }
    }
    std::string ihdr;
    kirjoita_be(ihdr, uint32_t(k.leveys));
    kirjoita_be(ihdr, uint32_t(k.korkeus));
    ihdr += {'\x08', '\x06', '\0', '\0', '\0'};  // 8 bits per channel, RGBA
    std::string png = "\x89PNG\r\n\x1a\n";
    png_lohko(png, "IHDR", ihdr);
    png_lohko(png, "IDAT", zlib_tallennettu(raaka));
    png_lohko(png, "IEND", "");
    return kirjoita(png, polku);
}

bool tallenna_ico(const std::vector<Kuva>& kuvat, const std::string& polku) {
    std::string ico;
    kirjoita_le(ico, 0, 2);
    kirjoita_le(ico, 1, 2);  // an icon, not a cursor
    kirjoita_le(ico, uint32_t(kuvat.size()), 2);
    std::string data;
    size_t alku = 6 + 16 * kuvat.size();
    for (const Kuva& k : kuvat) {
        std::string kuva = ico_kuva(k);
        ico.push_back(char(k.leveys & 0xFF));  // 256 is written as 0
        ico.push_back(char(k.korkeus & 0xFF));
        kirjoita_le(ico, 0, 2);   // no palette
        kirjoita_le(ico, 1, 2);   // planes
        kirjoita_le(ico, 32, 2);  // bits per pixel
        kirjoita_le(ico, uint32_t(kuva.size()), 4);
        kirjoita_le(ico, uint32_t(alku + data.size()), 4);
        data += kuva;
    }
    return kirjoita(ico + data, polku);
}

bool tallenna_taulu(const Kuva& k, const std::string& polku) {
    std::string c = "// Made by rimputin-taustat: the game's icon, " + std::to_string(k.leveys) + " x " +
                    std::to_string(k.korkeus) + " pixels 0xAARRGGBB, rows from the top.\n#include <cstdint>\n\n";
    c += "extern const int kuvake_koko = " + std::to_string(k.leveys) + ";\n";
    c += "extern const uint32_t kuvake_pikselit[] = {";
    char luku[32];
    for (size_t i = 0; i < k.pikselit.size(); ++i) {
        std::snprintf(luku, sizeof luku, "%s0x%08X,", i % 8 == 0 ? "\n    " : " ", unsigned(k.pikselit[i]));
        c += luku;
    }
    c += "\n};\n";
    return kirjoita(c, polku);
}

namespace {

// A count in seven-bit groups, the lowest first, the high bit set on every group but the last.
void kirjoita_vaihteleva(std::vector<uint8_t>& b, size_t arvo) {
    for (; arvo >= 0x80; arvo >>= 7) {
        b.push_back(uint8_t(arvo & 0x7F) | 0x80);
    }
    b.push_back(uint8_t(arvo));
}

// The picture as its palette (0x00RRGGBB, the alpha dropped as in the BMP files) and its rows: each row the
// number of its runs, or 0 for a row like the one above, then each run as its colour's index and its length.
bool pakkaa(const Kuva& k, std::vector<uint32_t>& paletti, std::vector<uint8_t>& rivit) {
    for (int y = 0; y < k.korkeus; ++y) {
        const uint32_t* rivi = k.pikselit.data() + size_t(y) * size_t(k.leveys);
        if (y > 0 && std::equal(rivi, rivi + k.leveys, rivi - k.leveys)) {
            rivit.push_back(0);
            continue;
        }
        std::vector<std::pair<uint8_t, size_t>> jaksot;
        for (int x = 0; x < k.leveys; ++x) {
            const uint32_t v = rivi[x] & 0xFFFFFF;
            auto kohta = std::find(paletti.begin(), paletti.end(), v);
            if (kohta == paletti.end()) {
                if (paletti.size() == 256) {
                    return false;
                }
                kohta = paletti.insert(paletti.end(), v);
            }
            const uint8_t indeksi = uint8_t(kohta - paletti.begin());
            if (!jaksot.empty() && jaksot.back().first == indeksi) {
                ++jaksot.back().second;
            } else {
                jaksot.push_back({indeksi, 1});
            }
        }
        kirjoita_vaihteleva(rivit, jaksot.size());
        for (const auto& [indeksi, pituus] : jaksot) {
            rivit.push_back(indeksi);
            kirjoita_vaihteleva(rivit, pituus);
        }
    }
    return true;
}

}  // namespace

bool tallenna_kuvataulu(const std::vector<std::pair<std::string, Kuva>>& kuvat, const std::string& polku) {
    std::string c =
        "// Made by rimputin-taustat: the pictures built into the game, each a palette and its rows run by "
        "run.\n#include \"gfx/kuvat.h\"\n\nnamespace {\n";
    std::string taulu = "extern const SisainenKuva kuvat_sisaiset[] = {\n";
    char luku[32];
    for (size_t i = 0; i < kuvat.size(); ++i) {
        const Kuva& k = kuvat[i].second;
        std::vector<uint32_t> paletti;
        std::vector<uint8_t> rivit;
        if (!pakkaa(k, paletti, rivit)) {
            return false;
        }
        const std::string n = std::to_string(i);
        c += "const uint32_t paletti" + n + "[] = {";
        for (size_t j = 0; j < paletti.size(); ++j) {
            std::snprintf(luku, sizeof luku, "%s0x%06X,", j % 8 == 0 ? "\n    " : " ", unsigned(paletti[j]));
            c += luku;
        }
        c += "\n};\nconst uint8_t rivit" + n + "[] = {";
        for (size_t j = 0; j < rivit.size(); ++j) {
            std::snprintf(luku, sizeof luku, "%s%u,", j % 16 == 0 ? "\n    " : " ", unsigned(rivit[j]));
            c += luku;
        }
        c += "\n};\n";
        taulu += "    {\"" + kuvat[i].first + "\", " + std::to_string(k.leveys) + ", " + std::to_string(k.korkeus) +
                 ", paletti" + n + ", " + std::to_string(paletti.size()) + ", rivit" + n + ", " +
                 std::to_string(rivit.size()) + "},\n";
    }
    c += "\n}  // namespace\n\n" + taulu + "};\nextern const size_t kuvat_sisaisia = " + std::to_string(kuvat.size()) +
         ";\n";
    return kirjoita(c, polku);
}

bool tallenna_teksti(const std::string& teksti, const std::string& polku) {
    return kirjoita(teksti, polku);
}
