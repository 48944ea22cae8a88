// Fuzz target: arbitrary bytes as UTF-8 text and as Windows-1252 bytes. The converters must stay in bounds; typed text
// never gives a C1 control's byte, and what either decoder gives comes back unchanged through UTF-8.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "util/merkisto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t koko) {
    const std::string_view tavut(reinterpret_cast<const char*>(data), koko);
    const std::string kirjoitettu = merkisto_1252(tavut);
    if (kirjoitettu.size() > koko) {
        std::abort();
    }
    for (unsigned char c : kirjoitettu) {
        if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) {
            std::abort();
        }
    }
    if (merkisto_1252(merkisto_utf8(kirjoitettu)) != kirjoitettu) {
        std::abort();
    }
    // Strictly, valid text is all or nothing: when it decodes, it is exactly the text encoded again.
    const std::optional<std::string> tiukasti = merkisto_1252_tiukasti(tavut);
    if (tiukasti && merkisto_utf8(*tiukasti) != tavut) {
        std::abort();
    }
    // Any bytes as Windows-1252 come back whole.
    if (merkisto_1252_tiukasti(merkisto_utf8(tavut)) != std::optional<std::string>(tavut)) {
        std::abort();
    }
    return 0;
}
