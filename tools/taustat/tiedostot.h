// The generator's file writers: the game's BMP pictures, PNG and ICO icons, and the icon as a C++ table.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/taustat/kuva.h"

// 24-bit uncompressed BMP, rows bottom-up (the alpha is dropped).
bool tallenna_bmp(const Kuva& k, const std::string& polku);
// 8-bit RGBA PNG.
bool tallenna_png(const Kuva& k, const std::string& polku);
// A Windows icon file holding every picture given, each as a 32-bit bitmap with its transparency mask.
bool tallenna_ico(const std::vector<Kuva>& kuvat, const std::string& polku);
// A C++ source defining `kuvake_koko` and `kuvake_pikselit` (0xAARRGGBB, rows from the top) of the picture.
bool tallenna_taulu(const Kuva& k, const std::string& polku);
// A C++ source defining the pictures as the game builds them in (`kuvat_sisaiset`, `kuvat_sisaisia`, see
// gfx/kuvat.h): each its palette and its rows run by run. False when it cannot be written or a picture has more
// than 256 colours.
bool tallenna_kuvataulu(const std::vector<std::pair<std::string, Kuva>>& kuvat, const std::string& polku);
// A text as it is, such as the icon's SVG.
bool tallenna_teksti(const std::string& teksti, const std::string& polku);
