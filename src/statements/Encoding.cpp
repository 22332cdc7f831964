#include "statements/Encoding.h"

#include <algorithm>
#include <cstdint>

#include "ledger/Cp932.h"
#include "statements/Words.h"

namespace statements {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleBom = "\xFF\xFE";
constexpr std::string_view kUtf16BigBom = "\xFE\xFF";

// The 1-based line of a byte offset.
int lineOf(std::string_view bytes, std::size_t offset) {
    offset = std::min(offset, bytes.size());
    return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + offset, '\n'));
}

void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 without its byte-order mark to UTF-8; false at an odd length or a lone surrogate.
bool decodeUtf16(std::string_view bytes, bool bigEndian, std::string& out) {
    if (bytes.size() % 2 != 0) return false;
    out.reserve(bytes.size() * 3 / 2);
    auto unit = [&](std::size_t i) -> uint32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        uint32_t c = unit(i);
        if (c >= 0xDC00 && c <= 0xDFFF) return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 3 >= bytes.size()) return false;
            const uint32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        appendUtf8(out, c);
    }
    return true;
}

// UTF-16 written without a byte-order mark: NUL bytes in every other place of the first ones.
// Returns 1 for little-endian, 2 for big-endian, 0 for neither.
int utf16WithoutBom(std::string_view bytes) {
    const std::size_t n = std::min<std::size_t>(bytes.size(), 512) & ~std::size_t{1};
    if (n < 4) return 0;
    std::size_t evenNul = 0, oddNul = 0;
    for (std::size_t i = 0; i < n; i += 2) {
        evenNul += bytes[i] == '\0';
        oddNul += bytes[i + 1] == '\0';
    }
    const std::size_t pairs = n / 2;
    // Text in UTF-8 or CP932 holds no NUL at all; the digits, commas and line breaks of a
    // statement in UTF-16 put one in at least a third of the characters, on one side.
    if (oddNul * 3 >= pairs && evenNul * 10 <= oddNul) return 1;
    if (evenNul * 3 >= pairs && oddNul * 10 <= evenNul) return 2;
    return 0;
}

// The offset of the first byte that begins no valid UTF-8 character, or npos.
std::size_t firstBadUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF;  // the second byte's range
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return i;
        }
        if (i + length > n) return i;
        if (p[i + 1] < low || p[i + 1] > high) return i;
        for (std::size_t k = 2; k < length; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return i;
        i += length;
    }
    return std::string_view::npos;
}

}  // namespace

std::string_view encodingName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return "UTF-8";
        case TextEncoding::Utf8WithBom:
            return "UTF-8（BOM付き）";
        case TextEncoding::Cp932:
            return "Shift-JIS";
        case TextEncoding::Utf16:
            return "UTF-16";
    }
    return "";
}

bool isValidUtf8(std::string_view bytes) { return firstBadUtf8(bytes) == std::string_view::npos; }

bool decodeText(std::string_view bytes, DecodedText& out, std::string& reason, int& line) {
    out = DecodedText{};
    reason.clear();
    line = 0;
    if (bytes.size() > kMaxStatementBytes) {
        reason = words::kTooLarge;
        return false;
    }
    if (bytes.starts_with(kUtf8Bom)) {
        const std::string_view rest = bytes.substr(kUtf8Bom.size());
        const std::size_t bad = firstBadUtf8(rest);
        if (bad != std::string_view::npos) {
            reason = words::kUnknownEncoding;
            line = lineOf(rest, bad);
            return false;
        }
        out.text.assign(rest);
        out.encoding = TextEncoding::Utf8WithBom;
        return true;
    }
    const bool little = bytes.starts_with(kUtf16LittleBom);
    const bool big = bytes.starts_with(kUtf16BigBom);
    const int bare = little || big ? 0 : utf16WithoutBom(bytes);
    if (little || big || bare != 0) {
        const std::string_view units = bare != 0 ? bytes : bytes.substr(2);
        if (!decodeUtf16(units, big || bare == 2, out.text)) {
            out.text.clear();
            reason = words::kBadUtf16;
            return false;
        }
        out.encoding = TextEncoding::Utf16;
        return true;
    }
    const std::size_t badUtf8 = firstBadUtf8(bytes);
    if (badUtf8 == std::string_view::npos) {
        out.text.assign(bytes);
        out.encoding = TextEncoding::Utf8;
        return true;
    }
    std::size_t badCp932 = 0;
    if (ledger::appendCp932AsUtf8(bytes, out.text, &badCp932)) {
        out.encoding = TextEncoding::Cp932;
        return true;
    }
    out.text.clear();
    reason = words::kUnknownEncoding;
    // The later of the two first faults: the text reads as one of them at least that far.
    line = lineOf(bytes, std::max(badUtf8, badCp932));
    return false;
}

}  // namespace statements
