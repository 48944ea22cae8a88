// Tests of the total-time merge over the five result files.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "shell/peli.h"
#include "tests/results/kansio.h"
#include "tila/pelimuodot.h"
#include "tila/tila.h"

namespace {

using Parit = std::vector<std::pair<std::string, uint32_t>>;

// Mode k (1..5) maps to entry k-1, and that file name also goes into each record's checksum, so a
// record is only accepted under the file and mode it was made for.
const std::array<std::string, 5> kTiedostonimet = {"Sokkelo1.top", "Sokkelo2.top", "Sokkelo3.top", "Poiminta1.top",
                                                   "Poiminta2.top"};

// Derives from TulosKansio, so each test starts in an empty working folder and the relative file
// names below never meet another test's files.
class Kokonaisajat : public TulosKansio {
  protected:
    // Writes mode k's file (1..5) from (name, time) pairs, each with the checksum of that file and mode.
    static void kirjoita_muoto(uint32_t muoto, const Parit& tulokset, const std::string& lisa = "") {
        std::string tavut;
        for (const auto& [nimi, aika] : tulokset) {
            // muoto must be 1..5: it indexes the table as muoto-1 and also goes into the checksum.
            tavut += tietue(nimi, aika, kTiedostonimet[muoto - 1], muoto);
        }
        // lisa is appended raw after the valid records, so a test can add a damaged record or an
        // empty line that kirjoita_muoto would never produce.
        kirjoita(kTiedostonimet[muoto - 1], tavut + lisa);
    }

