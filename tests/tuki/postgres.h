// A PostgreSQL cluster of its own for a test or a benchmark: made with initdb in a temporary folder, its server
// started on a free port of 127.0.0.1 with its socket in that folder and one database made; stopped and removed
// with the folder at the end of its scope. Run as root it runs the cluster as the user postgres. The server dies with
// the thread that made this object, also when the process is killed: make it on a thread that outlives its use.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/tuki/vapaa_portti.h"

class PostgresKlusteri {
  public:
    // The cluster's superuser and its first database.
    static constexpr const char* kKayttaja = "rimputin";
    static constexpr const char* kTietokanta = "rimputin";

    // Makes and starts the cluster; kaynnissa() tells whether it came up, virhe() why not. With 'malli' the
    // cluster starts from a copy of that data folder instead of an initdb of its own, the slow part: the first
    // cluster that finds it missing makes it (under a lock, so that clusters starting side by side wait for one
    // initdb), and it stays for the next ones. Without 'levylle' the server syncs nothing to the disk (fsync=off:
    // a throwaway cluster needs to outlive no crash of the machine, and the shared disk is slow); with it, every
    // commit is synced as on a real server, for measurements.
    explicit PostgresKlusteri(const std::filesystem::path& malli = {}, bool levylle = false) : levylle_(levylle) {
        kaynnissa_ = kaynnista(malli);
        if (!kaynnissa_) {
            if (!kansio_.empty()) {
                virhe_ += loki();
            }
            lopeta();
        }
    }

    ~PostgresKlusteri() { lopeta(); }
    PostgresKlusteri(const PostgresKlusteri&) = delete;
    PostgresKlusteri& operator=(const PostgresKlusteri&) = delete;

    bool kaynnissa() const { return kaynnissa_; }
    const std::string& virhe() const { return virhe_; }
    int portti() const { return portti_; }
    // postgresql://rimputin@127.0.0.1:PORT/rimputin
    std::string url(const std::string& tietokanta = kTietokanta) const {
        return "postgresql://" + std::string(kKayttaja) + "@127.0.0.1:" + std::to_string(portti_) + "/" + tietokanta;
    }

    // Stops the server at once, as a crash would (nothing of a test's cluster needs a clean stop); every
    // connection to it breaks. kaynnista_uudelleen starts it again on the same data and port: true once it answers.
    void pysayta() {
        if (palvelin_ > 0) {
            kill(palvelin_, SIGQUIT);
            if (odota(palvelin_, std::chrono::seconds(20)) < 0) {
                std::fprintf(stderr, "postgres did not stop on SIGQUIT: killed\n");
            }
            palvelin_ = -1;
        }
    }
    bool kaynnista_uudelleen() { return palvelin_ > 0 || kaynnista_palvelin(); }

