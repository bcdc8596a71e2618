/*
 * Pins the arithmetic, copying and bounds checks of Vector. Two rules run through the tests: a
 * result takes the dimension of the left operand, with missing right elements counting as zero,
 * and assignment between equal dimensions and the compound operators keep the array they already
 * have. The latter is checked by comparing getData() before and after. Values are compared through
 * elements(), or through bits() where float equality would hide or invent a difference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "vector.h"

namespace {

// The length of the list sets the dimension, so an empty list would give a vector of dimension 0.
Vector make(std::initializer_list<float> values) {
    Vector v(static_cast<int>(values.size()));
    int i = 0;
    for (float x : values) v[i++] = x;
    return v;
}

// Copies the values out, so the result stays valid after the vector is gone. Comparison is by
// float equality: -0.0 equals 0.0, and a NaN equals nothing.
std::vector<float> elements(const Vector& v) { return std::vector<float>(v.getData(), v.getData() + v.getDim()); }

// Bit patterns, so that -0.0 and NaN payloads count as different.
std::vector<unsigned> bits(const Vector& v) {
    std::vector<unsigned> out(v.getDim());
    // Copying bytes keeps each pattern as it is, where a conversion would change it. Dimension 0
    // is skipped because the pointers may then be null, which memcpy does not allow.
    if (!out.empty()) std::memcpy(out.data(), v.getData(), out.size() * sizeof(float));
    return out;
}

TEST(Vector, NewVectorsReadZeroInEveryElement) {
    for (int d : {1, 3, 24}) {
        const Vector v(d);
        ASSERT_EQ(v.getDim(), d);
        for (int i = 0; i < d; i++) EXPECT_EQ(v[i], 0.0f) << "dimension " << d << ", element " << i;
    }
}

TEST(Vector, DimensionZeroStaysEmptyThroughArithmetic) {
    const Vector empty(0);
    const Vector three = make({1, 2, 3});
    const Vector results[] = {empty + three, empty - three, empty * 2.0f, empty / 2.0f, empty.makeDim(0, three)};
    for (const Vector& r : results) EXPECT_EQ(r.getDim(), 0);
    // The right operand takes the left one's dimension, never the reverse.
    EXPECT_EQ(elements(three + empty), elements(three));
}

TEST(VectorDeathTest, IndexOutsideTheDimensionAborts) {
    // This style runs the test binary anew for each death check instead of continuing in a bare
    // fork, which matters if other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Vector v = make({1, 2, 3});
    // A const view of the same vector, so that both index operators are checked.
    const Vector& cv = v;
    EXPECT_DEATH(v[-1], "index >= 0 && index < d");
    EXPECT_DEATH(v[3], "index >= 0 && index < d");
    EXPECT_DEATH(cv[-1], "index >= 0 && index < d");
    EXPECT_DEATH(cv[3], "index >= 0 && index < d");
    Vector empty(0);
    EXPECT_DEATH(empty[0], "index >= 0 && index < d");
    v[2] = 7.0f;
    EXPECT_EQ(cv[2], 7.0f);
}

TEST(Vector, CopyOwnsItsElements) {
    Vector a = make({1, 2, 3});
    const Vector copy(a);
    a[0] = 9.0f;
    EXPECT_EQ(elements(copy), (std::vector<float>{1, 2, 3}));
    // Equal values alone would not show that the arrays are separate.
    EXPECT_NE(copy.getData(), a.getData());
}

TEST(Vector, AssignmentOfEqualDimensionCopiesInPlace) {
    Vector target(24);
    Vector source(24);
    for (int i = 0; i < 24; i++) source[i] = 0.5f * i - 3.0f;
    // The address is taken before assigning; finding it unchanged shows that the array was reused,
    // so pointers from getData() stay valid.
    const float* before = target.getData();
    target = source;
    EXPECT_EQ(target.getData(), before);
    EXPECT_EQ(elements(target), elements(source));

    target = target;  // self-assignment changes nothing
    EXPECT_EQ(target.getData(), before);
    EXPECT_EQ(elements(target), elements(source));
}

TEST(Vector, AssignmentTakesTheSourcesDimension) {
    Vector source(24);
    for (int i = 0; i < 24; i++) source[i] = static_cast<float>(i + 1);
    Vector target = make({7, 8, 9});
    // Grows from 3 to 24 elements, and below shrinks to 2. No address is compared here, as a
    // change of dimension may need another array.
    target = source;
    EXPECT_EQ(target.getDim(), 24);
    EXPECT_EQ(elements(target), elements(source));

    target = make({4, 5});
    EXPECT_EQ(elements(target), (std::vector<float>{4, 5}));
}

TEST(Vector, SumAndDifferenceHaveTheLeftOperandsDimension) {
    const Vector a = make({1, 2, 3});
    const Vector b = make({10, 20, 30, 40, 50});
    const struct {
        // With a of dimension 3 and b of 5, a - b drops 40 and 50, while b - a keeps them as 40 -
        // 0 and 50 - 0.
        const char* what;
        Vector result;
        std::vector<float> expected;
    } cases[] = {
        {"a + b", a + b, {11, 22, 33}},   {"b + a", b + a, {11, 22, 33, 40, 50}},
        {"a - b", a - b, {-9, -18, -27}}, {"b - a", b - a, {9, 18, 27, 40, 50}},
        {"a + a", a + a, {2, 4, 6}},      {"b - b", b - b, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(elements(c.result), c.expected) << c.what;
}

TEST(Vector, MakeDimCutsOrZeroExtendsWhateverTheReceiver) {
    const Vector v = make({1, 2, 3, 4});
    // One receiver is shorter and one longer than v, with values that would show up in the result
    // if makeDim read its receiver instead of its argument.
    const Vector receivers[] = {Vector(0), make({-5, -6, -7, -8, -9, -10, -11})};
    for (const Vector& r : receivers) {
        EXPECT_EQ(elements(r.makeDim(2, v)), (std::vector<float>{1, 2})) << "receiver of dimension " << r.getDim();
        EXPECT_EQ(elements(r.makeDim(6, v)), (std::vector<float>{1, 2, 3, 4, 0, 0})) << r.getDim();
        EXPECT_EQ(elements(r.makeDim(4, v)), elements(v)) << r.getDim();
    }
}

TEST(Vector, ScalingMultipliesEveryElement) {
    Vector a = make({1.5f, -2, 0.25f});
    // The factors and values are exact in binary, so plain equality works: 0.25 * -2 is exactly
    // -0.5.
    EXPECT_EQ(elements(a * -2.0f), (std::vector<float>{-3, 4, -0.5f}));
    const float* before = a.getData();
    a *= 4.0f;
    EXPECT_EQ(a.getData(), before);
    EXPECT_EQ(elements(a), (std::vector<float>{6, -8, 1}));
}

TEST(Vector, DivisionByNearZeroOrNaNLeavesTheValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vector a = make({3, -7, 0.1f});
    const struct {
        // The limit applies to the magnitude: 1e-4 and -1e-4 leave the values alone, 2e-4 divides.
        // NaN needs its own case because comparisons with it are false.
        float divisor;
        bool divides;
    } cases[] = {
        {0.0f, false}, {1e-4f, false}, {-1e-4f, false}, {nan, false}, {2e-4f, true}, {-0.5f, true}, {3.0f, true},
    };
    for (const auto& c : cases) {
        std::vector<float> expected = elements(a);
        // The expected values come from the same float division, so the comparison is exact.
        // Multiplying by a reciprocal could differ in the last bit, for example with 3.
        if (c.divides)
            for (float& x : expected) x = x / c.divisor;
        const std::string label = "divisor " + std::to_string(c.divisor);

        EXPECT_EQ(elements(a / c.divisor), expected) << label;

        Vector inPlace = a;
        const float* before = inPlace.getData();
        inPlace /= c.divisor;
        EXPECT_EQ(inPlace.getData(), before) << label;
        EXPECT_EQ(elements(inPlace), expected) << label;
    }
}

TEST(Vector, CompoundSumAndDifferenceKeepTheTargetsArray) {
    // The target is {10, 20, 30} in each case. A shorter right side leaves the rest as it was, so
    // {1, 2} gives {11, 22, 30}, and surplus elements are ignored.
    const struct {
        const char* what;
        Vector right;
        std::vector<float> afterAdd;
        std::vector<float> afterSubtract;
    } cases[] = {
        {"same dimension", make({1, 2, 3}), {11, 22, 33}, {9, 18, 27}},
        {"shorter", make({1, 2}), {11, 22, 30}, {9, 18, 30}},
        {"longer", make({1, 2, 3, 4, 5}), {11, 22, 33}, {9, 18, 27}},
        {"empty", Vector(0), {10, 20, 30}, {10, 20, 30}},
    };
    for (const auto& c : cases) {
        Vector sum = make({10, 20, 30});
        const float* sumData = sum.getData();
        Vector& sumRef = (sum += c.right);
        // The operator must return the target itself, not a copy, so that chained calls act on it.
        EXPECT_EQ(&sumRef, &sum) << c.what;
        EXPECT_EQ(sum.getData(), sumData) << c.what;
        EXPECT_EQ(elements(sum), c.afterAdd) << c.what;

        Vector difference = make({10, 20, 30});
        const float* differenceData = difference.getData();
        Vector& differenceRef = (difference -= c.right);
        EXPECT_EQ(&differenceRef, &difference) << c.what;
        EXPECT_EQ(difference.getData(), differenceData) << c.what;
        EXPECT_EQ(elements(difference), c.afterSubtract) << c.what;
    }
}

TEST(Vector, CopiesMoveBitPatternsUnchanged) {
    Vector a(3);
    // Three values that plain equality or arithmetic could mishandle: -0.0 equals 0.0, NaN differs
    // from itself, and the smallest denormal may be flushed to zero by a calculation.
    a[0] = -0.0f;
    a[1] = std::numeric_limits<float>::quiet_NaN();
    a[2] = std::numeric_limits<float>::denorm_min();
    const Vector copy(a);
    Vector assigned(3);
    assigned = a;
    EXPECT_EQ(bits(copy), bits(a));
    EXPECT_EQ(bits(assigned), bits(a));
    EXPECT_EQ(bits(a.makeDim(3, a)), bits(a));
}

}  // namespace
