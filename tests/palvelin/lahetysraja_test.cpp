// The limit on a client's runs sent for checking, by itself; the API's test sends the runs over HTTP.
#include <gtest/gtest.h>

#include <string>

#include "palvelin/lahetysraja.h"

namespace {

// Clients whose bucket is full again are forgotten, so an address seen once is not kept.
TEST(Lahetysraja, FullBucketsAreForgotten) {
    Lahetysraja raja(2);
    for (int i = 0; i < 5000; ++i) {
        EXPECT_EQ(raja.ota("asiakas " + std::to_string(i), 1000), 0);
    }
    EXPECT_EQ(raja.ota("asiakas 1", 1000), 0);
    EXPECT_EQ(raja.ota("asiakas 1", 1000), 30);
    EXPECT_EQ(raja.muistetut(), 5000u);
    EXPECT_EQ(raja.ota("uusi", 1030), 0);
    EXPECT_EQ(raja.muistetut(), 2u) << "only the new client and the one whose bucket is still not full";
    EXPECT_EQ(Lahetysraja(0).ota("kuka tahansa", 0), 0);
}

}  // namespace
