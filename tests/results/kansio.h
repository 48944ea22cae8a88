// A fresh, empty working folder per result-file test, with helpers for writing and reading fixture bytes.
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "results/levy.h"
#include "results/tulos.h"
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

#ifdef _WIN32
// Whether the file's owner is the user running the tests.
inline bool omani(const std::string& nimi) {
    HANDLE tiedosto = CreateFileA(nimi.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    HANDLE poletti = nullptr;
    PSID omistaja = nullptr;
    PSECURITY_DESCRIPTOR kuvaus = nullptr;
    std::vector<BYTE> kayttaja(256);
    DWORD koko = 0;
    const bool oma = tiedosto != INVALID_HANDLE_VALUE &&
                     GetSecurityInfo(tiedosto, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &omistaja, nullptr, nullptr,
                                     nullptr, &kuvaus) == ERROR_SUCCESS &&
                     OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &poletti) &&
                     GetTokenInformation(poletti, TokenUser, kayttaja.data(), 256, &koko) &&
                     EqualSid(reinterpret_cast<TOKEN_USER*>(kayttaja.data())->User.Sid, omistaja);
    if (poletti != nullptr) {
        CloseHandle(poletti);
    }
    LocalFree(kuvaus);
    if (tiedosto != INVALID_HANDLE_VALUE) {
        CloseHandle(tiedosto);
    }
    return oma;
}
#endif

// Gives the file nimi in the working folder to another user (nobody, 65534), as if that user had made it: natively
// as root, and under Wine, where the tests run as root as well, through the system's own chown, which a program
// there can start (without a handle to wait on: the owner is watched instead). False where neither can be done; the
// test is then skipped.
inline bool anna_toiselle(const std::string& nimi) {
#ifdef _WIN32
    std::string komento = "Z:\\usr\\bin\\chown 65534:65534 " + nimi;
    STARTUPINFOA alku{};
    alku.cb = sizeof alku;
    PROCESS_INFORMATION prosessi{};
    if (!CreateProcessA(nullptr, komento.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &alku, &prosessi)) {
        return false;
    }
    for (HANDLE kahva : {prosessi.hThread, prosessi.hProcess}) {
        if (kahva != nullptr) {
            CloseHandle(kahva);
        }
    }
    for (int i = 0; i < 1000 && omani(nimi); ++i) {
        Sleep(10);
    }
    return !omani(nimi);
#else
    return geteuid() == 0 && chown(nimi.c_str(), 65534, 65534) == 0;
#endif
}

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
