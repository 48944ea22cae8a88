// Replays of whole games played through WinMain on the headless backend: the replay a finished game leaves checks
// out to the record its file holds, also when the clock jumps between passes, and a replay changed in any way that
// matters is refused with its reason.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "gfx/portti/headless/headless.h"
#include "results/tiedosto.h"
#include "tests/shell/pelaa_apu.h"
#include "tests/shell/peliajo.h"
#include "tests/uusinta/uusinnat.h"
#include "tila/pelimuodot.h"
#include "tila/tila.h"
#include "util/satunnainen.h"
#include "uusinta/uusinta.h"

namespace {

// One whole game to play: the menu's choice of mode, whether the clock jumps during it, and the
// tick the headless clock is set to before the title screen.
struct Pelattava {
    uint32_t valinta;
    bool hypyt;
    uint32_t kello;  // the tick count the run starts at
};

// Found by gtest through the parameter's namespace, so a failing case names its mode, jumps and
// start tick instead of dumping the struct's bytes.
void PrintTo(const Pelattava& p, std::ostream* os) {
    *os << "mode " << p.valinta << (p.hypyt ? ", the clock jumping" : "") << ", from tick " << p.kello;
}

class UusintaPeleista : public Uusinnat, public ::testing::WithParamInterface<Pelattava> {};

// Each parameter plays a fresh game from an empty result folder, so the mode's file afterwards
// holds exactly the record this game wrote.
TEST_P(UusintaPeleista, TheReplayChecksOutToTheRecordTheGameWrote) {
    const Pelattava p = GetParam();
    headless_aseta_kello(p.kello);
    pelaa(p.valinta, p.hypyt);
    ASSERT_EQ(aja(600000), 0);

    // The mode's file was empty before: it holds just this game's record, which the replay claims byte for byte.
    const std::string tiedosto = pelaa_apu::tiedoston_tavut(kPelimuodot[p.valinta - 1].tiedosto);
    // The results are read with the mode's number, which the records' checksums include, so a
    // record of another mode would not count here.
    const std::vector<Tulos> tulokset = pelaa_apu::lue(kPelimuodot[p.valinta - 1].tiedosto, p.valinta);
    ASSERT_EQ(tulokset.size(), 1u);
    const std::string tavut = uusinta_viimeisin();
    Uusinta u;
    std::string syy;
    ASSERT_TRUE(uusinta_lue(tavut, u, syy)) << syy;
    EXPECT_EQ(u.tietue, tiedosto);
    EXPECT_EQ(u.muoto, p.valinta);
    EXPECT_EQ(u.nimi, "Voittaja");
    bool epatasainen = false;
    // The first run is skipped, as its gap is measured from the replay's start rather than between
    // two passes; any later gap over 36 ms can only come from a jump.
    for (size_t i = 1; i < u.jaksot.size(); ++i) {
        epatasainen = epatasainen || u.jaksot[i].vali > 36;
    }
    EXPECT_EQ(epatasainen, p.hypyt) << "passes 36 ms apart unless the clock jumped";
    // The end tick is summed in uint32_t, so it wraps like the real clock: starting at 0xFFFFFFFF
    // - 1300, a game over 1.3 s ends below u.alku, while the start at 1000 never wraps in a game
    // this short.
    uint32_t loppuhetki = u.alku + u.loppu;
    for (const Kierrosjakso& j : u.jaksot) {
        loppuhetki += j.vali * j.kerrat;
    }
    // Written as two comparisons: the end falls below the start exactly when the run began above
    // tick 1000, which only the near-wrap case does.
    EXPECT_EQ(loppuhetki<u.alku, p.kello> 1000) << "the tick count wraps during the game only when it starts near";

    // The check plays the game again to the same time, and leaves the game's maze and generator as they were.
    const Ruudukko ennen = taulukko;
    // The generator's state is saved before the check so the test can show that replaying a game
    // reseeds and rebuilds only on saved state, not the live one.
    const uint32_t siemen = satunnainen_tila();
    const Tarkastus t = uusinta_tarkasta(tavut);
    EXPECT_TRUE(t.kelpaa) << t.syy;
    EXPECT_EQ(t.aika, tulokset[0].aika);
    EXPECT_EQ(t.muoto, p.valinta);
    EXPECT_EQ(t.nimi, "Voittaja");
    EXPECT_EQ(taulukko, ennen);
    EXPECT_EQ(satunnainen_tila(), siemen);
}

INSTANTIATE_TEST_SUITE_P(Muodot, UusintaPeleista,
                         ::testing::Values(Pelattava{1, false, 1000}, Pelattava{4, false, 0xFFFFFFFFu - 1300},
                                           Pelattava{2, true, 1000}, Pelattava{5, true, 1000}),
                         [](const ::testing::TestParamInfo<Pelattava>& i) {
                             // Names such as Mode1, Mode4AcrossTheWrap, Mode2ClockJumps and
                             // Mode5ClockJumps; each must be unique and made of letters and digits
                             // only.
                             return "Mode" + std::to_string(i.param.valinta) + (i.param.hypyt ? "ClockJumps" : "") +
                                    (i.param.kello > 1000 ? "AcrossTheWrap" : "");
                         });

// A game left with Escape leaves no replay.
TEST_F(Uusinnat, AGameLeftWithEscapeLeavesNoReplay) {
    pelaa(1, false);
    bool pelissa = false;
    // The player steers from the menu on, so a late press finds the game screen up; pelissa
    // records that the Escape really left a game and not the menu.
    kohdassa(600, [&] {
        pelissa = pelitilanne == kPelitila;
        headless_paina("Escape");
    });
    EXPECT_EQ(aja(), 0);
    EXPECT_TRUE(pelissa);
    EXPECT_TRUE(uusinta_viimeisin().empty());
}

// The passes one by one, (gap, arrows), and back into runs.
std::vector<std::pair<uint32_t, uint8_t>> kierrokset(const Uusinta& u) {
    // A run of kerrat equal passes becomes kerrat separate entries, so a change can touch one pass
    // without splitting runs by hand.
    std::vector<std::pair<uint32_t, uint8_t>> k;
    for (const Kierrosjakso& j : u.jaksot) {
        k.insert(k.end(), j.kerrat, {j.vali, j.nuolet});
    }
    return k;
}

void jaksoiksi(Uusinta& u, const std::vector<std::pair<uint32_t, uint8_t>>& k) {
    u.jaksot.clear();
    for (const auto& [vali, nuolet] : k) {
        // Only neighbours with both the same gap and the same arrows merge, giving the fewest
        // runs; a changed pass splits its run into up to three.
        if (!u.jaksot.empty() && u.jaksot.back().vali == vali && u.jaksot.back().nuolet == nuolet) {
            ++u.jaksot.back().kerrat;
        } else {
            u.jaksot.push_back({vali, nuolet, 1});
        }
    }
}

// A change to a replay's passes, one by one.
template <typename Muutos>
std::string muutettu(const Uusinta& alkuperainen, Muutos muutos) {
    // A copy, so every case starts from the untouched replay and its header, seed and record.
    Uusinta u = alkuperainen;
    auto k = kierrokset(u);
    muutos(u, k);
    jaksoiksi(u, k);
    return uusinta_kirjoita(u);
}

TEST_F(Uusinnat, AChangedReplayIsRefusedWithItsReason) {
    const std::string tavut = pelattu_uusinta();
    Uusinta u;
    std::string syy;
    ASSERT_TRUE(uusinta_lue(tavut, u, syy)) << syy;
    ASSERT_TRUE(uusinta_tarkasta(tavut).kelpaa);
    ASSERT_EQ(uusinta_kirjoita(u), tavut) << "what reads writes back to the same bytes";
    const std::vector<Tulos> tulokset = pelaa_apu::lue("Sokkelo1.top", 1);
    ASSERT_EQ(tulokset.size(), 1u);
    const uint32_t aika = tulokset[0].aika;
    using Kierrokset = std::vector<std::pair<uint32_t, uint8_t>>;
    // Over ten passes on each side, so the middle pass is neither the first nor the last and a
    // change there leaves the game's end in place.
    const size_t keski = kierrokset(u).size() / 2;
    ASSERT_GT(keski, 10u);

    std::string ylisuuri = tavut;
    // Padded with zero bytes to one past the limit, so only the size can cause the refusal.
    ylisuuri.resize(kUusinnanKokoEnintaan + 1, '\0');
    std::string ei_lyhin = tavut;  // the end's delay, a one-byte number, in two bytes
    // The record ends the file; the end marker stands three bytes before it, followed by the end's
    // delay and one more byte.
    const size_t loppumerkki = tavut.size() - 1 - u.tietue.size() - 2;
    ASSERT_EQ(static_cast<uint8_t>(tavut[loppumerkki]), 0xD0);
    // The delay's byte gets its high bit set and a zero byte after it, the same value written in
    // two bytes instead of one.
    ei_lyhin.replace(loppumerkki + 1, 1, std::string{static_cast<char>(tavut[loppumerkki + 1] | 0x80), '\0'});
    Uusinta pitka_nimi = u;
    pitka_nimi.nimi = std::string(17, 'a');
    Uusinta toinen_muoto = u;
    toinen_muoto.muoto = 2;
    Uusinta ei_muotoa = u;
    ei_muotoa.muoto = 9;
    Uusinta myohainen_loppu = u;
    myohainen_loppu.loppu = kLopunViiveEnintaan + 1;
    Uusinta liikaa = u;
    // One run's count raised to the limit on its own, so the passes in all runs together go over
    // kKierroksiaEnintaan.
    liikaa.jaksot.back().kerrat = kKierroksiaEnintaan;

    // Each case changes one thing and names the words its reason must contain; a gap of 0u - 5u
    // wraps to a clock going back five ticks, and 34 ms is just under the 36 ms the loop keeps.
    const struct {
        const char* mika;
        std::string tavut;
        const char* syy;
    } tapaukset[] = {
        {"time changed",
         [&] {
             Uusinta v = u;
             // The record is rewritten with its checksum, one millisecond faster, so it is well
             // formed but is not the time the game gives.
             v.tietue = muotoile_tietueet("Sokkelo1.top", 1, {Tulos{"Voittaja", aika - 1}});
             return uusinta_kirjoita(v);
         }(),
         "the claimed record is not the one the game gives"},
        {"name changed",
         [&] {
             Uusinta v = u;
             // One letter shorter, so only the record's name no longer matches.
             v.nimi = "Voittaj";
             return uusinta_kirjoita(v);
         }(),
         "the claimed record is not the one the game gives"},
        {"the last key read changed", muutettu(u, [](Uusinta&, Kierrokset& k) { k.back().second = 0; }),
         "the game never ends"},
        {"a key read added after the end",
         muutettu(u,
                  [](Uusinta&, Kierrokset& k) {
                      // A pass with no arrows after the game's final pass; the check must see that
                      // the game had ended already.
                      k.push_back({36, 0});
                  }),
         "a pass after the end of the game"},
        {"a key read in the middle changed", muutettu(u, [&](Uusinta&, Kierrokset& k) { k[keski].second ^= 0x0F; }),
         "the game never ends"},
        {"the clock moved back", muutettu(u, [&](Uusinta&, Kierrokset& k) { k[keski].first = 0u - 5u; }),
         "the clock runs backwards"},
        {"passes 1 ms apart", muutettu(u, [&](Uusinta&, Kierrokset& k) { k[keski].first = 1; }),
         "closer than the game's loop runs them"},
        {"passes 34 ms apart", muutettu(u, [&](Uusinta&, Kierrokset& k) { k[keski].first = 34; }),
         "closer than the game's loop runs them"},
        {"a gap over a minute", muutettu(u, [&](Uusinta&, Kierrokset& k) { k[keski].first = 60001; }),
         "longer than the game allows"},
        {"the end long after the last pass", uusinta_kirjoita(myohainen_loppu), "after its last pass"},
        {"the seed changed",
         [&] {
             Uusinta v = u;
             // One bit of the seed flipped builds another maze, on which the recorded arrows no
             // longer reach the end.
             v.siemen ^= 1;
             return uusinta_kirjoita(v);
         }(),
         "the game never ends"},
        {"another mode", uusinta_kirjoita(toinen_muoto), "not the one this build plays"},
        {"no such mode", uusinta_kirjoita(ei_muotoa), "no game mode numbered 9"},
        {"cut in the header", tavut.substr(0, 12), "cut short"},
        {"cut in the passes", tavut.substr(0, tavut.size() / 2), "cut short"},
        {"cut in the record", tavut.substr(0, tavut.size() - 1), "cut short"},
        {"no end", tavut.substr(0, loppumerkki), "cut short"},
        {"trailing bytes", tavut + "x", "bytes after the end of the replay"},
        {"unknown version", tavut.substr(0, 4) + '\x02' + tavut.substr(5), "unknown replay format version 2"},
        {"not a replay", "RIMX" + tavut.substr(4), "not a replay"},
        {"a huge repeat count", uusinta_kirjoita(liikaa), "too many passes"},
        {"a huge name", uusinta_kirjoita(pitka_nimi), "the name is too long"},
        {"a number not in its shortest form", ei_lyhin, "not in its shortest form"},
        {"too large a file", ylisuuri, "larger than"},
    };
    // Each case is a separate check of the bytes on their own; the reason is matched as a
    // substring, so its wording may grow around the key words.
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.mika);
        const Tarkastus tulos = uusinta_tarkasta(t.tavut);
        EXPECT_FALSE(tulos.kelpaa);
        EXPECT_NE(tulos.syy.find(t.syy), std::string::npos) << tulos.syy;
    }
}

}  // namespace
