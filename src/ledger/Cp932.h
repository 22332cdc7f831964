// Conversion between the program's UTF-8 text and the CP932 bytes of the files
// (glibc iconv "CP932": the Windows form of Shift-JIS, with ～, ①, ￢ and the NEC and
// IBM extensions).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ledger {

// UTF-8 to CP932. A character CP932 cannot hold is written as "?" and *replaced is set.
std::string utf8ToCp932(std::string_view utf8, bool* replaced = nullptr);

// CP932 to UTF-8; empty when the bytes are not valid CP932 (then *badOffset, when
// given, is the offset of the first byte that could not be converted).
std::optional<std::string> cp932ToUtf8(std::string_view cp932, std::size_t* badOffset = nullptr);

}  // namespace ledger
