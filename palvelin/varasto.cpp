// Runs sent at the same time committed together, whichever database keeps them.
#include "palvelin/varasto.h"

bool KokoavaVarasto::kirjaa(Juoksu& juoksu, const std::function<std::string(std::optional<uint32_t>)>& vastaus) {
    // Kirjaus lives on this caller's stack, and a pointer to it sits in the queue; it stays valid
    // because the caller cannot return before valmis is set by whichever thread writes its batch.
    Kirjaus oma;
    oma.juoksu = &juoksu;
    oma.vastaus = &vastaus;
    std::unique_lock<std::mutex> jono(jonon_lukko_);
    jono_.push_back(&oma);
    while (!oma.valmis) {
        if (kirjoittamassa_) {
            // After waking, valmis is checked again: the batch just written may have held this
            // run.
            kirjoitettu_.wait(jono);
            continue;
        }
        kirjoittamassa_ = true;
        std::vector<Kirjaus*> era;
        // The swap takes every waiting run, this one included, and leaves an empty queue for the
        // runs arriving during the write.
        era.swap(jono_);
        jono.unlock();
        try {
            kirjoita_era(era);
        } catch (...) {
            for (Kirjaus* k : era) {
                k->virhe = std::current_exception();
            }
        }
        jono.lock();
        kirjoittamassa_ = false;
        for (Kirjaus* k : era) {
            k->valmis = true;
        }
        kirjoitettu_.notify_all();
    }
    if (oma.virhe) {
        std::rethrow_exception(oma.virhe);
    }
    return oma.uusi;
}
