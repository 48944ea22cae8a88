// Reading the server's JSON answers with nlohmann-json (no exceptions: an answer that is no JSON is an empty one).
#include "shell/palvelu_vastaus.h"

#include <nlohmann/json.hpp>

#include "util/merkisto.h"
#include "util/teksti.h"

namespace {

using Json = nlohmann::json;

// Parses without exceptions: text that is no JSON, or JSON whose top is not an object (an array, a
// number), becomes an empty object, so every later lookup simply finds nothing.
Json jasenna(std::string_view json) {
    Json j = Json::parse(json, nullptr, false);
    return j.is_object() ? j : Json::object();
}

std::optional<uint32_t> luku(const Json& j, const char* avain) {
    const auto kohta = j.find(avain);
    // A negative, fractional or string value, or one past 32 bits such as 4294967296, gives none
    // rather than a wrapped number.
    if (kohta == j.end() || !kohta->is_number_unsigned() || kohta->get<uint64_t>() > UINT32_MAX) {
        return std::nullopt;
    }
    return kohta->get<uint32_t>();
}

std::string teksti(const Json& j, const char* avain) {
    const auto kohta = j.find(avain);
    return kohta != j.end() && kohta->is_string() ? kohta->get<std::string>() : std::string();
}

}  // namespace

std::optional<std::array<uint32_t, kPelimuotoja>> palvelu_siemenet(std::string_view json) {
    const Json paiva = jasenna(json);
    const auto muodot = paiva.find("modes");
    if (muodot == paiva.end() || !muodot->is_array()) {
        return std::nullopt;
    }
    // Indexed by mode - 1; a later entry of the same mode overwrites an earlier one.
    std::array<std::optional<uint32_t>, kPelimuotoja> loydetyt;
    for (const Json& m : *muodot) {
        const std::optional<uint32_t> muoto = m.is_object() ? luku(m, "mode") : std::nullopt;
        const std::optional<uint32_t> siemen = m.is_object() ? luku(m, "seed") : std::nullopt;
        // Entries whose mode is 0 or above kPelimuotoja, or that lack either number, are skipped.
        if (muoto && siemen && *muoto >= 1 && *muoto <= kPelimuotoja) {
            loydetyt[*muoto - 1] = siemen;
        }
    }
    std::array<uint32_t, kPelimuotoja> siemenet{};
    for (size_t i = 0; i < siemenet.size(); ++i) {
        // A single mode without a seed discards the whole answer.
        if (!loydetyt[i]) {
            return std::nullopt;
        }
        siemenet[i] = *loydetyt[i];
    }
    return siemenet;
}

Juoksuvastaus palvelu_juoksuvastaus(std::string_view json) {
    const Json j = jasenna(json);
    // Missing fields give not flagged, no rank and an empty error.
    return {teksti(j, "status") == "flagged", luku(j, "rank"), merkisto_1252(teksti(j, "error"))};
}

std::optional<uint32_t> palvelu_odotus(std::string_view otsake) {
    // Only spaces and tabs around the value are trimmed before the number is read.
    while (!otsake.empty() && (otsake.front() == ' ' || otsake.front() == '\t')) {
        otsake.remove_prefix(1);
    }
    while (!otsake.empty() && (otsake.back() == ' ' || otsake.back() == '\t')) {
        otsake.remove_suffix(1);
    }
    return teksti_luku(otsake);
}
