#include "ledger/Cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace ledger {
namespace {

// One conversion descriptor per direction and thread, opened on first use.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    iconv_t get() {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        return cd;
    }

  private:
    iconv_t cd;
};

// Length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    return 1;
}

}  // namespace

std::string utf8ToCp932(std::string_view utf8, bool* replaced) {
    thread_local Converter converter("CP932", "UTF-8");
    iconv_t cd = converter.get();

    // Every character takes at most as many bytes in CP932 as in UTF-8.
    std::string out(utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            std::size_t used = static_cast<std::size_t>(outPtr - out.data());
            out.resize(out.size() * 2 + 16);
            outPtr = out.data() + used;
            outLeft = out.size() - used;
            continue;
        }
        // EILSEQ (no CP932 form, or not UTF-8) or EINVAL (cut short at the end):
        // one character becomes "?".
        std::size_t skip = utf8Length(static_cast<unsigned char>(*in));
        if (skip > inLeft) skip = inLeft;
        in += skip;
        inLeft -= skip;
        if (outLeft == 0) {
            std::size_t used = static_cast<std::size_t>(outPtr - out.data());
            out.resize(out.size() + 16);
            outPtr = out.data() + used;
            outLeft = out.size() - used;
        }
        *outPtr++ = '?';
        --outLeft;
        if (replaced) *replaced = true;
    }
    out.resize(static_cast<std::size_t>(outPtr - out.data()));
    return out;
}

std::optional<std::string> cp932ToUtf8(std::string_view cp932, std::size_t* badOffset) {
    thread_local Converter converter("UTF-8", "CP932");
    iconv_t cd = converter.get();

    // A CP932 byte or byte pair becomes at most three bytes of UTF-8.
    std::string out(cp932.size() * 3, '\0');
    char* in = const_cast<char*>(cp932.data());
    std::size_t inLeft = cp932.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    if (inLeft > 0 && iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
        if (badOffset) *badOffset = static_cast<std::size_t>(in - cp932.data());
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(outPtr - out.data()));
    return out;
}

}  // namespace ledger
