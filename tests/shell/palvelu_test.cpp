// The game with a daily maze's server (the program itself, on 127.0.0.1): the menu's P only while a server answered,
// the day's maze played with P, its run on the server's list and the answer under the menu; with the server gone
// at the game's end the run kept beside the result files and sent by the next start.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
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
    // One day game: P and the first mode from the menu, then the menu's picture after the game, then the end.
    void paivan_peli(Kuva& vastattu) {
        valikossa([] { headless_paina("P"); });
        valikossa([] { headless_paina("Return"); });
        valikossa([&vastattu] {
            vastattu = nykyinen_kuva();
            headless_sulje();
        });
    }

    // The run: the name typed (UTF-8), then the steps; the game of the mode is played whenever one is on.
    void aja_paiva(const std::string& nimi = "P\xC3\xA4iv\xC3\xA4") {
        paina(10, "Return");
        kirjoita(20, nimi);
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

// A player whose name holds the answer's own words is told their place all the same: the answer is read as JSON.
TEST_F(Paivan, ANameLikeTheAnswersFieldsIsToldItsPlace) {
    kaynnista();
    Kuva vastattu;
    paivan_peli(vastattu);
    aja_paiva("\"rank");

    const Json paiva = hae("/api/v1/daily");
    const Json lista = hae("/api/v1/leaderboard?date=" + paiva["date"].get<std::string>() + "&mode=1");
    ASSERT_EQ(lista["runs"].size(), 1u) << lista.dump();
    EXPECT_EQ(lista["runs"][0]["name"], "\"rank");
    EXPECT_TRUE(nakyy(vastattu, 40, 512, "P\xE4iv\xE4n sokkelo: sija 1 p\xE4iv\xE4n listalla.", kVihrea));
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
    paivan_peli(vastattu);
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

// A kept run against a server that asks it to wait: sent again only once the wait has gone by on the game's clock
// (at the first menu pass after it): the server's Retry-After in seconds when it gives one, at most five minutes,
// else a wait that doubles from 5 s. The third try is taken and the run leaves the folder.
TEST_F(Paivan, AKeptRunWaitsAsTheServerAsks) {
    const struct {
        const char* kuvaus;
        int tila;
        const char* odota;  // Retry-After, or none
        uint32_t odotukset[2];
    } kTapaukset[] = {
        {"Retry-After in seconds", 429, "60", {60000, 60000}},
        {"a busy server that gives no Retry-After", 503, nullptr, {5000, 10000}},
        {"Retry-After as a date", 503, "Fri, 31 Dec 2027 23:59:59 GMT", {5000, 10000}},
        {"a wait longer than five minutes", 429, "86400", {300000, 300000}},
    };
    for (const auto& t : kTapaukset) {
        SCOPED_TRACE(t.kuvaus);
        std::atomic<int> lahetyksia{0};
        httplib::Server palvelin;
        palvelin.Get("/api/v1/daily", [](const httplib::Request&, httplib::Response& res) {
            Json paiva = {{"date", "2026-12-14"}, {"seconds_left", 3600}, {"modes", Json::array()}};
            for (int m = 1; m <= 5; ++m) {
                paiva["modes"].push_back({{"mode", m}, {"seed", m}});
            }
            res.set_content(paiva.dump(), "application/json");
        });
        palvelin.Post("/api/v1/runs", [&](const httplib::Request&, httplib::Response& res) {
            if (++lahetyksia <= 2) {
                res.status = t.tila;
                if (t.odota != nullptr) {
                    res.set_header("Retry-After", t.odota);
                }
                return;
            }
            res.status = 201;
            res.set_content(R"({"rank": 1, "status": "ranked"})", "application/json");
        });
        const int portti = palvelin.bind_to_any_port("127.0.0.1");
        std::thread kuuntelija([&palvelin] { palvelin.listen_after_bind(); });
        std::filesystem::create_directory("lahettamatta");
        std::ofstream("lahettamatta/000000000000001-0000000000000001.rim") << "a kept run";

        // Until the visit under way, if any, is taken in.
        const auto vastattu = [] {
            const auto raja = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            do {
                palvelu_valikossa();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            } while (palvelu_kesken() && std::chrono::steady_clock::now() < raja);
        };
        ASSERT_TRUE(palvelu_alkuun(("--palvelin http://127.0.0.1:" + std::to_string(portti)).c_str()));
        vastattu();
        EXPECT_EQ(lahetyksia, 1);
        for (int kerta = 0; kerta < 2; ++kerta) {
            const uint32_t alku = headless_kello();
            headless_aseta_kello(alku + t.odotukset[kerta] - 1);
            vastattu();
            EXPECT_EQ(lahetyksia, kerta + 1) << "not before the wait";
            headless_aseta_kello(alku + t.odotukset[kerta]);
            vastattu();
            EXPECT_EQ(lahetyksia, kerta + 2) << "at the first pass after it";
        }
        palvelu_loppuun();
        EXPECT_TRUE(odottavat().empty()) << "taken at last";
        palvelin.stop();
        kuuntelija.join();
    }
}

}  // namespace
