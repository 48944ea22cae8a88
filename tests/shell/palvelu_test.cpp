// The game with a daily maze's server (the program itself, on 127.0.0.1): the menu's P only while a server answered,
// the day's maze played with P, its run on the server's list and the answer under the menu; with the server gone
// at the game's end the run kept beside the result files and sent by the next start.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "gfx/portti/headless/headless.h"
#include "shell/peli.h"
#include "tests/shell/pelaa_apu.h"
#include "tests/shell/peliajo.h"
#include "tests/tuki/palvelinohjelma.h"
#include "tila/tila.h"
#include "uusinta/uusinta.h"

using Json = nlohmann::json;

namespace {

constexpr uint32_t kVihrea = 0x0000FF00;
constexpr uint32_t kKeltainen = 0x0000FFFF;
const std::string kP = "P: p\xE4iv\xE4n sokkelo";
const std::string kNimi = "P\xE4iv\xE4";  // Päivä in Windows-1252

bool nakyy(const Kuva& kuva, int x, int y, const std::string& teksti, uint32_t vari) {
    return pelaa_apu::nakyy_tekstina([&kuva](int px, int py) { return kuva(px, py); }, x, y, teksti, vari);
}

// The replays waiting in the folder beside the result files.
std::vector<std::string> odottavat() {
    std::vector<std::string> tavut;
    std::error_code virhe;
    for (std::filesystem::directory_iterator i("lahettamatta", virhe), loppu; !virhe && i != loppu; ++i) {
        tavut.push_back(pelaa_apu::tiedoston_tavut(i->path().string()));
    }
    return tavut;
}

// A run of the game from the title to the menu under a name; then, step by step as the test asks, each taken once
// the server's answers are in: pictures of the menu, P, a game of the first mode played to its goal along the way.
class Paivan : public Peliajo {
  protected:
    void SetUp() override {
        Peliajo::SetUp();
        data_ = std::make_unique<Tyokansio>("palvelu-data", false);
    }
    void TearDown() override {
        headless_joka_ms(nullptr);
        palvelin_.reset();
        Peliajo::TearDown();
        data_.reset();
    }

    void kaynnista() {
        palvelin_ =
            std::make_unique<Palvelinohjelma>(std::vector<std::string>{"--data", (data_->polku() / "data").string()});
        ASSERT_GT(palvelin_->portti(), 0);
        komentorivi_ = "--palvelin " + palvelin_->osoite();
    }

    Json hae(const std::string& polku) {
        httplib::Client asiakas("127.0.0.1", palvelin_->portti());
        asiakas.set_read_timeout(10, 0);
        const auto vastaus = asiakas.Get(polku);
        EXPECT_TRUE(vastaus);
        return vastaus ? Json::parse(vastaus->body) : Json();
    }

    // Steps done in order, each when the menu is at rest with the server's answers in (the last one closes the game).
    void valikossa(std::function<void()> toimi) { askeleet_.push_back(std::move(toimi)); }
    // Done when the day game starts.
    std::function<void()> pelin_alussa;

    // The run: the name typed, then the steps; the game of the mode is played whenever one is on.
    void aja_paiva() {
        paina(10, "Return");
        kirjoita(20, "P\xC3\xA4iv\xC3\xA4");
        paina(30, "Return");
        headless_joka_ms([this] { ohjaa(); });
        EXPECT_EQ(aja(), 0);
        EXPECT_EQ(seuraava_, askeleet_.size()) << "every step was taken";
    }

  private:
    void ohjaa() {
        // While the server works, the virtual clock goes at about the real pace, as a player's would.
        if (palvelu_kesken()) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (pelitilanne == kPelitila && nappainten_painaminen_mahdollista) {
            if (!pelissa_ && pelin_alussa) {
                pelin_alussa();
            }
            pelissa_ = true;
            // One cell at a time with a pause after each, at a person's pace: a program's turn on the very pass a
            // corridor turns would be flagged, and its run kept off the list.
            const pelaa_apu::Ruutu paikka = pelaa_apu::pelaajan_ruutu(taulukko);
            if (paikka != viime_paikka_) {
                viime_paikka_ = paikka;
                tauko_asti_ = headless_kello() + kTauko;
            }
            if (headless_kello() < tauko_asti_) {
                nuolet_.paasta();
                return;
            }
            const pelaa_apu::Ruutu seuraava = pelaa_apu::seuraava_askel(
                taulukko, [](uint32_t x, uint32_t y) { return x == loppu_x && y == loppu_y; });
            nuolet_.pida(seuraava == paikka ? "" : pelaa_apu::nuoli(paikka, seuraava));
            return;
        }
        nuolet_.paasta();
        pelissa_ = false;
        if (pelitilanne == kValikkotila && nappainten_painaminen_mahdollista && !palvelu_kesken() &&
            !valikossa_enteria_painettu && headless_kello() > kAlku + 100 && seuraava_ < askeleet_.size() &&
            headless_kello() > viimeksi_ + 50) {
            viimeksi_ = headless_kello();
            askeleet_[seuraava_++]();
        }
    }

