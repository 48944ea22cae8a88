// The exchange sort's order found in O(n log n), against the plain exchange sort on lists full of equal times.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "results/jarjestys.h"

namespace {

// The sort as the menu has always done it, quadratic.
void vaihtolajittelu(std::vector<Tulos>& lista) {
    for (size_t i = 0; i < lista.size(); ++i) {
        for (size_t j = i + 1; j < lista.size(); ++j) {
            if (lista[j].aika < lista[i].aika) {
                std::swap(lista[i], lista[j]);
            }
        }
    }
}

// The names say each record's place before the sort.
std::vector<Tulos> numeroitu(const std::vector<uint32_t>& ajat) {
    std::vector<Tulos> lista;
    for (size_t i = 0; i < ajat.size(); ++i) {
        lista.push_back({std::to_string(i), ajat[i]});
    }
    return lista;
}

std::vector<std::string> nimet(const std::vector<Tulos>& lista) {
    std::vector<std::string> tulos;
    for (const Tulos& t : lista) {
        tulos.push_back(t.nimi);
    }
    return tulos;
}

TEST(Vaihtojarjestys, SmallCasesComeOutAsTheExchangeSortLeavesThem) {
    const std::pair<std::vector<uint32_t>, std::vector<std::string>> tapaukset[] = {
        {{}, {}},
        {{5, 5, 3}, {"2", "1", "0"}},  // P 5, Q 5, R 3 gives R, Q, P
        {{9, 1, 9, 1}, {"1", "3", "2", "0"}},
        {{1, 2, 2, 3}, {"0", "1", "2", "3"}},  // an ascending list stays as it is
        {{4294967295u, 0, 4294967295u}, {"1", "0", "2"}},
    };
    for (const auto& [ajat, odotettu] : tapaukset) {
        std::vector<Tulos> lista = numeroitu(ajat);
        vaihtojarjestys(lista);
        EXPECT_EQ(nimet(lista), odotettu);
    }
}

// Random lists of every length up to 300, with from one to a few dozen distinct times, so nearly every record has
// equals: the order must be the exchange sort's exactly, which a stable sort's is not.
TEST(Vaihtojarjestys, RandomListsWithManyEqualTimesComeOutAsTheExchangeSortLeavesThem) {
    std::mt19937 satunnainen(20241212);
    size_t eri_kuin_vakaa = 0;
    for (int kierros = 0; kierros < 3000; ++kierros) {
        const size_t pituus = satunnainen() % (kierros % 10 == 0 ? 300 : 40);
        const uint32_t aikoja = 1 + satunnainen() % (kierros % 3 == 0 ? 30 : 6);
        std::vector<uint32_t> ajat(pituus);
        for (uint32_t& aika : ajat) {
            aika = 1000 * (satunnainen() % aikoja);
        }
        std::vector<Tulos> odotettu = numeroitu(ajat);
        vaihtolajittelu(odotettu);
        std::vector<Tulos> lista = numeroitu(ajat);
        vaihtojarjestys(lista);
        ASSERT_EQ(nimet(lista), nimet(odotettu)) << "round " << kierros;
        std::vector<Tulos> vakaa = numeroitu(ajat);
        std::stable_sort(vakaa.begin(), vakaa.end(), [](const Tulos& a, const Tulos& b) { return a.aika < b.aika; });
        eri_kuin_vakaa += nimet(vakaa) != nimet(odotettu) ? 1 : 0;
    }
    EXPECT_GT(eri_kuin_vakaa, 1000u) << "the lists should tell the exchange sort from a stable one";
}

}  // namespace
