/*
 * Feeds bytes to a digest in pieces and checks the size and SHA-256 it reports, also after a
 * reset.
 */
#include <gtest/gtest.h>

#include <string>

#include "file_digest.h"

namespace {

// FIPS 180-2's examples, the last in pieces that straddle the hash's blocks.
TEST(FileDigest, GivesSha256InHexAndTheSize) {
    const struct {
        std::string bytes;
        size_t piece;
        const char* sha256;
    } cases[] = {
        {"", 1, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", 3, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {std::string(1000000, 'a'), 777, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        FileDigest digest;
        // The last piece is cut to what is left: 1000000 bytes make 1287 pieces of 777 and one of
        // 1.
        for (size_t at = 0; at < c.bytes.size(); at += c.piece)
            digest.add(c.bytes.data() + at, std::min(c.piece, c.bytes.size() - at));
        EXPECT_EQ(digest.size(), static_cast<long long>(c.bytes.size()));
        EXPECT_EQ(digest.sha256(), c.sha256) << c.bytes.size() << " bytes";
    }
}

TEST(FileDigest, StartsAgainForTheNextFile) {
    FileDigest digest;
    digest.add("first file", 10);
    digest.sha256();
    // Must clear both the finished hash and the byte count; a count carried over would give 13
    // below.
    digest.reset();
    digest.add("abc", 3);
    EXPECT_EQ(digest.size(), 3);
    EXPECT_EQ(digest.sha256(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
