// The runs' storage itself on SQLite and on PostgreSQL: a day's list stops at its length, and runs recorded from
// many threads at once each get the place the list gives them once all are in.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "palvelin/varasto.h"
#include "tests/palvelin/tausta.h"
#include "tests/tuki/postgres.h"
#include "tests/tuki/tyokansio.h"

namespace {

class Varastot : public ::testing::TestWithParam<Tausta> {
  protected:
    void SetUp() override {
        std::string virhe;
        if (GetParam() == Tausta::postgresql) {
            pg_ = std::make_unique<PostgresKlusteri>(RIMPUTIN_PG_MALLI);
            ASSERT_TRUE(pg_->kaynnissa()) << pg_->virhe();
            std::string salaisuus;
            varasto_ = palvelin_postgresql(pg_->url(), salaisuus, virhe);
        } else {
            varasto_ = palvelin_sqlite(kansio_.polku() / "rimputin.sqlite", virhe);
        }
        ASSERT_TRUE(varasto_) << virhe;
    }

    // A run of its own fingerprint; the answer is its place as text.
    static Juoksu juoksu(int n, const std::string& nimi, uint32_t aika, bool liputettu = false) {
        char id[17];
        std::snprintf(id, sizeof id, "%016x", n);
        Juoksu j;
        j.id = id;
        j.tiiviste = std::string(id) + std::string(48, '0');
        j.paiva = "2026-12-13";
        j.muoto = 2;
        j.nimi = nimi;
        j.aika = aika;
        j.liputettu = liputettu;
        j.uusinta = "RIMU" + std::string(id);
        return j;
    }
    bool kirjaa(Juoksu& j) {
        return varasto_->kirjaa(j, [](std::optional<uint32_t> sija) { return sija ? std::to_string(*sija) : "-"; });
    }

    Tyokansio kansio_{"varasto", false};
    std::unique_ptr<PostgresKlusteri> pg_;
    std::unique_ptr<Varasto> varasto_;
};

TEST_P(Varastot, TheListStopsAtItsLengthWithTheFastestOnIt) {
    // Slower and slower players, then one faster than all: the slowest falls off the full list.
    const int n = static_cast<int>(kTaulunPituusEnintaan);
    for (int i = 0; i < n + 1; ++i) {
        Juoksu j = juoksu(i, "P" + std::to_string(i), 10000 + static_cast<uint32_t>(i));
        ASSERT_TRUE(kirjaa(j));
        ASSERT_EQ(j.vastaus, std::to_string(i + 1));
    }
    Juoksu nopein = juoksu(n + 1, "Nopein", 9999);
    ASSERT_TRUE(kirjaa(nopein));
    EXPECT_EQ(nopein.vastaus, "1");
    const std::vector<Listasija> taulu = varasto_->tulostaulu("2026-12-13", 2);
    ASSERT_EQ(taulu.size(), kTaulunPituusEnintaan);
    EXPECT_EQ(taulu.front().nimi, "Nopein");
    EXPECT_EQ(taulu.back().sija, kTaulunPituusEnintaan);
    EXPECT_EQ(taulu.back().nimi, "P" + std::to_string(n - 2));
    EXPECT_TRUE(varasto_->tulostaulu("2026-12-13", 1).empty());
    EXPECT_TRUE(varasto_->tulostaulu("2026-12-14", 2).empty());
}

TEST_P(Varastot, RunsRecordedAtOnceGetThePlacesTheListGivesThem) {
    // Equal times from many threads: each new run goes last, so the places answered are 1 ... N with none twice,
    // and the list keeps the order they were given in.
    constexpr int kSaikeita = 6, kKukin = 5;
    std::vector<std::thread> saikeet;
    std::vector<Juoksu> juoksut(kSaikeita * kKukin);
    std::atomic<bool> lahto{false};
    for (int s = 0; s < kSaikeita; ++s) {
        saikeet.emplace_back([&, s] {
            while (!lahto) {
                std::this_thread::yield();
            }
            for (int k = 0; k < kKukin; ++k) {
                const int i = s * kKukin + k;
                juoksut[i] = juoksu(i, "S" + std::to_string(i), 20000);
                EXPECT_TRUE(kirjaa(juoksut[i]));
            }
        });
    }
    lahto = true;
    for (std::thread& t : saikeet) {
        t.join();
    }
    const std::vector<Listasija> taulu = varasto_->tulostaulu("2026-12-13", 2);
    ASSERT_EQ(taulu.size(), juoksut.size());
    std::vector<std::string> jarjestys(juoksut.size());
    for (const Juoksu& j : juoksut) {
        const size_t sija = std::stoul(j.vastaus);
        ASSERT_GE(sija, 1u);
        ASSERT_LE(sija, juoksut.size());
        EXPECT_TRUE(jarjestys[sija - 1].empty()) << "place " << sija << " answered twice";
        jarjestys[sija - 1] = j.id;
    }
    for (size_t i = 0; i < taulu.size(); ++i) {
        EXPECT_EQ(taulu[i].id, jarjestys[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(, Varastot, ::testing::Values(Tausta::sqlite, Tausta::postgresql),
                         [](const auto& tieto) { return tausta_nimi(tieto.param); });

}  // namespace
