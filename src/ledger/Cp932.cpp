#include "ledger/Cp932.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "ledger/Cp932Tables.h"

namespace ledger {
namespace {

using namespace cp932;

// Bytes are converted through a buffer of this many input bytes on the stack and then
// appended: the result is written once, into a string of its final size.
constexpr std::size_t kChunk = 4096;

constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// True when the eight bytes at p are all ASCII.
bool eightAscii(const unsigned char* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & kHighBits) == 0;
}

// Length of the UTF-8 sequence that starts with this byte (1 for a stray byte): what an
// unconvertible sequence skips, as iconv's callers always did.
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    return 1;
}

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// ---------------------------------------------------------------------------
// CP932 to UTF-8

// The number of ASCII bytes from p[pos] on, up to n.
std::size_t asciiRun(const unsigned char* p, std::size_t n, std::size_t pos) {
    const std::size_t start = pos;
    while (pos + 8 <= n && eightAscii(p + pos)) pos += 8;
    while (pos < n && p[pos] < 0x80) ++pos;
    return pos - start;
}

// Appends the UTF-8 of p[0..n) to out; false with *bad at the first byte that begins no
// character (out then holds a part).
bool decode(const unsigned char* p, std::size_t n, std::string& out, std::size_t& bad) {
    char buffer[3 * (kChunk + 1) + 8];
    std::size_t pos = 0;
    while (pos < n) {
        const std::size_t stop = std::min(n, pos + kChunk);
        char* o = buffer;
        while (pos < stop) {
            const unsigned char byte = p[pos];
            if (byte < 0x80) {
                const std::size_t run = asciiRun(p, stop, pos);
                std::memcpy(o, p + pos, run);
                o += run;
                pos += run;
                continue;
            }
            const unsigned row = kLeadRow[byte];
            uint32_t value;
            if (row != 0xFF) {
                // A pair that crosses stop is taken whole.
                value = pos + 1 < n && p[pos + 1] >= kFirstTrail
                            ? kPairs[row * kTrails + (p[pos + 1] - kFirstTrail)]
                            : 0;
                pos += 2;
            } else {
                value = kSingle[byte];
                ++pos;
            }
            if (value == 0) {
                bad = pos - (row != 0xFF ? 2 : 1);
                return false;
            }
            // The character's bytes, and one or more that the next one overwrites.
            std::memcpy(o, &value, sizeof value);
            o += value >> 24;
        }
        out.append(buffer, static_cast<std::size_t>(o - buffer));
    }
    return true;
}

// ---------------------------------------------------------------------------
// UTF-8 to CP932

// Converts in[pos..] into o, one character; returns the new o. A character CP932 cannot
// hold, and a byte sequence that is no UTF-8 character, becomes "?" and skips as many bytes
// as its first byte announces.
inline char* encodeAt(const unsigned char* p, std::size_t n, std::size_t& pos, char* o,
                      bool& replaced) {
    const unsigned char lead = p[pos];
    const std::size_t left = n - pos;
    uint32_t code = 0;
    bool valid = false;
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (left >= 2) {
            valid = continuation(p[pos + 1]);
            code = (lead & 0x1Fu) << 6 | (p[pos + 1] & 0x3Fu);
        }
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        if (left >= 3) {
            const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
            const unsigned char high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
            valid = p[pos + 1] >= low && p[pos + 1] <= high && continuation(p[pos + 2]);
            code = (lead & 0x0Fu) << 12 | (p[pos + 1] & 0x3Fu) << 6 | (p[pos + 2] & 0x3Fu);
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        if (left >= 4) {
            const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
            const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;  // up to U+10FFFF
            valid = p[pos + 1] >= low && p[pos + 1] <= high && continuation(p[pos + 2]) &&
                    continuation(p[pos + 3]);
            code = (lead & 0x07u) << 18 | (p[pos + 1] & 0x3Fu) << 12 | (p[pos + 2] & 0x3Fu) << 6 |
                   (p[pos + 3] & 0x3Fu);
        }
    }
    pos += std::min(utf8Length(lead), left);
    if (valid && code < 0x10000) {
        const uint16_t bytes = kEncode[code];
        if (bytes >= 0x100) {
            *o++ = static_cast<char>(bytes >> 8);
            *o++ = static_cast<char>(bytes & 0xFF);
            return o;
        }
        if (bytes != 0) {
            *o++ = static_cast<char>(bytes);
            return o;
        }
    } else if (valid && code >= 0xE0000 && code <= 0xE007F) {
        return o;  // a tag character: dropped
    }
    *o++ = '?';
    replaced = true;
    return o;
}