    std::unique_ptr<Tyokansio> data_;
    std::vector<std::function<void()>> askeleet_;
    size_t seuraava_ = 0;
    uint32_t viimeksi_ = 0;
    bool pelissa_ = false;
    static constexpr uint32_t kTauko = 110;  // ms without arrows after each step
    pelaa_apu::Ruutu viime_paikka_{UINT32_MAX, UINT32_MAX};
    uint32_t tauko_asti_ = 0;
    pelaa_apu::Nuolet nuolet_;

  protected:
    std::unique_ptr<Palvelinohjelma> palvelin_;
};

TEST_F(Paivan, PPlaysTheDaysMazeAndItsRunGoesOnTheServersList) {
    kaynnista();
    Kuva ennen, paalla, vastattu;
    bool paiva_ennen_p = true;
    valikossa([&] {
        ennen = nykyinen_kuva();
        paiva_ennen_p = paivan_siemen(1).has_value();
        headless_paina("P");
    });
    valikossa([&] {
        paalla = nykyinen_kuva();
        headless_paina("Return");  // the first mode
    });
    valikossa([&] {
        vastattu = nykyinen_kuva();
        headless_sulje();
    });
    aja_paiva();

    EXPECT_TRUE(nakyy(ennen, 260, 10, kP, kVihrea)) << "the server told the day";
    EXPECT_FALSE(paiva_ennen_p) << "the day's mazes wait for P";
    EXPECT_TRUE(nakyy(paalla, 260, 10, kP + " (p\xE4\xE4ll\xE4)", kVihrea));

    const Json paiva = hae("/api/v1/daily");
    Uusinta u;
    std::string syy;
    ASSERT_TRUE(uusinta_lue(uusinta_viimeisin(), u, syy)) << syy;
    EXPECT_EQ(u.muoto, 1u);
    EXPECT_EQ(u.siemen, paiva["modes"][0]["seed"].get<uint32_t>()) << "the day's maze was played";
    const Tarkastus t = uusinta_tarkasta(uusinta_viimeisin());
    ASSERT_TRUE(t.kelpaa) << t.syy;

    const Json lista = hae("/api/v1/leaderboard?date=" + paiva["date"].get<std::string>() + "&mode=1");
    ASSERT_EQ(lista["runs"].size(), 1u) << lista.dump();
    EXPECT_EQ(lista["runs"][0]["name"], "P\xC3\xA4iv\xC3\xA4");
    EXPECT_EQ(lista["runs"][0]["time_ms"], t.aika);
    EXPECT_TRUE(nakyy(vastattu, 40, 512, "P\xE4iv\xE4n sokkelo: sija 1 p\xE4iv\xE4n listalla.", kVihrea));
    EXPECT_TRUE(odottavat().empty()) << "an answered run is not kept";
}

// Without a server's day P does nothing and the top bar's gap stays empty: with no server named, and with one named
// that refuses (the game goes on all the same).
class IlmanPaivaa : public Paivan {
  protected:
    void tarkasta() {
        Kuva valikko;
        bool paiva = true;
        valikossa([] { headless_paina("P"); });
        valikossa([&] {
            valikko = nykyinen_kuva();
            paiva = paivan_siemen(1).has_value();
            headless_sulje();
        });
        aja_paiva();
        EXPECT_FALSE(paiva);
        EXPECT_EQ(vareja(valikko, rgb(kVihrea), 255, 0, 495, 50), 0) << "nothing drawn in the top bar's gap";
        EXPECT_TRUE(odottavat().empty());
    }
};

TEST_F(IlmanPaivaa, NoServerNamed) {
    tarkasta();
}

TEST_F(IlmanPaivaa, AServerThatRefuses) {
    kaynnista();
    palvelin_->lopeta();
    tarkasta();
}

TEST_F(Paivan, ARunTheServerDidNotTakeIsKeptAndTheNextStartSendsIt) {
    kaynnista();
    Kuva vastattu;
    valikossa([] { headless_paina("P"); });
    valikossa([] { headless_paina("Return"); });
    valikossa([&] {
        vastattu = nykyinen_kuva();
        headless_sulje();
    });
    pelin_alussa = [this] { palvelin_->lopeta(); };
    aja_paiva();

    EXPECT_TRUE(nakyy(vastattu, 40, 512,
                      "P\xE4iv\xE4n sokkelo: palvelinta ei tavoitettu; peli on tallessa ja l\xE4hetet\xE4\xE4n "
                      "my\xF6hemmin.",
                      kKeltainen));
    const std::string uusinta = uusinta_viimeisin();
    ASSERT_EQ(odottavat(), std::vector<std::string>{uusinta});

    // The next start, with the server up again on its folder: the kept run goes to the day's list and leaves.
    kaynnista();
    ASSERT_TRUE(palvelu_alkuun(komentorivi_.c_str()));
    const auto raja = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((palvelu_kesken() || !odottavat().empty()) && std::chrono::steady_clock::now() < raja) {
        palvelu_valikossa();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    palvelu_loppuun();
    EXPECT_TRUE(odottavat().empty());
    const Json paiva = hae("/api/v1/daily");
    const Json lista = hae("/api/v1/leaderboard?date=" + paiva["date"].get<std::string>() + "&mode=1");
    ASSERT_EQ(lista["runs"].size(), 1u) << lista.dump();
    EXPECT_EQ(lista["runs"][0]["time_ms"], uusinta_tarkasta(uusinta).aika);
}

}  // namespace
