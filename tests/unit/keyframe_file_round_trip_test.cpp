// Whatever a save writes, a load takes back, and saving what was loaded
// writes the same bytes again: on random tables of every size, with the
// extreme finite values a keyframe can hold.

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "keyframe.h"
#include "keyframe_file.h"

namespace {

// The largest and the smallest floats, signed zeros, values on either side
// of the sixth decimal's rounding, and integers past a float's exact range.
const float EXTREME_VALUES[] = {
    0.0f,
    -0.0f,
    FLT_MAX,
    -FLT_MAX,
    std::nextafter(FLT_MAX, 0.0f),
    FLT_MIN,
    -FLT_MIN,
    FLT_TRUE_MIN,
    -FLT_TRUE_MIN,
    5e-7f,
    -5e-7f,
    std::nextafter(5e-7f, 0.0f),
    1e-6f,
    1.5e-6f,
    0.1f,
    999999.94f,
    16777216.0f,
    16777218.0f,
    -33554436.0f,
    1e38f,
};
const int EXTREME_IDS[] = {INT_MIN, INT_MAX, INT_MIN + 1, 0, -1, 31, 32};

template <typename T, size_t N>
T pick(std::mt19937& random, const T (&values)[N]) {
    return values[random() % N];
}

float randomValue(std::mt19937& random) {
    switch (random() % 4) {
    case 0: return pick(random, EXTREME_VALUES);
    case 1: {
        // Any finite float, from its bits.
        for (;;) {
            const uint32_t bits = random();
            float value;
            std::memcpy(&value, &bits, sizeof value);
            if (std::isfinite(value)) return value;
        }
    }
    case 2: return std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(random);
    default: return std::uniform_real_distribution<float>(-2e-6f, 2e-6f)(random);
    }
}

int randomID(std::mt19937& random) {
    if (random() % 2) return pick(random, EXTREME_IDS);
    return int(random());
}

LoadResult loadText(const std::string& text, Keyframe* table, int* maxValid) {
    // Opened for reading only, so the text is never written to.
    FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    EXPECT_NE(file, nullptr);
    if (!file) return {LoadResult::OpenFailed, 0, 0};
    const LoadResult result = readKeyframes(file, table, maxValid);
    fclose(file);
    return result;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Six decimals, then the nearest float.
void expectCloseAfterSave(float loaded, float original) {
    EXPECT_LE(std::fabs(double(loaded) - double(original)), 5e-7 + std::fabs(double(original)) * FLT_EPSILON)
        << loaded << " loaded for " << original;
}

TEST(KeyframeFileRoundTrip, EverySavedTableLoadsAndSavesAgainByteForByte) {
    std::mt19937 random(20240613);
    for (int count = 1; count <= MAX_KEYFRAMES; count++) {
        for (int round = 0; round < 12; round++) {
            SCOPED_TRACE("count " + std::to_string(count) + ", round " + std::to_string(round));
            Keyframe table[MAX_KEYFRAMES];
            for (int i = 0; i < count; i++) {
                table[i].setID(randomID(random));
                table[i].setTime(randomValue(random));
                for (int d = 0; d < NUM_DOFS; d++) *table[i].getDOFPtr(d) = randomValue(random);
            }
            const std::string saved = formatKeyframes(table, count - 1);

            Keyframe loaded[MAX_KEYFRAMES];
            int maxValid = -1;
            ASSERT_EQ(loadText(saved, loaded, &maxValid).kind, LoadResult::Loaded) << saved;
            ASSERT_EQ(maxValid, count - 1);
            for (int i = 0; i < count; i++) {
                EXPECT_EQ(loaded[i].getID(), table[i].getID());
                expectCloseAfterSave(loaded[i].getTime(), table[i].getTime());
                for (int d = 0; d < NUM_DOFS; d++) expectCloseAfterSave(loaded[i].getDOF(d), table[i].getDOF(d));
            }

            const std::string savedAgain = formatKeyframes(loaded, maxValid);
            ASSERT_EQ(savedAgain, saved);
            Keyframe loadedAgain[MAX_KEYFRAMES];
            ASSERT_EQ(loadText(savedAgain, loadedAgain, &maxValid).kind, LoadResult::Loaded);
            for (int i = 0; i < count; i++) {
                EXPECT_EQ(loadedAgain[i].getID(), loaded[i].getID());
                EXPECT_TRUE(sameBits(loadedAgain[i].getTime(), loaded[i].getTime()));
                for (int d = 0; d < NUM_DOFS; d++) EXPECT_TRUE(sameBits(loadedAgain[i].getDOF(d), loaded[i].getDOF(d)));
            }
            if (HasFailure()) return;
        }
    }
}

}  // namespace
