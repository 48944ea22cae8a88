// A fresh, empty working folder per result-file test, with helpers for writing and reading fixture bytes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "results/tulos.h"
#include "results/turvatallennus.h"
#include "tests/tuki/tyokansio.h"
#include "util/teksti.h"

// Each test runs in its own empty folder, so fixture files never meet; the game's file names are relative.
class TulosKansio : public ::testing::Test {
  protected:
    void SetUp() override {
        tallennus_ennen_vaihtoa = nullptr;
        kansio_ = std::make_unique<Tyokansio>("tulokset");
    }

    void TearDown() override {
        tallennus_ennen_vaihtoa = nullptr;
        kansio_.reset();
    }

  public:
    // A fixture file holding exactly the bytes.
    static void kirjoita(const std::string& nimi, const std::string& tavut) {
        std::ofstream(nimi, std::ios::binary) << tavut;
    }

    // The file's bytes; empty when there is no file.
    static std::string lue(const std::string& nimi) {
        std::ifstream tiedosto(nimi, std::ios::binary);
        return {std::istreambuf_iterator<char>(tiedosto), std::istreambuf_iterator<char>()};
    }

    static bool on_olemassa(const std::string& nimi) { return std::filesystem::exists(nimi); }  // anything by the name

  protected:
    // The files the folder holds, by name; a leftover temporary shows up here.
    std::vector<std::string> tiedostot() const {
        std::vector<std::string> nimet;
        for (const auto& kohta : std::filesystem::directory_iterator(kansio_->polku())) {
            nimet.push_back(kohta.path().filename().string());
        }
        std::sort(nimet.begin(), nimet.end());
        return nimet;
    }

  private:
    std::unique_ptr<Tyokansio> kansio_;
};

// One record's three CR LF lines as the game stores it in the file tiedosto of mode muoto.
inline std::string tietue(const std::string& nimi, uint32_t aika, const std::string& tiedosto, uint32_t muoto) {
    return nimi + "\r\n" + int2string(aika) + "\r\n" + laskeTarkiste(Tulos{nimi, aika}, tiedosto, muoto) + "\r\n";
}

// Lists compared as (name, time) pairs, which GoogleTest can print.
inline std::vector<std::pair<std::string, uint32_t>> parit(const std::vector<Tulos>& lista) {
    std::vector<std::pair<std::string, uint32_t>> tulos;
    for (const Tulos& t : lista) {
        tulos.emplace_back(t.nimi, t.aika);
    }
    return tulos;
}