    // The summed list as the menu reads it: the first file read, the other four merged into it.
    static std::vector<Tulos> kokonaisajat() {
        // lue_tuloslista chooses its list from this shared global, so it must be set before every
        // call.
        paa_valikko_valinta = kKokonaisajat;
        return lue_tuloslista();
    }
};

// Sums: a = 10+100+1000+10000+100000 = 111110, b = 20+200+2000+20000+200000 = 222220.
TEST_F(Kokonaisajat, SumsThePlayersPresentInAllFive) {
    kirjoita_muoto(1, {{"a", 10}, {"nelja", 1}, {"b", 20}});
    kirjoita_muoto(2, {{"b", 200}, {"a", 100}, {"nelja", 2}});
    kirjoita_muoto(3, {{"a", 1000}, {"nelja", 3}, {"b", 2000}});
    kirjoita_muoto(4, {{"nelja", 4}, {"b", 20000}, {"a", 10000}});
    kirjoita_muoto(5, {{"a", 100000}, {"b", 200000}});
    // Order is that of the first file; "nelja" lacks the fifth mode.
    EXPECT_EQ(parit(kokonaisajat()), (Parit{{"a", 111110}, {"b", 222220}}));
}

// a: first 5 in file 1, first 10 in file 2, then 0 three times = 15; b: 1+2+0+0+0 = 3. The later a
// records (7, 20, 30) are ignored, and a appears only once in the result.
TEST_F(Kokonaisajat, OnlyFirstAcceptedRecordOfANameCounts) {
    kirjoita_muoto(1, {{"a", 5}, {"b", 1}, {"a", 7}});
    kirjoita_muoto(2, {{"a", 10}, {"a", 20}, {"b", 2}, {"a", 30}});
    for (uint32_t muoto = 3; muoto <= 5; ++muoto) {
        kirjoita_muoto(muoto, {{"b", 0}, {"a", 0}});
    }
    EXPECT_EQ(parit(kokonaisajat()), (Parit{{"a", 15}, {"b", 3}}));
}

// b has only a bad-checksum record in file 2, and c sits past the empty line in file 4. Both
// therefore drop out; a sums 1 five times = 5.
TEST_F(Kokonaisajat, DamagedRecordsCountAsAbsent) {
    kirjoita_muoto(1, {{"a", 1}, {"b", 1}, {"c", 1}});
    kirjoita_muoto(2, {{"a", 1}, {"c", 1}}, "b\r\n5\r\nAAAA-AAAA\r\n");  // b only with a wrong checksum
    kirjoita_muoto(3, {{"a", 1}, {"b", 1}, {"c", 1}});
    // Reading stops at the empty line, so c counts as absent from the fourth file.
    kirjoita_muoto(4, {{"a", 1}, {"b", 1}}, "\r\n" + tietue("c", 1, "Poiminta1.top", 4));
    kirjoita_muoto(5, {{"c", 1}, {"b", 1}, {"a", 1}});
    EXPECT_EQ(parit(kokonaisajat()), (Parit{{"a", 5}}));
}

// Only "abc" is in files 2..5, so it alone survives: 2 + 4×10 = 42.
TEST_F(Kokonaisajat, NamesDifferingInCaseOrBlanksAreDifferentPlayers) {
    const Parit kaikki = {{"Abc", 1},
                          {"abc", 2},
                          {" abc", 3},
                          {"abc ", 4},
                          {"\xC4"
                           "bc",
                           5}};
    kirjoita_muoto(1, kaikki);
    for (uint32_t muoto = 2; muoto <= 5; ++muoto) {
        kirjoita_muoto(muoto, {{"abc", 10}});
    }
    EXPECT_EQ(parit(kokonaisajat()), (Parit{{"abc", 42}}));
}

// Each round rewrites all five files and then removes one, so every missing position is tried on
// its own; one missing file empties the whole list.
TEST_F(Kokonaisajat, MissingFileEmptiesTheList) {
    for (uint32_t puuttuva = 1; puuttuva <= 5; ++puuttuva) {
        SCOPED_TRACE(kTiedostonimet[puuttuva - 1]);
        for (uint32_t muoto = 1; muoto <= 5; ++muoto) {
            kirjoita_muoto(muoto, {{"a", muoto}});
        }
        std::filesystem::remove(kTiedostonimet[puuttuva - 1]);
        EXPECT_TRUE(kokonaisajat().empty());
    }
}

// a wraps: 4294967295 acts as -1, so -1+2-1+0+10 = 10. b stays in range: 5 × 86399999 = 431999995.
TEST_F(Kokonaisajat, TotalsWrapAroundModulo2To32) {
    kirjoita_muoto(1, {{"a", 4294967295u}, {"b", 86399999}});
    kirjoita_muoto(2, {{"a", 2}, {"b", 86399999}});
    kirjoita_muoto(3, {{"a", 4294967295u}, {"b", 86399999}});
    kirjoita_muoto(4, {{"a", 0}, {"b", 86399999}});
    kirjoita_muoto(5, {{"a", 10}, {"b", 86399999}});
    EXPECT_EQ(parit(kokonaisajat()), (Parit{{"a", 10}, {"b", 431999995}}));
}

TEST_F(Kokonaisajat, FileOfAnotherModeMatchesNobody) {
    for (uint32_t muoto = 1; muoto <= 5; ++muoto) {
        kirjoita_muoto(muoto, {{"a", 1}});
    }
    // The copied records carry checksums for Sokkelo2.top and mode 2, which fail as file 3. a is
    // then absent from one file and drops out.
    kirjoita("Sokkelo3.top", lue("Sokkelo2.top"));
    EXPECT_TRUE(kokonaisajat().empty());
}

using LueTiedostostaTaydentaen = TulosKansio;

// Only names already in the list take the file's times, so an empty list gains nothing from a
// valid record.
TEST_F(LueTiedostostaTaydentaen, EmptyListStaysEmpty) {
    kirjoita("Sokkelo2.top", tietue("a", 1, "Sokkelo2.top", 2));
    std::vector<Tulos> lista;
    lueTiedostostaTaydentaen("Sokkelo2.top", 2, lista);
    EXPECT_TRUE(lista.empty());
}

// Only the first entry of each name is kept, in list order, with the file's time added: c 1+100, a
// 2+200, b 4+300. d has no record in the file and is dropped.
TEST_F(LueTiedostostaTaydentaen, DuplicatesKeepTheirFirstTimeAndOrder) {
    kirjoita("Sokkelo2.top", tietue("c", 100, "Sokkelo2.top", 2) + tietue("a", 200, "Sokkelo2.top", 2) +
                                 tietue("b", 300, "Sokkelo2.top", 2));
    std::vector<Tulos> lista = {{"c", 1}, {"a", 2}, {"c", 3}, {"b", 4}, {"a", 5}, {"d", 6}};
    lueTiedostostaTaydentaen("Sokkelo2.top", 2, lista);
    EXPECT_EQ(parit(lista), (Parit{{"c", 101}, {"a", 202}, {"b", 304}}));
}

}  // namespace
