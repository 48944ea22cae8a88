// The exchange sort's order in O(n log n). What the sort does, pass by pass:
//
// Pass i carries the smallest record seen so far along positions i, i+1, ...; each strictly smaller record it meets
// is taken up and the carried one is left in its place. So a pass moves only its chain of new minima: each record
// on the chain moves to the next chain position and the last one, the leftmost of the smallest time, goes to i.
//
// Take the records of one time v, "equal", and those with smaller times, "smaller". The smaller ones are all placed
// before any equal one is, one per pass, and every pass takes away the first position still holding a smaller
// record (wherever that record goes, a record of the chain comes into that position). An equal record is on a
// pass's chain only when it is the leftmost equal one and no smaller record stands before it; it then moves to that
// first smaller position. Once the equal records' passes begin, each takes the leftmost equal record and moves no
// other. So the order of the equal records is their order of positions after this: with s_0 < s_1 < ... the
// positions of the smaller records,
//
//     for t = 0, 1, ...: if the leftmost equal position is below s_t, move that record to s_t.
//
// Larger times do not matter. Once a move happens, every later step moves too (the moved record stands below the
// next s_t), and the moved records then circulate: a first-in first-out queue whose front leaves for each next s_t,
// joined by the records not yet moved when their position is below the queue's front. Each joining starts a phase
// in which the queue turns around; only the phase lengths are needed, and a Fenwick tree over the positions of the
// smaller records gives them. The queue's final order comes from where each joining record was inserted.
#include "results/jarjestys.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>

namespace {

// Counts over positions 0 ... n - 1, each present or not.
class Fenwick {
  public:
    explicit Fenwick(size_t n) : puu_(n + 1, 0) {}

    void muuta(size_t kohta, int32_t maara) {
        for (++kohta; kohta < puu_.size(); kohta += kohta & (~kohta + 1)) {
            puu_[kohta] += maara;
        }
    }
    // Present positions below kohta.
    size_t ennen(size_t kohta) const {
        int64_t summa = 0;
        for (; kohta > 0; kohta -= kohta & (~kohta + 1)) {
            summa += puu_[kohta];
        }
        return static_cast<size_t>(summa);
    }
    // The k-th present position, from 0.
    size_t valitse(size_t k) const {
        size_t kohta = 0;
        size_t askel = 1;
        while (askel * 2 < puu_.size()) {
            askel *= 2;
        }
        for (; askel > 0; askel /= 2) {
            if (kohta + askel < puu_.size() && static_cast<size_t>(puu_[kohta + askel]) <= k) {
                kohta += askel;
                k -= static_cast<size_t>(puu_[kohta]);
            }
        }
        return kohta;
    }

  private:
    std::vector<int32_t> puu_;
};

// The final order of one time's records, given at their first positions v[0] < v[1] < ..., among c smaller records
// whose positions the tree holds.
std::vector<size_t> tasatulosten_jarjestys(const std::vector<size_t>& v, const Fenwick& pienemmat, size_t c) {
    // The step at which each record first moves, as long as that is within the c steps; one phase each.
    std::vector<size_t> alku;
    for (size_t p = 0; p < v.size(); ++p) {
        const size_t t = std::max(alku.empty() ? 0 : alku.back() + 1, p + pienemmat.ennen(v[p]));
        if (t >= c) {
            break;
        }
        alku.push_back(t);
    }
    const size_t liikkuneet = alku.size();
    if (liikkuneet == 0) {
        return v;
    }
    // Phase p puts record p at the back of the queue (before its front, as the queue turns) and turns it as many
    // times as the phase lasts. Kept as the index of the front in an order that grows by insertions.
    std::vector<size_t> lisayskohta(liikkuneet);
    size_t etu = 0;
    for (size_t p = 0; p < liikkuneet; ++p) {
        lisayskohta[p] = etu;
        const size_t kesto = (p + 1 < liikkuneet ? alku[p + 1] : c) - alku[p] - 1;
        etu = (etu + 1 + kesto) % (p + 1);
    }
    // The insertions resolved backwards: each takes the free place of its index among those left.
    std::vector<size_t> jono(liikkuneet);
    Fenwick vapaat(liikkuneet);
    for (size_t i = 0; i < liikkuneet; ++i) {
        vapaat.muuta(i, 1);
    }
    for (size_t p = liikkuneet; p-- > 0;) {
        const size_t paikka = vapaat.valitse(lisayskohta[p]);
        jono[paikka] = p;
        vapaat.muuta(paikka, -1);
    }
    // The queue, from its front, stands at the last smaller positions; the records never moved stay where they were.
    std::vector<std::pair<size_t, size_t>> lopussa;  // (position, first position)
    for (size_t i = 0; i < liikkuneet; ++i) {
        lopussa.emplace_back(pienemmat.valitse(c - liikkuneet + i), v[jono[(etu + i) % liikkuneet]]);
    }
    for (size_t p = liikkuneet; p < v.size(); ++p) {
        lopussa.emplace_back(v[p], v[p]);
    }
    std::sort(lopussa.begin(), lopussa.end());
    std::vector<size_t> jarjestys;
    for (const auto& kohta : lopussa) {
        jarjestys.push_back(kohta.second);
    }
    return jarjestys;
}

}  // namespace

void vaihtojarjestys(std::vector<Tulos>& lista) {
    const size_t n = lista.size();
    std::vector<size_t> paikat(n);
    std::iota(paikat.begin(), paikat.end(), size_t{0});
    std::stable_sort(paikat.begin(), paikat.end(),
                     [&lista](size_t a, size_t b) { return lista[a].aika < lista[b].aika; });
    Fenwick pienemmat(n);
    std::vector<Tulos> jarjestetty;
    jarjestetty.reserve(n);
    for (size_t alku = 0; alku < n;) {
        size_t loppu = alku;
        std::vector<size_t> tasat;
        while (loppu < n && lista[paikat[loppu]].aika == lista[paikat[alku]].aika) {
            tasat.push_back(paikat[loppu++]);
        }
        for (size_t paikka : tasat.size() == 1 ? tasat : tasatulosten_jarjestys(tasat, pienemmat, alku)) {
            jarjestetty.push_back(std::move(lista[paikka]));
        }
        for (size_t paikka : tasat) {
            pienemmat.muuta(paikka, 1);
        }
        alku = loppu;
    }
    lista = std::move(jarjestetty);
}
