// A folder of one's own under the system's temporary folder for a test or a benchmark: made empty, and removed
// with all it holds at the end. With 'siirry' it is also the working folder meanwhile, where the game's relative
// file names (the pictures, the result files) point.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

class Tyokansio {
  public:
    // rimputin-NAME-NUMBER, with a random number drawn again until the name is free, so that tests running side
    // by side, or a folder left by a test that crashed, never meet.
    explicit Tyokansio(const std::string& nimi, bool siirry = true) {
        std::random_device satunnainen;
        do {
            polku_ =
                std::filesystem::temp_directory_path() / ("rimputin-" + nimi + "-" + std::to_string(satunnainen()));
        } while (!std::filesystem::create_directory(polku_));
        if (siirry) {
            lahto_ = std::filesystem::current_path();
            std::filesystem::current_path(polku_);
        }
    }

    ~Tyokansio() {
        std::error_code ohita;  // a file the test left open (Windows) stays; the run goes on
        if (!lahto_.empty()) {
            std::filesystem::current_path(lahto_, ohita);
        }
        std::filesystem::remove_all(polku_, ohita);
    }

    Tyokansio(const Tyokansio&) = delete;
    Tyokansio& operator=(const Tyokansio&) = delete;

    const std::filesystem::path& polku() const { return polku_; }

    // Copies the four background pictures from the folder 'kuvat' (the build's pictures) into this one.
    void tuo_taustat(const std::filesystem::path& kuvat) const {
        for (int i = 1; i <= 4; ++i) {
            const std::string kuva = "tausta" + std::to_string(i) + ".bmp";
            std::filesystem::copy_file(kuvat / kuva, polku_ / kuva, std::filesystem::copy_options::overwrite_existing);
        }
    }

  private:
    std::filesystem::path polku_;
    std::filesystem::path lahto_;  // the working folder before, when this one was made the working folder
};
