// Numbers read from and written as text, the way every box, label and file of the
// program does it. All texts are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ledger {

// The numeric value of a text: the number at its start, 0 when it has none.
// Blanks, tabs and line feeds are skipped wherever they stand; an optional sign,
// digits with at most one ".", and an optional exponent (E or D) are read; a leading
// &H or &O reads a hexadecimal or octal whole number. Reading stops at the first
// other character: "12円" -> 12, "1,000" -> 1, "1 000" -> 1000, "" -> 0.
// Always finite: a value beyond the double range becomes the largest double of its sign.
double numericValue(std::string_view text);

// Reads the leading part of a decimal number from text at i: an optional sign, then digits
// with at most one ".". A "-" and the digits and point go to clean; a "+" is dropped.
// With passOverBlanks, blanks, tabs and line feeds among them are passed over. i is left at
// the first character not taken; returns true when at least one digit was read.
bool readSignedDigits(std::string_view text, std::size_t& i, std::string& clean,
                      bool passOverBlanks);

// Rounds to the nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double value);

// The whole text read as one number: surrounding blanks, an optional sign, digits
// with optional "," digit grouping, an optional decimal point and fraction, an
// optional exponent. "1,000" -> 1000. Empty when the text is no number as a whole.
std::optional<double> strictNumericValue(std::string_view text);

// Number text of a single-precision value: at most 7 significant digits, the shortest
// plain decimal, a leading "-" for negatives, no blank, no grouping (1500, 1550.5, 0.3).
// A value whose plain decimal would take more than fifteen characters (the sign aside)
// is written in exponent form instead: 9E+99, 1.5E-20, 3.402823E+38.
std::string numberText(float value);

// Number text of a double-precision value with at most 15 significant digits, plain or
// in exponent form as numberText.
std::string numberText15(double value);

// The shortest plain decimal text that reads back to exactly the same single-precision
// value; what the ledger files hold for an amount.
std::string amountFileText(float value);

// A double-precision value held as single precision: values beyond the single range
// become the largest single value of their sign, NaN becomes 0 (never infinite, and
// never the undefined conversion of an out-of-range double).
float toSingle(double value);

// The full-width forms of the characters a number is typed with (digits, + - . , and the
// minus sign U+2212) as their ASCII forms; every other character as it is. UTF-8.
std::string asciiNumberCharacters(std::string_view utf8);

// A number as a person types it into a box: full-width characters as ASCII, every comma
// taken for a thousands separator and dropped, and a yen sign before the number (¥ or ￥,
// also after a leading sign) dropped, as the reading stops at a 円 after it: "1,000",
// "１，０００", "¥1,000" and "￥１，０００" all read 1000.
std::string plainNumberText(std::string_view utf8);

// Whether a text, as plainNumberText gives it, reads as the number it shows: empty, a sign
// or point alone (a number still being typed), or a number the leading-number reading
// takes to its end, with 円 and blanks after it. "12a", "1.2.3" and "abc" do not.
bool readsAsNumber(std::string_view text);

}  // namespace ledger
