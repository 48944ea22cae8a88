// The server's answers as the game reads them: fields found in the JSON itself, whatever a player's name holds.
#include "shell/palvelu_vastaus.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace {

using Json = nlohmann::json;

// A run's answer as the server writes it (its keys in the server's order, the name before rank and status).
std::string vastaus(const std::string& nimi_utf8, const Json& sija, const std::string& tila) {
    // dump() escapes the quotes, backslashes and control bytes in a name, so each answer built
    // here is well-formed JSON. The rank is passed as JSON, so a test can give either a number or
    // null.
    return Json{{"id", "0123456789abcdef"}, {"name", nimi_utf8}, {"mode", 1},     {"date", "2026-12-14"},
                {"time_ms", 9000},          {"rank", sija},      {"status", tila}}
        .dump();
}

TEST(PalveluJuoksuvastaus, NamesNeverStandForTheAnswersFields) {
    // These names hold the answer's own key names, stray quotes, backslashes, escaped text that
    // looks like a rank, control bytes and multi-byte UTF-8, so only parsing the JSON finds the
    // right fields.
    const char* kNimet[] = {
        "\"rank",
        "x\"status",
        "\\",
        "\\\"rank\": 7, \"",
        "rank",
        "status\":\"flagged",
        "\"error",
        "\x01\x1F tab\there",
        "\xC3\x84ij\xC3\xA4",
        "\xE2\x82\xAC uro",
        "\xE4\xB8\xAD\xE6\x96\x87",
    };
    for (const char* nimi : kNimet) {
        SCOPED_TRACE(nimi);
        // Each name is read twice: first ranked with rank 3, then flagged with a null rank, which
        // must come out as no rank at all rather than 0.
        const Juoksuvastaus sijoitettu = palvelu_juoksuvastaus(vastaus(nimi, 3, "ranked"));
        EXPECT_EQ(sijoitettu.sija, 3u);
        EXPECT_FALSE(sijoitettu.liputettu);
        EXPECT_EQ(sijoitettu.virhe, "");
        const Juoksuvastaus liputettu = palvelu_juoksuvastaus(vastaus(nimi, nullptr, "flagged"));
        EXPECT_EQ(liputettu.sija, std::nullopt);
        EXPECT_TRUE(liputettu.liputettu);
    }
}

TEST(PalveluJuoksuvastaus, ARefusalsReasonInTheGamesCharacters) {
    EXPECT_EQ(palvelu_juoksuvastaus(R"({"error": "the name \u00c4ij\u00e4 costs 5 \u20ac"})").virhe,
              "the name \xC4ij\xE4 costs 5 \x80");
    EXPECT_EQ(palvelu_juoksuvastaus(R"({"error": "no \u4e2d"})").virhe, "no ") << "a character it lacks is dropped";
    // None of these gives a rank, a flag or a reason: empty or non-JSON text, a non-object, a rank
    // that is a string, negative, 2^32 or fractional, and an error that is not a string.
    for (const char* ei : {"", "not json", "[1, 2]", R"({"rank": "3"})", R"({"rank": -1})", R"({"rank": 4294967296})",
                           R"({"rank": 1.5})", R"({"error": 7})"}) {
        SCOPED_TRACE(ei);
        const Juoksuvastaus v = palvelu_juoksuvastaus(ei);
        EXPECT_EQ(v.sija, std::nullopt);
        EXPECT_FALSE(v.liputettu);
        EXPECT_EQ(v.virhe, "");
    }
}

// Seeds come back ordered by mode number, mode 1 first, whatever order the list has; 4294967295
// shows the full uint32 range is kept.
TEST(PalveluSiemenet, EveryModesSeedOrNone) {
    const std::string paiva =
        R"({"date": "2026-12-14", "seconds_left": 5, "modes": [{"mode": 2, "seed": 22}, {"mode": 1, "seed": 11},
            {"mode": 3, "seed": 33}, {"mode": 4, "seed": 44}, {"mode": 5, "seed": 4294967295}]})";
    const auto siemenet = palvelu_siemenet(paiva);
    ASSERT_TRUE(siemenet);
    EXPECT_EQ(*siemenet, (std::array<uint32_t, kPelimuotoja>{11, 22, 33, 44, 4294967295u}));
    // Any gap gives none: too few modes, modes as an object, no modes key, a non-object, non-JSON,
    // or one negative seed among good ones.
    for (const char* ei : {R"({"modes": [{"mode": 1, "seed": 11}]})", R"({"modes": {"mode": 1}})", "{}", "[]", "x",
                           R"({"modes": [{"mode": 1, "seed": -1}, {"mode": 2, "seed": 2}, {"mode": 3, "seed": 3},
                              {"mode": 4, "seed": 4}, {"mode": 5, "seed": 5}]})"}) {
        SCOPED_TRACE(ei);
        EXPECT_EQ(palvelu_siemenet(ei), std::nullopt);
    }
}

// Only a whole number of seconds is read, with spaces around it allowed.
TEST(PalveluOdotus, WholeSecondsOnly) {
    EXPECT_EQ(palvelu_odotus("120"), 120u);
    EXPECT_EQ(palvelu_odotus(" 7 "), 7u);
    EXPECT_EQ(palvelu_odotus("Fri, 31 Dec 2026 23:59:59 GMT"), std::nullopt);
    EXPECT_EQ(palvelu_odotus("-1"), std::nullopt);
    EXPECT_EQ(palvelu_odotus(""), std::nullopt);
}

}  // namespace
