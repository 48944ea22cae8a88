// The program rimputin-palvelin run for a test or a benchmark: started on a free port of 127.0.0.1 with its data
// in a folder and any further arguments, its port read from its first line, killed when it goes out of scope.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

class Palvelinohjelma {
  public:
    Palvelinohjelma(const std::string& ohjelma, const std::string& kansio, std::vector<std::string> lisaa = {}) {
        int putki[2];
        if (pipe(putki) != 0) {
            return;
        }
        std::vector<std::string> argumentit = {ohjelma, "--data", kansio, "--port", "0"};
        argumentit.insert(argumentit.end(), lisaa.begin(), lisaa.end());
        std::vector<char*> argv;
        for (std::string& a : argumentit) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // a test that dies takes its server along
            dup2(putki[1], STDOUT_FILENO);
            close(putki[0]);
            close(putki[1]);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(putki[1]);
        std::string rivi;
        char c = 0;
        pollfd odotus{putki[0], POLLIN, 0};
        while (rivi.find('\n') == std::string::npos && poll(&odotus, 1, 30000) > 0 && read(putki[0], &c, 1) == 1) {
            rivi += c;
        }
        close(putki[0]);
        const std::string alku = "rimputin-palvelin: listening on port ";
        if (rivi.rfind(alku, 0) == 0) {
            portti_ = std::stoi(rivi.substr(alku.size()));
        }
    }
    ~Palvelinohjelma() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            odota();
        }
    }
    Palvelinohjelma(const Palvelinohjelma&) = delete;
    Palvelinohjelma& operator=(const Palvelinohjelma&) = delete;

    int portti() const { return portti_; }
    pid_t pid() const { return pid_; }
    // Sends the signal and gives the program's wait status once it has ended.
    int lopeta(int signaali) {
        kill(pid_, signaali);
        return odota();
    }

  private:
    int odota() {
        int tila = 0;
        while (waitpid(pid_, &tila, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return tila;
    }

    pid_t pid_ = -1;
    int portti_ = -1;
};