    // Makes another database of the cluster: its URL, or empty with virhe() saying why.
    std::string uusi_tietokanta(const std::string& nimi) {
        PGconn* y = PQconnectdb((url("postgres") + "?connect_timeout=10").c_str());
        PGresult* r = PQstatus(y) == CONNECTION_OK ? PQexec(y, ("CREATE DATABASE \"" + nimi + "\"").c_str()) : nullptr;
        const bool tehty = r != nullptr && PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!tehty) {
            virhe_ = "cannot make the database " + nimi + ": " + PQerrorMessage(y);
        }
        PQclear(r);
        PQfinish(y);
        return tehty ? url(nimi) : std::string();
    }

    // The data folder to start clusters from at 'kansio', made with initdb when missing; false with a reason.
    static bool varmista_malli(const std::filesystem::path& kansio, std::string& virhe) {
        std::error_code ec;
        std::filesystem::create_directories(kansio.parent_path(), ec);
        const int lukko = open((kansio.string() + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
        if (lukko < 0 || flock(lukko, LOCK_EX) != 0) {
            virhe = "cannot lock " + kansio.string() + ".lock";
            if (lukko >= 0) {
                close(lukko);
            }
            return false;
        }
        const bool valmis = std::filesystem::exists(kansio / "PG_VERSION") || tee_malli(kansio, virhe);
        close(lukko);
        return valmis;
    }

  private:
    // Makes the data folder with initdb in a temporary folder of the cluster's user and copies it into place whole
    // (under another name first, so that a copy cut short is never taken for a finished one).
    static bool tee_malli(const std::filesystem::path& kansio, std::string& virhe) {
        std::string pohja = (std::filesystem::temp_directory_path() / "rimputin-pg-malli-XXXXXX").string();
        if (mkdtemp(pohja.data()) == nullptr) {
            virhe = "cannot make a temporary folder";
            return false;
        }
        const std::filesystem::path tilapainen = pohja;
        omistajaksi(tilapainen);
        const bool tehty = aja({ohjelma("initdb"), "--nosync", "-A", "trust", "-E", "UTF8", "--locale=C", "-U",
                                kKayttaja, "-D", (tilapainen / "data").string()},
                               tilapainen / "initdb.log", tilapainen, std::chrono::seconds(120));
        std::error_code ec;
        if (!tehty) {
            virhe = "initdb failed:" + lue(tilapainen / "initdb.log");
        } else {
            const std::filesystem::path kesken = kansio.string() + ".kesken";
            std::filesystem::remove_all(kesken, ec);
            std::filesystem::remove_all(kansio, ec);
            std::filesystem::copy(tilapainen / "data", kesken, std::filesystem::copy_options::recursive, ec);
            if (!ec) {
                std::filesystem::rename(kesken, kansio, ec);
            }
            if (ec) {
                virhe = "cannot copy the cluster to " + kansio.string() + ": " + ec.message();
            }
        }
        std::filesystem::remove_all(tilapainen, ec);
        return tehty && virhe.empty();
    }

    // The program from PostgreSQL's own folder: pg_config --bindir, or Debian's version 15.
    static std::string ohjelma(const std::string& nimi) {
        static const std::string kansio = [] {
            std::string polku;
            if (FILE* p = popen("pg_config --bindir 2>/dev/null", "r")) {
                char rivi[512];
                if (std::fgets(rivi, sizeof rivi, p) != nullptr) {
                    polku = rivi;
                    while (!polku.empty() && (polku.back() == '\n' || polku.back() == '\r')) {
                        polku.pop_back();
                    }
                }
                pclose(p);
            }
            if (polku.empty() || !std::filesystem::exists(polku + "/postgres")) {
                polku = "/usr/lib/postgresql/15/bin";
            }
            return polku;
        }();
        return kansio + "/" + nimi;
    }

    // The user the cluster runs as: postgres when this process is root (the server refuses to run as root), else
    // this process's own; none (-1) when root finds no postgres.
    static bool kayttaja(uid_t& uid, gid_t& gid) {
        uid = geteuid();
        gid = getegid();
        if (uid != 0) {
            return true;
        }
        const passwd* k = getpwnam("postgres");
        if (k == nullptr) {
            return false;
        }
        uid = k->pw_uid;
        gid = k->pw_gid;
        return true;
    }

    // Gives the folder and all it holds to the cluster's user.
    static void omistajaksi(const std::filesystem::path& polku) {
        uid_t uid;
        gid_t gid;
        if (geteuid() != 0 || !kayttaja(uid, gid) || lchown(polku.c_str(), uid, gid) != 0) {
            return;
        }
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(polku, ec)) {
            if (lchown(e.path().c_str(), uid, gid) != 0) {
                return;
            }
        }
    }

    // Starts the program as the cluster's user in 'kansio' with its output into 'loki'; it dies with this process.
    // Everything the child needs is made before the fork: the test's other threads may hold locks meanwhile.
    static pid_t kaynnista_ohjelma(const std::vector<std::string>& komento, const std::filesystem::path& loki,
                                   const std::filesystem::path& kansio) {
        uid_t uid;
        gid_t gid;
        if (!kayttaja(uid, gid)) {
            return -1;
        }
        const bool vaihda = geteuid() == 0;
        std::vector<char*> argv;
        for (const std::string& s : komento) {
            argv.push_back(const_cast<char*>(s.c_str()));
        }
        argv.push_back(nullptr);
        const int ulos = open(loki.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        const int tyhja = open("/dev/null", O_RDONLY | O_CLOEXEC);
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(tyhja, STDIN_FILENO);
            dup2(ulos, STDOUT_FILENO);
            dup2(ulos, STDERR_FILENO);
            if (vaihda && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) {
                _exit(126);
            }
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // after the change of user, which clears it
            if (chdir(kansio.c_str()) != 0) {
                _exit(126);
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(ulos);
        close(tyhja);
        return pid;
    }

    // Waits for the process for at most 'raja': its wait status, or -1 when it was killed for taking too long.
    static int odota(pid_t pid, std::chrono::milliseconds raja) {
        const auto loppu = std::chrono::steady_clock::now() + raja;
        int tila = 0;
        for (;;) {
            const pid_t p = waitpid(pid, &tila, WNOHANG);
            if (p == pid || (p < 0 && errno != EINTR)) {
                return tila;
            }
            if (std::chrono::steady_clock::now() >= loppu) {
                kill(pid, SIGKILL);
                waitpid(pid, &tila, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    static bool aja(const std::vector<std::string>& komento, const std::filesystem::path& loki,
                    const std::filesystem::path& kansio, std::chrono::milliseconds raja) {
        const pid_t pid = kaynnista_ohjelma(komento, loki, kansio);
        if (pid < 0) {
            return false;
        }
        const int tila = odota(pid, raja);
        return tila >= 0 && WIFEXITED(tila) && WEXITSTATUS(tila) == 0;
    }

    static std::string lue(const std::filesystem::path& polku) {
        std::ifstream l(polku);
        std::stringstream s;
        s << l.rdbuf();
        return "\n--- " + polku.filename().string() + ":\n" + s.str();
    }

    std::string loki() const { return lue(kansio_ / "initdb.log") + lue(kansio_ / "postgres.log"); }

    bool kaynnista(const std::filesystem::path& malli) {
        std::string pohja = (std::filesystem::temp_directory_path() / "rimputin-pg-XXXXXX").string();
        if (mkdtemp(pohja.data()) == nullptr) {
            virhe_ = "cannot make a temporary folder";
            return false;
        }
        kansio_ = pohja;
        std::error_code ec;
        std::filesystem::permissions(kansio_, std::filesystem::perms::owner_all, ec);
        omistajaksi(kansio_);
        const std::filesystem::path data = kansio_ / "data";
        if (!malli.empty()) {
            if (!varmista_malli(malli, virhe_)) {
                return false;
            }
            std::filesystem::copy(malli, data, std::filesystem::copy_options::recursive, ec);
            if (ec) {
                virhe_ = "cannot copy the cluster " + malli.string() + ": " + ec.message();
                return false;
            }
            std::filesystem::permissions(data, std::filesystem::perms::owner_all, ec);
            omistajaksi(data);
        } else if (!aja({ohjelma("initdb"), "--nosync", "-A", "trust", "-E", "UTF8", "--locale=C", "-U", kKayttaja,
                         "-D", data.string()},
                        kansio_ / "initdb.log", kansio_, std::chrono::seconds(120))) {
            virhe_ = "initdb failed";
            return false;
        }
        // A port free a moment ago may be taken before the server binds it: then another one.
        for (int yritys = 0; yritys < 3; ++yritys) {
            portti_ = vapaa_portti();
            if (kaynnista_palvelin()) {
                return !uusi_tietokanta(kTietokanta).empty();
            }
            if (palvelin_ > 0 || !virhe_.empty()) {
                return false;
            }
        }
        virhe_ = "postgres did not start";
        return false;
    }

    // Starts the server on the data folder and portti_ and waits for it to answer: true when it does; false with
    // the server gone (its port was taken, most likely), or with virhe_ set.
    bool kaynnista_palvelin() {
        palvelin_ =
            kaynnista_ohjelma({ohjelma("postgres"), "-D", (kansio_ / "data").string(), "-p", std::to_string(portti_),
                               "-k", kansio_.string(), "-c", "listen_addresses=127.0.0.1", "-c", "max_connections=60",
                               "-c", "shared_buffers=16MB", "-c", levylle_ ? "fsync=on" : "fsync=off"},
                              kansio_ / "postgres.log", kansio_);
        if (palvelin_ < 0) {
            virhe_ = "cannot start postgres";
            return false;
        }
        const auto raja = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        const std::string osoite = url("postgres") + "?connect_timeout=5";
        while (std::chrono::steady_clock::now() < raja) {
            if (PQping(osoite.c_str()) == PQPING_OK) {
                return true;
            }
            int tila = 0;
            if (waitpid(palvelin_, &tila, WNOHANG) == palvelin_) {
                palvelin_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        virhe_ = "postgres did not answer in 60 s";
        return false;
    }

    // Stops the server and removes the folder.
    void lopeta() {
        pysayta();
        if (!kansio_.empty()) {
            std::error_code ohita;
            std::filesystem::remove_all(kansio_, ohita);
            kansio_.clear();
        }
    }

    std::filesystem::path kansio_;
    pid_t palvelin_ = -1;
    int portti_ = -1;
    bool levylle_ = false;
    bool kaynnissa_ = false;
    std::string virhe_;
};
