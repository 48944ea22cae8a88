// The floor for bench/kaynnistys.sh: a program that does nothing but sleep the given milliseconds at a time, as
// the game does between its passes (1 ms in front, 50 ms in the background). What it costs is what the machine
// charges for the wakes alone.
#include <chrono>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    const std::chrono::milliseconds uni(argc > 1 ? std::atoi(argv[1]) : 1);
    for (;;) {
        std::this_thread::sleep_for(uni);
    }
}
