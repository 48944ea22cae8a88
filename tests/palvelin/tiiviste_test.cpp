// SHA-256 against FIPS 180-2's examples and lengths around the padding's block edges, HMAC-SHA-256 against
// RFC 4231's test cases and an empty key: what libcrypto computes for the server is what it always computed.
#include <gtest/gtest.h>

#include <string>

#include "palvelin/tiiviste.h"

namespace {

// One row of a known-answer table: a label for failure messages, the key and message fed in, and
// the expected digest as lowercase hex text; the SHA-256 table reads only viesti.
struct Tapaus {
    const char* mika;
    std::string avain;
    std::string viesti;
    const char* tulos;
};

// The lengths straddle the padding's edges: SHA-256 appends one 0x80 byte and an 8-byte length to
// 64-byte blocks, so 55 bytes pad to exactly one block (55 + 1 + 8 = 64) while 56 spill into a
// second; 119 and 120 do the same at 128.
TEST(Tiiviste, Sha256MatchesThePublishedDigests) {
    const Tapaus tapaukset[] = {
        {"empty", "", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"two blocks", "", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"55 bytes: the length still fits", "", std::string(55, 'a'),
         "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {"56 bytes: the length needs a block more", "", std::string(56, 'a'),
         "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {"63 bytes", "", std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {"64 bytes", "", std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {"119 bytes", "", std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
        {"120 bytes", "", std::string(120, 'a'), "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
        {"a million a", "", std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Tapaus& t : tapaukset) {
        // Each digest passes through palvelin_heksana before the comparison, so a mismatch may
        // come from the hashing or from the hex text; the label names the failing row.
        EXPECT_EQ(palvelin_heksana(palvelin_sha256(t.viesti)), t.tulos) << t.mika;
    }
}

TEST(Tiiviste, HmacSha256MatchesRfc4231) {
    std::string avain4;
    // Builds the 25-byte key of RFC 4231's case 4, the bytes 1 through 25 in order.
    for (char c = 1; c <= 25; ++c) {
        avain4 += c;
    }
    // Keys of 131 bytes are longer than HMAC's 64-byte block, so HMAC hashes them before use; the
    // last two rows check that branch, one with a message shorter than a block and one longer.
    const Tapaus tapaukset[] = {
        {"an empty key and message", "", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
        {"case 1", std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"case 2", "Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"case 3", std::string(20, '\xaa'), std::string(50, '\xdd'),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {"case 4", avain4, std::string(50, '\xcd'), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {"case 6: a key longer than a block", std::string(131, '\xaa'),
         "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {"case 7: key and data longer than a block", std::string(131, '\xaa'),
         "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
         "hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    for (const Tapaus& t : tapaukset) {
        EXPECT_EQ(palvelin_heksana(palvelin_hmac_sha256(t.avain, t.viesti)), t.tulos) << t.mika;
    }
}

}  // namespace
