// The language: its pick from the locale variables, setting it by code, and the lookup of shown texts.
#include "util/kieli.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "util/konsoli.h"

namespace {

struct Ymparisto {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    const char* kieli;
};

TEST(KieliYmparistosta, TheFirstSetVariablePicksFinnishOrEnglish) {
    const Ymparisto tapaukset[] = {
        {nullptr, nullptr, nullptr, "fi"},        // none set
        {"", "", "", "fi"},                       // set but empty
        {nullptr, nullptr, "C", "fi"},            // the C locale
        {nullptr, nullptr, "POSIX", "fi"},        //
        {nullptr, nullptr, "C.UTF-8", "fi"},      //
        {nullptr, nullptr, "fi_FI.UTF-8", "fi"},  //
        {nullptr, nullptr, "fi", "fi"},           //
        {nullptr, nullptr, "en_US.UTF-8", "en"},  //
        {nullptr, nullptr, "en_GB", "en"},        //
        {nullptr, nullptr, "de_DE", "en"},        // a language without a translation: English
        {nullptr, nullptr, "sv_FI.UTF-8@euro", "en"},
        {nullptr, nullptr, "fi-FI", "fi"},              // a browser's language tag
        {nullptr, nullptr, "de-DE", "en"},              // the territory is no language
        {"fi_FI.UTF-8", nullptr, "en_US.UTF-8", "fi"},  // LC_ALL over LANG
        {"en_US.UTF-8", nullptr, "fi_FI.UTF-8", "en"},  //
        {nullptr, "en_US.UTF-8", "fi_FI.UTF-8", "en"},  // LC_MESSAGES over LANG
        {"fi_FI", "en_US", "en_US", "fi"},              // LC_ALL over LC_MESSAGES
        {"", "de_DE", "fi_FI", "en"},                   // an empty one counts as unset
        {nullptr, "C", "en_US.UTF-8", "fi"},            // the first set one decides, even when it is C
    };
    for (const Ymparisto& t : tapaukset) {
        const auto nimi = [](const char* arvo) {
            return arvo == nullptr ? std::string("(unset)") : "'" + std::string(arvo) + "'";
        };
        EXPECT_EQ(kieli_ympariston(t.lc_all, t.lc_messages, t.lang), t.kieli)
            << "LC_ALL " << nimi(t.lc_all) << ", LC_MESSAGES " << nimi(t.lc_messages) << ", LANG " << nimi(t.lang);
    }
}

// The Windows program's own command line, as WinMain gets it: "--kieli" and the language, among other words.
TEST(KieliKomentorivilta, TheLastKieliOptionNamingALanguageOfTheGamePicks) {
    const struct {
        const char* komentorivi;
        const char* kieli;
    } tapaukset[] = {
        {"", ""},
        {"--kieli en", "en"},
        {"  --kieli\t fi  ", "fi"},
        {"--kieli \"en\"", "en"},
        {"\"--kieli\" en", "en"},
        {"muu --kieli en", "en"},
        {"--kieli en --kieli fi", "fi"},
        {"--kieli de", ""},       // a language the game does not speak: the system's stays
        {"--kieli", ""},          // no language after it
        {"--kielien", ""},        // not the option
        {"--kieli \"e n\"", ""},  // a quoted word keeps its blank
    };
    for (const auto& t : tapaukset) {
        EXPECT_EQ(kieli_komentorivin(t.komentorivi), t.kieli) << "'" << t.komentorivi << "'";
    }
    EXPECT_EQ(kieli_komentorivin(nullptr), "");
}

TEST(KieliTeksti, FinnishIsTheTextItselfAndEnglishItsTranslation) {
    const char* valitse = "Valitse:";
    EXPECT_STREQ(kieli_nykyinen(), "fi");
    EXPECT_EQ(kieli_teksti(valitse), valitse) << "Finnish hands back the very same bytes";

    ASSERT_TRUE(kieli_aseta("en"));
    EXPECT_STREQ(kieli_nykyinen(), "en");
    EXPECT_STREQ(kieli_teksti(valitse), "Choose:");
    EXPECT_STREQ(kieli_teksti("Sokkelo, \xE4lyt\xF6n"), "Maze, insane")
        << "the PO's UTF-8 reaches the game as Windows-1252";
    EXPECT_STREQ(kieli_teksti("ei k\xE4\xE4nnetty"), "ei k\xE4\xE4nnetty")
        << "a text without a translation stays Finnish";
    EXPECT_EQ(kieli_teksti("Aiemmin s\xE4il\xF6\xF6n j\xE4\xE4neet %s tulosta on nyt tallennettu listoihinsa.", "12"),
              "12 results kept earlier are now saved in their lists.");

    std::istringstream sisaan("9\n2\n");
    std::ostringstream ulos;
    EXPECT_EQ(kysyluku(sisaan, ulos, "", 1, 3, false), 2u);
    EXPECT_NE(ulos.str().find("ERROR: Enter a number from 1 - 3."), std::string::npos) << ulos.str();

    EXPECT_FALSE(kieli_aseta("de")) << "a language the game does not speak";
    EXPECT_FALSE(kieli_aseta(""));
    EXPECT_STREQ(kieli_nykyinen(), "en") << "a refused code keeps the language";

    ASSERT_TRUE(kieli_aseta("fi"));
    EXPECT_EQ(kieli_teksti(valitse), valitse);
    EXPECT_EQ(kieli_teksti("Aiemmin s\xE4il\xF6\xF6n j\xE4\xE4neet %s tulosta on nyt tallennettu listoihinsa.", "2"),
              "Aiemmin s\xE4il\xF6\xF6n j\xE4\xE4neet 2 tulosta on nyt tallennettu listoihinsa.");
}

}  // namespace
