// The server's data at rest: its folder made the owner's only, and a folder, secret or database that another user
// owns or could have written refused with the path named, leaving everything as it was; a PostgreSQL URL holding a
// password refused. Run as root too: a file made not ours is given to another user, and modes are read as bits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "palvelin/palvelin.h"
#include "tests/tuki/tyokansio.h"

namespace {

constexpr uid_t kVieras = 65534;  // nobody: a user that is not the test's, whoever runs it

// Each entry of the folder (and the folder itself, as "."): its mode, owner and size.
std::map<std::string, std::tuple<unsigned, uid_t, off_t>> kuva(const std::filesystem::path& kansio) {
    std::map<std::string, std::tuple<unsigned, uid_t, off_t>> tiedot;
    struct stat t;
    if (lstat(kansio.c_str(), &t) == 0) {
        tiedot["."] = {t.st_mode & 07777u, t.st_uid, 0};
    }
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(kansio, ec)) {
        if (lstat(e.path().c_str(), &t) == 0) {
            tiedot[e.path().filename().string()] = {t.st_mode & 07777u, t.st_uid, t.st_size};
        }
    }
    return tiedot;
}

unsigned tila(const std::filesystem::path& polku) {
    struct stat t;
    return stat(polku.c_str(), &t) == 0 ? t.st_mode & 07777u : 0u;
}

std::unique_ptr<Varasto> avaa(const std::filesystem::path& kansio, std::string& virhe) {
    Asetukset a;
    a.kansio = kansio;
    std::string salaisuus;
    return palvelin_avaa_varasto(a, salaisuus, virhe);
}

TEST(Kansio, ANewFolderIsTheOwnersOnlyAndAnOlderServersFolderStillOpens) {
    const Tyokansio juuri("kansio", false);
    const std::filesystem::path kansio = juuri.polku() / "ala" / "data";
    std::string virhe;
    ASSERT_TRUE(avaa(kansio / "", virhe)) << virhe;
    EXPECT_EQ(tila(kansio), 0700u);
    EXPECT_EQ(tila(kansio / "salaisuus"), 0600u);
    EXPECT_EQ(tila(kansio / "rimputin.sqlite"), 0600u);

    // As an older server left it: the folder 0755 and the database and its log readable by all (SQLite's own
    // default). It is still the server's and no one else could write it: it opens, and the database is no longer
    // readable by others (the log is gone once the store closes).
    ASSERT_EQ(chmod(kansio.c_str(), 0755), 0);
    for (const char* nimi : {"rimputin.sqlite", "rimputin.sqlite-wal"}) {
        std::ofstream(kansio / nimi, std::ios::app).flush();
        ASSERT_EQ(chmod((kansio / nimi).c_str(), 0644), 0);
    }
    ASSERT_TRUE(avaa(kansio, virhe)) << virhe;
    EXPECT_EQ(tila(kansio), 0755u);
    EXPECT_EQ(tila(kansio / "rimputin.sqlite"), 0600u);
}

TEST(Kansio, WhatAnotherUserOwnsOrCouldHaveWrittenIsRefusedAndLeftAsItWas) {
    const auto omistaja = [](const char* nimi) {
        return [nimi](const std::filesystem::path& k) { return lchown((k / nimi).c_str(), kVieras, -1) == 0; };
    };
    const auto oikeudet = [](const char* nimi, unsigned t) {
        return [nimi, t](const std::filesystem::path& k) { return chmod((k / nimi).c_str(), t) == 0; };
    };
    const struct {
        const char* mika;
        std::function<bool(const std::filesystem::path&)> tee;
        const char* syy;
    } tapaukset[] = {
        {"the secret another user's", omistaja("salaisuus"), "salaisuus belongs to the user 65534"},
        {"the secret readable by the group", oikeudet("salaisuus", 0640), "has permissions for others"},
        {"the secret readable by all", oikeudet("salaisuus", 0644), "mode 0644"},
        {"the secret writable by all", oikeudet("salaisuus", 0602), "salaisuus may be written by others"},
        {"the database another user's", omistaja("rimputin.sqlite"), "rimputin.sqlite belongs to the user 65534"},
        {"the database writable by the group", oikeudet("rimputin.sqlite", 0660), "may be written by others"},
        {"the write-ahead log another user's",
         [](const std::filesystem::path& k) {
             std::ofstream(k / "rimputin.sqlite-wal").flush();
             return lchown((k / "rimputin.sqlite-wal").c_str(), kVieras, -1) == 0;
         },
         "rimputin.sqlite-wal belongs to the user 65534"},
        {"the folder another user's", omistaja("."), "belongs to the user 65534"},
        {"the folder writable by the group", oikeudet(".", 0770), "may be written by others"},
        {"a shared folder with a secret planted in it",
         [](const std::filesystem::path& k) {
             return chmod(k.c_str(), 01777) == 0 && lchown((k / "salaisuus").c_str(), kVieras, -1) == 0;
         },
         "mode 1777"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.mika);
        const Tyokansio juuri("kansio", false);
        const std::filesystem::path kansio = juuri.polku() / "data";
        std::string virhe;
        ASSERT_TRUE(avaa(kansio, virhe)) << virhe;
        if (!t.tee(kansio)) {
            ASSERT_NE(geteuid(), 0u) << "root gives a file to another user";
            continue;  // only root can: the case is left to a run as root
        }
        const auto ennen = kuva(kansio);
        EXPECT_FALSE(avaa(kansio, virhe));
        EXPECT_NE(virhe.find(t.syy), std::string::npos) << virhe;
        EXPECT_NE(virhe.find(kansio.string()), std::string::npos) << "the path is named: " << virhe;
        EXPECT_EQ(virhe.find('\n'), std::string::npos) << "one line: " << virhe;
        EXPECT_EQ(kuva(kansio), ennen) << "nothing changed";
    }
}

TEST(Kansio, APostgresqlUrlWithAPasswordIsRefused) {
    const struct {
        const char* url;
        bool salasana;
    } tapaukset[] = {
        {"postgresql://rimputin:salasana@127.0.0.1:1/rimputin", true},
        {"postgres://rimputin:salasana@127.0.0.1:1/rimputin", true},
        {"postgresql://rimputin@127.0.0.1:1/rimputin?password=salasana", true},
        {"postgresql://rimputin@127.0.0.1:1/rimputin?connect_timeout=1&password=salasana", true},
        {"postgresql://rimputin@127.0.0.1:1/rimputin", false},
        {"postgresql://rimputin:@127.0.0.1:1/rimputin", false},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.url);
        Asetukset a;
        a.tietokanta = t.url;
        std::string salaisuus, virhe;
        EXPECT_FALSE(palvelin_avaa_varasto(a, salaisuus, virhe));  // nothing listens on port 1
        EXPECT_EQ(virhe.find("holds a password") != std::string::npos, t.salasana) << virhe;
        if (t.salasana) {
            EXPECT_NE(virhe.find("PGPASSWORD, ~/.pgpass or the file PGPASSFILE"), std::string::npos) << virhe;
            EXPECT_EQ(virhe.find("salasana"), std::string::npos) << "the password is not repeated: " << virhe;
        }
    }
}

}  // namespace
