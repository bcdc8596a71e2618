#ifndef QUILLO_DECIMAL_TOKEN_H
#define QUILLO_DECIMAL_TOKEN_H

#include <cstddef>

// Whole-token number parsers for text files. They read the same digits in
// every locale, and accept a token only when all of it is the number.

// An optional sign, then decimal digits only, within the range of int.
bool parseDecimalInt(const char* text, size_t length, int* value);

// An optional sign, then a decimal number with or without a decimal point and
// an exponent ("2", "-.5", "+1.25e-3"). Infinities, NaN and numbers too large
// for a float are refused; numbers too small for one read as zero.
bool parseFiniteFloat(const char* text, size_t length, float* value);
// The same for a double.
bool parseFiniteDouble(const char* text, size_t length, double* value);

#endif
