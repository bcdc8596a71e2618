#include "decimal_token.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// std::from_chars takes a leading minus but no plus.
const char* skipPlus(const char* text, const char* end) {
    if (text != end && *text == '+' && (text + 1 == end || (text[1] != '+' && text[1] != '-'))) return text + 1;
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether a decimal number that from_chars found out of a float's range is
// below it rather than above: its leading significant digit, shifted by the
// exponent, lies left or right of the units place.
bool isTooSmallRatherThanTooLarge(const char* text, const char* end) {
    if (text != end && (*text == '-' || *text == '+')) text++;
    long leadingPlace = 0;
    bool seenSignificant = false;
    long integerDigits = 0;
    for (; text != end && isDigit(*text); text++) {
        if (*text != '0') seenSignificant = true;
        if (seenSignificant) integerDigits++;
    }
    if (seenSignificant) {
        leadingPlace = integerDigits - 1;
    } else if (text != end && *text == '.') {
        long zeros = 0;
        for (text++; text != end && *text == '0'; text++) zeros++;
        leadingPlace = -(zeros + 1);
    }
    while (text != end && (isDigit(*text) || *text == '.')) text++;
    long exponent = 0;
    if (text != end && (*text == 'e' || *text == 'E')) {
        text++;
        bool negative = false;
        if (text != end && (*text == '-' || *text == '+')) negative = *text++ == '-';
        // Tokens are short, so saturating well past any float exponent is enough.
        for (; text != end && isDigit(*text); text++)
            if (exponent < 100000) exponent = exponent * 10 + (*text - '0');
        if (negative) exponent = -exponent;
    }
    return leadingPlace + exponent < 0;
}

}  // namespace

bool parseDecimalInt(const char* text, size_t length, int* value) {
    const char* end = text + length;
    const char* start = skipPlus(text, end);
    int parsed = 0;
    const std::from_chars_result result = std::from_chars(start, end, parsed);
    if (result.ec != std::errc() || result.ptr != end) return false;
    *value = parsed;
    return true;
}

namespace {

template <typename Real>
bool parseFinite(const char* text, size_t length, Real* value) {
    const char* end = text + length;
    const char* start = skipPlus(text, end);
    Real parsed = 0;
    const std::from_chars_result result = std::from_chars(start, end, parsed, std::chars_format::general);
    if (result.ptr != end) return false;
    if (result.ec == std::errc::result_out_of_range) {
        if (!isTooSmallRatherThanTooLarge(start, end)) return false;
        parsed = *start == '-' ? -Real(0) : Real(0);
    } else if (result.ec != std::errc() || !std::isfinite(parsed)) {
        return false;
    }
    *value = parsed;
    return true;
}

}  // namespace

bool parseFiniteFloat(const char* text, size_t length, float* value) { return parseFinite(text, length, value); }

bool parseFiniteDouble(const char* text, size_t length, double* value) { return parseFinite(text, length, value); }