// The common case of Japanese text: a run of valid three-byte sequences whose characters
// CP932 holds as two bytes, converted from p[pos] on while pos < stop, each from one load of
// four bytes (so only while a fourth byte is there: the last character of the text goes
// through encodeAt). Stops at the first that is not such a one; returns the new o.
inline char* encodeThreeByteRun(const unsigned char* p, std::size_t n, std::size_t stop,
                                std::size_t& pos, char* o) {
    while (pos < stop && pos + 4 <= n) {
        uint32_t word;
        std::memcpy(&word, p + pos, sizeof word);  // the lead in the low byte
        if ((word & 0xC0C0F0u) != 0x8080E0u) break;
        const uint32_t code = (word & 0x0Fu) << 12 | (word >> 2 & 0xFC0u) | (word >> 16 & 0x3Fu);
        // No overlong forms (below U+0800), no surrogates (U+D800..U+DFFF).
        if (code < 0x800 || code - 0xD800 < 0x800) break;
        const uint16_t bytes = kEncode[code];
        if (bytes < 0x100) break;
        o[0] = static_cast<char>(bytes >> 8);
        o[1] = static_cast<char>(bytes & 0xFF);
        o += 2;
        pos += 3;
    }
    return o;
}

// Converts p[0..n) in chunks; Sink takes each chunk's bytes. A character that crosses a
// chunk's end is converted whole into that chunk.
template <typename Sink>
void encodeChunks(const unsigned char* p, std::size_t n, bool& replaced, Sink&& sink) {
    char buffer[kChunk + 16];
    std::size_t pos = 0;
    while (pos < n) {
        const std::size_t stop = std::min(n, pos + kChunk);
        char* o = buffer;
        while (pos < stop) {
            const unsigned char lead = p[pos];
            if (lead < 0x80) {
                if (pos + 8 <= stop && eightAscii(p + pos)) {
                    std::memcpy(o, p + pos, 8);
                    o += 8;
                    pos += 8;
                } else {
                    *o++ = static_cast<char>(lead);
                    ++pos;
                }
                continue;
            }
            const std::size_t before = pos;
            o = encodeThreeByteRun(p, n, stop, pos, o);
            // Not such a character (or the text's last): one character the general way,
            // never more bytes out than in.
            if (pos == before) o = encodeAt(p, n, pos, o, replaced);
        }
        sink(buffer, static_cast<std::size_t>(o - buffer));
    }
}

}  // namespace

void appendUtf8AsCp932(std::string_view utf8, std::string& out, bool* replaced) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    bool any = false;
    // Never more bytes than the UTF-8; what is left over was never touched.
    out.reserve(out.size() + utf8.size());
    encodeChunks(p, utf8.size(), any,
                 [&out](const char* bytes, std::size_t count) { out.append(bytes, count); });
    if (any && replaced) *replaced = true;
}

std::string utf8ToCp932(std::string_view utf8, bool* replaced) {
    std::string out;
    appendUtf8AsCp932(utf8, out, replaced);
    return out;
}

bool appendCp932AsUtf8(std::string_view cp932, std::string& out, std::size_t* badOffset) {
    const auto* p = reinterpret_cast<const unsigned char*>(cp932.data());
    const std::size_t old = out.size();
    // Text of two-byte characters takes half as many bytes again in UTF-8, the most a
    // ledger's text usually needs; more (half-width kana) grows the string, less leaves
    // room that is given back below.
    out.reserve(old + cp932.size() + cp932.size() / 2);
    std::size_t bad = 0;
    if (!decode(p, cp932.size(), out, bad)) {
        out.resize(old);
        if (badOffset) *badOffset = bad;
        return false;
    }
    if (old == 0 && out.capacity() - out.size() > out.size() / 16) out.shrink_to_fit();
    return true;
}

std::optional<std::string> cp932ToUtf8(std::string_view cp932, std::size_t* badOffset) {
    std::string out;
    if (!appendCp932AsUtf8(cp932, out, badOffset)) return std::nullopt;
    return out;
}

}  // namespace ledger
