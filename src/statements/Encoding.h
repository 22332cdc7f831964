// The bytes of a statement file as UTF-8 text: UTF-8 with or without a byte-order mark,
// Shift-JIS in its Windows form CP932 (through the ledger core's table-driven decoder), or
// UTF-16 with a byte-order mark (or, without one, one with a NUL byte in every other place).
// Text inside the reader is UTF-8 std::string like the ledger core's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace statements {

enum class TextEncoding {
    Utf8,
    Utf8WithBom,
    Cp932,
    Utf16,
};

// "UTF-8", "UTF-8（BOM付き）", "Shift-JIS", "UTF-16": how the window names it.
std::string_view encodingName(TextEncoding encoding);

struct DecodedText {
    std::string text;  // UTF-8, without a byte-order mark
    TextEncoding encoding = TextEncoding::Utf8;
};

// The largest file read: 50 MiB. Larger ones are refused with words::kTooLarge.
inline constexpr std::size_t kMaxStatementBytes = std::size_t{50} * 1024 * 1024;

// False with the reason (and the line, 1-based, of the first byte that cannot be read, or
// 0) when the bytes are none of the encodings. Valid UTF-8 wins over CP932: Japanese text
// in CP932 is almost never valid UTF-8, and ASCII reads the same in both.
bool decodeText(std::string_view bytes, DecodedText& out, std::string& reason, int& line);

// True when the bytes are valid UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view bytes);

}  // namespace statements
