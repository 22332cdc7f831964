#include "ledger/LedgerFiles.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <type_traits>

#include "ledger/AtomicFile.h"
#include "ledger/Cp932.h"
#include "ledger/Numbers.h"

namespace ledger {
namespace {

// Reasons shown to the user.
constexpr const char* kMissing = "ファイルがありません";
constexpr const char* kUnreadable = "ファイルを読めません";
constexpr const char* kEmpty = "ファイルが空です";
constexpr const char* kTruncated = "ファイルが途中で終わっています";
constexpr const char* kTooFewFields = "項目の数が足りません";
constexpr const char* kTooManyFields = "項目の数が多すぎます";
constexpr const char* kNotNumber = "数値ではありません";
constexpr const char* kNotWhole = "整数ではありません";
constexpr const char* kOutOfRange = "範囲外の値です";
constexpr const char* kNotText = "文字列ではありません";
constexpr const char* kUnclosedQuote = "引用符が閉じていません";
constexpr const char* kAfterQuote = "引用符の後に余分な文字があります";
constexpr const char* kBadEncoding = "文字コードが正しくありません";
constexpr const char* kNoCategory = "項目名がありません";
constexpr const char* kTooManyCategories = "項目名が多すぎます";
constexpr const char* kBadName = "ファイル名に使えない文字があります";
constexpr const char* kNameTooLong = "ファイル名が長すぎます";
constexpr const char* kNotRegularFile = "通常のファイルではありません";
constexpr const char* kTooLarge = "ファイルが大きすぎます";

constexpr const char* kRightQuote = "\xE2\x80\x9D";  // ” stands in for a double quote

constexpr int kDataFields = 2 * kMaxRows + 1;
constexpr int kSettingsFields = 9;
constexpr int kFavoriteFields = kMaxRows;

// ---------------------------------------------------------------------------
// Writing

void appendNumber(std::string& out, unsigned value) {
    char buffer[8];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void appendAmount(std::string& out, float value) {
    if (value == 0 || std::isnan(value)) {
        out.push_back('0');
        return;
    }
    if (std::fabs(value) < 1e9f && value == std::trunc(value)) {
        // Whole amounts, the usual case: plain digits.
        char buffer[16];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long>(value));
        out.append(buffer, result.ptr);
        return;
    }
    out += amountFileText(value);
}

// A text field between double quotes; a double quote inside becomes ”.
void appendText(std::string& out, std::string_view text) {
    out.push_back('"');
    for (std::size_t start = 0;;) {
        std::size_t quote = text.find('"', start);
        if (quote == std::string_view::npos) {
            out.append(text.substr(start));
            break;
        }
        out.append(text.substr(start, quote - start));
        out += kRightQuote;
        start = quote + 1;
    }
    out.push_back('"');
}

void endRecord(std::string& out) { out += "\r\n"; }

// A name whose files stay in the working directory. Names from older files may hold
// characters the settings dialog refuses, but no folder and no control character.
bool namesLocalFile(std::string_view name) {
    return name.find('/') == std::string_view::npos && !holdsControlCharacter(name);
}

// Why a ledger name read from a file cannot name the ledger; null when it can.
const char* ledgerNameFault(std::string_view name) {
    if (!namesLocalFile(name)) return kBadName;
    if (name.size() > kMaxLedgerNameBytes) return kNameTooLong;
    return nullptr;
}

SaveResult refuse(const std::string& file, const char* reason) {
    SaveResult result;
    result.error = FileError{file, 0, reason};
    return result;
}

// ---------------------------------------------------------------------------
// Reading

enum class FieldEnd { Comma, Line, File };

struct Field {
    std::string_view text;  // without the quotes, blanks around an unquoted field removed
    bool quoted = false;
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Splits bytes into fields and records. The delimiters are ASCII bytes that CP932
// never uses as the second byte of a character, so this works on the raw file bytes.
class Tokenizer {
  public:
    explicit Tokenizer(std::string_view text) : bytes(text) {}

    bool atEnd() const { return pos >= bytes.size(); }

    // True when only blanks and line ends are left.
    bool onlyBlankLinesLeft() const {
        for (std::size_t i = pos; i < bytes.size(); ++i) {
            char c = bytes[i];
            if (!isBlank(c) && c != '\r' && c != '\n') return false;
        }
        return true;
    }

    // Reads one field and what ends it; on a fault sets *reason and returns false.
    bool next(Field& field, FieldEnd& end, const char** reason) {
        while (pos < bytes.size() && isBlank(bytes[pos])) ++pos;
        if (pos < bytes.size() && bytes[pos] == '"') {
            std::size_t close = bytes.find('"', pos + 1);
            if (close == std::string_view::npos) {
                *reason = kUnclosedQuote;
                return false;
            }
            field.text = bytes.substr(pos + 1, close - pos - 1);
            field.quoted = true;
            pos = close + 1;
            while (pos < bytes.size() && isBlank(bytes[pos])) ++pos;
            if (!takeEnd(end)) {
                *reason = kAfterQuote;
                return false;
            }
            return true;
        }
        std::size_t start = pos;
        while (pos < bytes.size()) {
            char c = bytes[pos];
            if (c == ',' || c == '\n' ||
                (c == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n'))
                break;
            ++pos;
        }
        std::size_t stop = pos;
        while (stop > start && isBlank(bytes[stop - 1])) --stop;
        field.text = bytes.substr(start, stop - start);
        field.quoted = false;
        takeEnd(end);
        return true;
    }

  private:
    bool takeEnd(FieldEnd& end) {
        if (pos >= bytes.size()) {
            end = FieldEnd::File;
        } else if (bytes[pos] == ',') {
            end = FieldEnd::Comma;
            ++pos;
        } else if (bytes[pos] == '\n') {
            end = FieldEnd::Line;
            ++pos;
        } else if (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') {
            end = FieldEnd::Line;
            pos += 2;
        } else {
            return false;
        }
        return true;
    }

    std::string_view bytes;
    std::size_t pos = 0;
};

struct Failure {
    int record = 0;
    const char* reason = nullptr;
};

// Reads one record of exactly `count` fields into fields[0..count).
bool readRecord(Tokenizer& tokens, int record, int count, Field* fields, Failure& failure) {
    int n = 0;
    FieldEnd end = FieldEnd::Comma;
    while (end == FieldEnd::Comma) {
        Field field;
        const char* reason = nullptr;
        if (!tokens.next(field, end, &reason)) {
            failure = {record, reason};
            return false;
        }
        if (n < count) fields[n] = field;
        ++n;
    }
    if (n < count) {
        failure = {record, end == FieldEnd::File ? kTruncated : kTooFewFields};
        return false;
    }
    if (n > count) {
        failure = {record, kTooManyFields};
        return false;
    }
    return true;
}

// A number as the files hold it: an optional sign, digits with at most one ".", at
// least one digit, an optional exponent E or D with optional sign. Blanks are already
// removed. Writes the form std::from_chars reads into clean.
bool cleanNumber(std::string_view text, std::string& clean) {
    clean.clear();
    std::size_t i = 0;
    if (!readSignedDigits(text, i, clean, false)) return false;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        clean.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) clean.push_back(text[i++]);
        bool exponentDigits = false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            clean.push_back(text[i]);
            exponentDigits = true;
        }
        if (!exponentDigits) return false;
    }
    return i == text.size();
}

// Short runs of plain digits, by far the most common field, need no general conversion.
bool smallDigits(std::string_view text, unsigned& value) {
    if (text.empty() || text.size() > 7) return false;
    unsigned v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    value = v;
    return true;
}

const char* readAmount(const Field& field, float& value, std::string& scratch) {
    if (field.quoted) return kNotNumber;
    unsigned small;
    if (smallDigits(field.text, small)) {
        value = static_cast<float>(small);  // exact below 2^24
        return nullptr;
    }
    if (!cleanNumber(field.text, scratch)) return kNotNumber;
    auto result = std::from_chars(scratch.data(), scratch.data() + scratch.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large for single precision, or so small that it becomes 0 or a denormal.
        static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
        value = strtof_l(scratch.c_str(), nullptr, c_locale);
        if (std::isinf(value)) return kOutOfRange;
        return nullptr;
    }
    if (result.ec != std::errc() || result.ptr != scratch.data() + scratch.size())
        return kNotNumber;
    if (!std::isfinite(value)) return kOutOfRange;
    return nullptr;
}

// A whole number in 0..255 (category codes and 8-bit settings).
const char* readByte(const Field& field, uint8_t& value, std::string& scratch) {
    if (field.quoted) return kNotNumber;
    unsigned small;
    if (smallDigits(field.text, small)) {
        if (small > 255) return kOutOfRange;
        value = static_cast<uint8_t>(small);
        return nullptr;
    }
    if (!cleanNumber(field.text, scratch)) return kNotNumber;
    double number = 0;
    auto result = std::from_chars(scratch.data(), scratch.data() + scratch.size(), number);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the double range, or a tiny fraction.
        return scratch.find("e-") != std::string::npos ? kNotWhole : kOutOfRange;
    }
    if (result.ec != std::errc() || result.ptr != scratch.data() + scratch.size())
        return kNotNumber;
    if (number != std::floor(number)) return kNotWhole;
    if (number < 0 || number > 255) return kOutOfRange;
    value = static_cast<uint8_t>(number);
    return nullptr;
}

// Text fields are gathered as views of the raw CP932 bytes while parsing and converted at
// the end, each straight into its string: the first field in file order that is not CP932
// names the record, after every fault of the numbers. Many megabytes of text (a year of
// long memos) are converted by a few threads at once, each taking a run of fields.
class TextBatch {
  public:
    void add(std::string_view raw, int record, std::string* target) {
        fields.push_back(Text{raw, record, target});
        bytes += raw.size();
    }

    bool convert(Failure& failure) {
        const std::size_t runs =
            bytes < kBytesPerThread
                ? 1
                : std::min<std::size_t>({kMostThreads, bytes / kBytesPerThread,
                                         std::max(1u, std::thread::hardware_concurrency())});
        // Run r holds fields [bounds[r], bounds[r + 1]), of about equal bytes.
        std::vector<std::size_t> bounds{0};
        std::size_t taken = 0;
        for (std::size_t i = 0; i < fields.size() && bounds.size() < runs; ++i) {
            taken += fields[i].raw.size();
            if (taken * runs >= bytes * bounds.size()) bounds.push_back(i + 1);
        }
        bounds.push_back(fields.size());
        std::vector<std::optional<Failure>> failures(bounds.size() - 1);
        std::vector<std::thread> threads;
        for (std::size_t r = 1; r + 1 < bounds.size(); ++r) {
            auto work = [this, &bounds, &failures, r] {
                failures[r] = convertRun(bounds[r], bounds[r + 1]);
            };
            try {
                threads.emplace_back(work);
            } catch (const std::system_error&) {
                work();  // no thread to be had: done here
            }
        }
        failures[0] = convertRun(bounds[0], bounds[1]);
        for (std::thread& thread : threads) thread.join();
        for (const std::optional<Failure>& failed : failures) {
            if (failed) {
                failure = *failed;
                return false;
            }
        }
        return true;
    }

  private:
    static constexpr std::size_t kBytesPerThread = std::size_t{1} << 20;
    static constexpr std::size_t kMostThreads = 4;

    std::optional<Failure> convertRun(std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const Text& field = fields[i];
            field.target->clear();
            if (!appendCp932AsUtf8(field.raw, *field.target))
                return Failure{field.record, kBadEncoding};
        }
        return std::nullopt;
    }

    struct Text {
        std::string_view raw;
        int record = 0;
        std::string* target = nullptr;
    };
    std::vector<Text> fields;
    std::size_t bytes = 0;
};

bool fail(FileError& error, const Failure& failure) {
    error.record = failure.record;
    error.reason = failure.reason;
    return false;
}

bool fail(FileError& error, int record, const char* reason) {
    return fail(error, Failure{record, reason});
}

bool parseSettingsRecord(Tokenizer& tokens, LedgerFileContents& out, TextBatch& texts,
                         FileError& error, std::string& scratch) {
    Field f[kSettingsFields];
    Failure failure;
    if (!readRecord(tokens, 1, kSettingsFields, f, failure)) return fail(error, failure);
    uint8_t targetPeriod = 0;
    uint8_t* bytes[] = {&out.startRowCount, &targetPeriod, &out.targetItem, nullptr, &out.leapYear,
                        &out.autoLoad,      nullptr,       &out.closingDay, nullptr};
    for (int i = 0; i < kSettingsFields; ++i) {
        const char* reason = nullptr;
        if (bytes[i]) {
            reason = readByte(f[i], *bytes[i], scratch);
        } else if (i == 3) {
            reason = readAmount(f[i], out.targetAmount, scratch);
        } else if (!f[i].quoted) {
            reason = kNotText;
        }
        if (reason) return fail(error, 1, reason);
    }
    out.targetPeriod = static_cast<TargetPeriod>(targetPeriod);
    texts.add(f[6].text, 1, &out.ledgerName);
    texts.add(f[8].text, 1, &out.currencyUnit);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------

namespace {

// One record of the data file, a day's, as UTF-8 text appended to out.
void appendDayRecord(const LedgerState& m, int month, int day, std::string& out) {
    for (int row = 1; row <= kMaxRows; ++row) {
        appendNumber(out, m.itemCodes[month][day][row]);
        out.push_back(',');
        appendAmount(out, m.itemAmounts[month][day][row]);
        out.push_back(',');
    }
    appendText(out, m.dayMemos[month][day]);
    endRecord(out);
}

struct DayOfYear {
    int month = 0;
    int day = 0;
};

// The days of the data file's records, in file order.
const std::vector<DayOfYear>& daysOfRecords() {
    static const std::vector<DayOfYear> days = [] {
        std::vector<DayOfYear> all;
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= kDaysInMonth[month]; ++day) all.push_back({month, day});
        return all;
    }();
    return days;
}

// The records [begin, end) in CP932, appended to out. Each record's text is made in scratch
// and converted on its own: a record ends in three ASCII bytes ("\"\r\n"), which no
// character, nor anything that is no UTF-8 character, reaches across, so the bytes are
// those of the whole text converted at once.
void appendRecordsAsCp932(const LedgerState& m, std::size_t begin, std::size_t end,
                          std::string& out, bool& replaced) {
    std::string scratch;
    for (std::size_t i = begin; i < end; ++i) {
        const DayOfYear& d = daysOfRecords()[i];
        scratch.clear();
        appendDayRecord(m, d.month, d.day, scratch);
        appendUtf8AsCp932(scratch, out, &replaced);
    }
}

// Above this many bytes of memos the records are made by a few threads at once, each a run
// of days of about equal bytes into a string of its own, joined at the end.
constexpr std::size_t kFormatBytesPerThread = std::size_t{1} << 20;
constexpr std::size_t kMostFormatThreads = 4;

std::size_t memoBytesOf(const LedgerState& m) {
    std::size_t bytes = 0;
    for (const DayOfYear& d : daysOfRecords()) bytes += m.dayMemos[d.month][d.day].size();
    return bytes;
}

}  // namespace

void formatLedgerDataText(const LedgerState& m, std::string& out) {
    const std::size_t memoBytes = memoBytesOf(m);
    out.clear();
    out.reserve(kDataRecords * 48 + memoBytes + memoBytes / 8);
    for (const DayOfYear& d : daysOfRecords()) appendDayRecord(m, d.month, d.day, out);
}

std::string formatLedgerDataText(const LedgerState& m) {
    std::string out;
    formatLedgerDataText(m, out);
    return out;
}

void formatLedgerData(const LedgerState& m, std::string& out, bool* replaced) {
    const std::vector<DayOfYear>& days = daysOfRecords();
    const std::size_t memoBytes = memoBytesOf(m);
    const std::size_t runs =
        memoBytes < kFormatBytesPerThread
            ? 1
            : std::min<std::size_t>({kMostFormatThreads, memoBytes / kFormatBytesPerThread,
                                     std::max(1u, std::thread::hardware_concurrency())});
    // Run r makes records [bounds[r], bounds[r + 1]), of about equal memo bytes.
    std::vector<std::size_t> bounds{0};
    std::size_t taken = 0;
    for (std::size_t i = 0; i < days.size() && bounds.size() < runs; ++i) {
        taken += m.dayMemos[days[i].month][days[i].day].size();
        if (taken * runs >= memoBytes * bounds.size()) bounds.push_back(i + 1);
    }
    bounds.push_back(days.size());
    const std::size_t count = bounds.size() - 1;
    // CP932 takes no more bytes than the UTF-8 for all but double quotes (two bytes for ”).
    out.clear();
    out.reserve((kDataRecords * 48 + memoBytes) / count + 64);
    std::vector<std::string> pieces(count);
    std::vector<char> pieceReplaced(count, 0);
    std::vector<std::thread> threads;
    for (std::size_t r = 1; r < count; ++r) {
        auto work = [&m, &bounds, &pieces, &pieceReplaced, memoBytes, count, r] {
            bool any = false;
            pieces[r].reserve((kDataRecords * 48 + memoBytes) / count + 64);
            appendRecordsAsCp932(m, bounds[r], bounds[r + 1], pieces[r], any);
            pieceReplaced[r] = any;
        };
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            work();  // no thread to be had: done here
        }
    }
    bool any = false;
    appendRecordsAsCp932(m, bounds[0], bounds[1], out, any);
    for (std::thread& thread : threads) thread.join();
    std::size_t total = out.size();
    for (std::size_t r = 1; r < count; ++r) total += pieces[r].size();
    out.reserve(total);
    for (std::size_t r = 1; r < count; ++r) {
        out += pieces[r];
        any = any || pieceReplaced[r];
        std::string().swap(pieces[r]);  // freed as soon as it is copied
    }
    if (any && replaced) *replaced = true;
}

std::string formatLedgerData(const LedgerState& m, bool* replaced) {
    std::string out;
    formatLedgerData(m, out, replaced);
    return out;
}

std::string formatLedgerSettingsText(const LedgerState& m,
                                     const std::vector<std::string>& categories) {
    std::string out;
    appendNumber(out, m.startRowCount);
    out.push_back(',');
    appendNumber(out, static_cast<uint8_t>(m.targetPeriod));
    out.push_back(',');
    appendNumber(out, m.targetItem);
    out.push_back(',');
    appendAmount(out, m.targetAmount);
    out.push_back(',');
    appendNumber(out, m.leapYear);
    out.push_back(',');
    appendNumber(out, m.autoLoad);
    out.push_back(',');
    appendText(out, m.ledgerName);
    out.push_back(',');
    appendNumber(out, m.closingDay);
    out.push_back(',');
    appendText(out, m.currencyUnit);
    endRecord(out);
    for (int row = 1; row <= kMaxRows; ++row) {
        appendNumber(out, m.favoriteCodes[row]);
        if (row < kMaxRows) out.push_back(',');
    }
    endRecord(out);
    for (const std::string& name : categories) {
        appendText(out, name);
        endRecord(out);
    }
    return out;
}

std::string formatLedgerSettings(const LedgerState& m, const std::vector<std::string>& categories,
                                 bool* replaced) {
    return utf8ToCp932(formatLedgerSettingsText(m, categories), replaced);
}

std::string formatStartupFile(uint8_t autoLoad, const std::string& ledgerName, bool* replaced) {
    std::string out;
    appendNumber(out, autoLoad);
    out.push_back(',');
    appendText(out, ledgerName);
    endRecord(out);
    return utf8ToCp932(out, replaced);
}

bool parseLedgerData(std::string_view bytes, LedgerFileContents& out, FileError& error) {
    if (bytes.empty()) return fail(error, 1, kEmpty);
    Tokenizer tokens(bytes);
    TextBatch texts;
    std::string scratch;
    Field f[kDataFields];
    Failure failure;
    int record = 0;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= kDaysInMonth[month]; ++day) {
            ++record;
            if (tokens.atEnd()) return fail(error, record, kTruncated);
            if (!readRecord(tokens, record, kDataFields, f, failure)) return fail(error, failure);
            for (int row = 1; row <= kMaxRows; ++row) {
                const char* reason =
                    readByte(f[2 * row - 2], out.itemCodes[month][day][row], scratch);
                if (!reason)
                    reason = readAmount(f[2 * row - 1], out.itemAmounts[month][day][row], scratch);
                if (reason) return fail(error, record, reason);
            }
            if (!f[kDataFields - 1].quoted) return fail(error, record, kNotText);
            texts.add(f[kDataFields - 1].text, record, &out.dayMemos[month][day]);
        }
    }
    if (!texts.convert(failure)) return fail(error, failure);
    return true;
}

bool parseLedgerSettings(std::string_view bytes, LedgerFileContents& out, FileError& error) {
    if (bytes.empty()) return fail(error, 1, kEmpty);
    Tokenizer tokens(bytes);
    TextBatch texts;
    std::string scratch;
    if (!parseSettingsRecord(tokens, out, texts, error, scratch)) return false;

    Field f[kFavoriteFields];
    Failure failure;
    if (tokens.atEnd()) return fail(error, 2, kTruncated);
    if (!readRecord(tokens, 2, kFavoriteFields, f, failure)) return fail(error, failure);
    for (int row = 1; row <= kMaxRows; ++row) {
        if (const char* reason = readByte(f[row - 1], out.favoriteCodes[row], scratch))
            return fail(error, 2, reason);
    }

    std::vector<std::string_view> names;  // raw bytes, converted below
    int record = 2;
    while (!tokens.onlyBlankLinesLeft()) {
        ++record;
        if (names.size() == static_cast<std::size_t>(kMaxCategories))
            return fail(error, record, kTooManyCategories);
        Field name;
        if (!readRecord(tokens, record, 1, &name, failure)) return fail(error, failure);
        if (!name.quoted) return fail(error, record, kNotText);
        names.push_back(name.text);
    }
    if (names.empty()) return fail(error, 3, kNoCategory);
    std::vector<std::string> categories(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        texts.add(names[i], 3 + static_cast<int>(i), &categories[i]);
    }
    if (!texts.convert(failure)) return fail(error, failure);
    if (const char* reason = ledgerNameFault(out.ledgerName)) return fail(error, 1, reason);
    out.categories = std::move(categories);
    return true;
}

bool parseStartupFile(std::string_view bytes, StartupFile& out, FileError& error) {
    if (bytes.empty()) return fail(error, 1, kEmpty);
    Tokenizer tokens(bytes);
    Field f[2];
    Failure failure;
    std::string scratch;
    if (!readRecord(tokens, 1, 2, f, failure)) return fail(error, failure);
    if (const char* reason = readByte(f[0], out.autoLoad, scratch)) return fail(error, 1, reason);
    if (!f[1].quoted) return fail(error, 1, kNotText);
    auto name = cp932ToUtf8(f[1].text);
    if (!name) return fail(error, 1, kBadEncoding);
    if (const char* reason = ledgerNameFault(*name)) return fail(error, 1, reason);
    out.ledgerName = std::move(*name);
    return true;
}

SaveResult saveFileBytes(const std::string& file, const std::string& bytes, bool replaced) {
    SaveResult result;
    result.charactersReplaced = replaced;
    std::string reason = replaceFile(file, bytes);
    if (!reason.empty()) {
        result.error = FileError{file, 0, reason};
        return result;
    }
    result.ok = true;
    return result;
}

namespace {

// Why the data file of m cannot be saved; null when it can (its size is checked later).
const char* dataFileFault(const LedgerState& m) {
    return namesLocalFile(m.ledgerName) ? nullptr : kBadName;
}

const char* settingsFileFault(const LedgerState& m, const std::vector<std::string>& categories) {
    if (!namesLocalFile(m.ledgerName)) return kBadName;
    if (categories.empty()) return kNoCategory;
    if (categories.size() > static_cast<std::size_t>(kMaxCategories)) return kTooManyCategories;
    return nullptr;
}

// One file of a prepared save checked; false when it is refused, for its fault or for its
// size (the reader refuses larger files: such a save would leave a ledger that cannot open).
bool checkFile(const PreparedFile& file, std::size_t maxBytes, SaveResult& refusal) {
    if (file.fault) {
        refusal = refuse(file.name, file.fault);
        return false;
    }
    if (file.bytes.size() > maxBytes) {
        refusal = refuse(file.name, kTooLarge);
        return false;
    }
    return true;
}

}  // namespace

PreparedSave prepareLedgerSave(const LedgerState& m, const std::vector<std::string>& categories,
                               bool data, bool settings, std::string memory) {
    PreparedSave save;
    if (data) {
        PreparedFile& file = save.data.emplace();
        file.name = m.ledgerName + kDataSuffix;
        file.fault = dataFileFault(m);
        file.bytes = std::move(memory);
        if (!file.fault) formatLedgerData(m, file.bytes, &file.replaced);
    }
    if (settings) {
        PreparedFile& file = save.settings.emplace();
        file.name = m.ledgerName + kSettingsSuffix;
        file.fault = settingsFileFault(m, categories);
        if (!file.fault) file.bytes = formatLedgerSettings(m, categories, &file.replaced);
    }
    if (data && !m.importMemory.empty()) {
        PreparedFile& file = save.imports.emplace();
        file.name = m.ledgerName + kImportSuffix;
        file.bytes = m.importMemory;  // UTF-8 as it is
    }
    return save;
}

SaveResult writePreparedSave(PreparedSave& save) {
    // Both files are checked, the data file first, before anything is written.
    SaveResult refusal;
    if (save.data && !checkFile(*save.data, kMaxDataFileBytes, refusal)) return refusal;
    if (save.settings && !checkFile(*save.settings, kMaxSettingsFileBytes, refusal)) return refusal;
    if (save.imports && !checkFile(*save.imports, kMaxImportFileBytes, refusal)) return refusal;
    SaveResult result;
    // A failed save may still have put new files in place (a folder that could not be
    // flushed after the renames): what is on disk then is said too.
    const auto sayWhatIsOnDisk = [&] {
        if (save.data && readWholeFile(save.data->name, kMaxDataFileBytes) == save.data->bytes)
            result.dataBytes = save.data->bytes;
        if (save.settings &&
            readWholeFile(save.settings->name, kMaxSettingsFileBytes) == save.settings->bytes)
            result.settingsBytes = save.settings->bytes;
        if (save.imports &&
            readWholeFile(save.imports->name, kMaxImportFileBytes) == save.imports->bytes)
            result.importBytes = save.imports->bytes;
    };
    if (save.data && (save.settings || save.imports)) {
        result.charactersReplaced =
            save.data->replaced || (save.settings && save.settings->replaced);
        std::vector<FileReplacement> unit{{save.data->name, save.data->bytes}};
        if (save.settings) unit.push_back({save.settings->name, save.settings->bytes});
        if (save.imports) unit.push_back({save.imports->name, save.imports->bytes});
        const ReplaceFailure failure = replaceFiles(unit);
        if (!failure.reason.empty()) {
            result.error = FileError{failure.path, 0, failure.reason};
            sayWhatIsOnDisk();
            return result;
        }
        result.ok = true;
    } else if (save.data) {
        result = saveFileBytes(save.data->name, save.data->bytes, save.data->replaced);
    } else if (save.settings) {
        result = saveFileBytes(save.settings->name, save.settings->bytes, save.settings->replaced);
    } else {
        result.ok = true;
    }
    if (!result.ok) {
        sayWhatIsOnDisk();
        return result;
    }
    if (save.data) result.dataBytes = std::move(save.data->bytes);
    if (save.settings) result.settingsBytes = std::move(save.settings->bytes);
    if (save.imports) result.importBytes = std::move(save.imports->bytes);
    return result;
}

void finishLedgerSave(LedgerState& m, const SaveResult& saved) {
    if (!saved.ok) return;
    if (saved.dataBytes) m.dataDirty = false;
    if (saved.settingsBytes) m.settingsDirty = false;
}

SaveResult saveLedgerFiles(LedgerState& m, const std::vector<std::string>& categories, bool data,
                           bool settings) {
    PreparedSave save = prepareLedgerSave(m, categories, data, settings);
    SaveResult result = writePreparedSave(save);
    finishLedgerSave(m, result);
    return result;
}

SaveResult saveLedgerData(LedgerState& m) { return saveLedgerFiles(m, {}, true, false); }

SaveResult saveLedgerSettings(LedgerState& m, const std::vector<std::string>& categories) {
    return saveLedgerFiles(m, categories, false, true);
}

const char* readFailureReason(ReadFailure failure) {
    switch (failure) {
        case ReadFailure::Missing:
            return kMissing;
        case ReadFailure::NotRegularFile:
            return kNotRegularFile;
        case ReadFailure::TooLarge:
            return kTooLarge;
        default:
            return kUnreadable;
    }
}

bool readLedgerFile(const std::string& file, std::size_t maxBytes, std::string& bytes,
                    FileError& error, FollowLinks links) {
    ReadFailure failure = ReadFailure::None;
    auto read = links == FollowLinks::Yes ? readWholeFile(file, maxBytes, &failure)
                                          : readWholeFileNoFollow(file, maxBytes, &failure);
    if (!read) {
        error = FileError{file, 0, readFailureReason(failure)};
        return false;
    }
    bytes = std::move(*read);
    return true;
}

LedgerReadResult readLedgerFiles(const std::string& name) {
    LedgerReadResult result;
    std::string dataFile = name + kDataSuffix;
    std::string settingsFile = name + kSettingsSuffix;
    if (!namesLocalFile(name)) {
        result.error = FileError{dataFile, 0, kBadName};
        return result;
    }
    // A save cut off between the two files is finished first, so that the files read are
    // both old or both new.
    if (std::string reason = finishInterruptedReplacement(dataFile); !reason.empty()) {
        result.error = FileError{dataFile, 0, reason};
        return result;
    }
    return readLedgerFilePair(dataFile, settingsFile, FollowLinks::Yes, name + kImportSuffix);
}

LedgerReadResult readLedgerFilePair(const std::string& dataFile, const std::string& settingsFile,
                                    FollowLinks links, const std::string& importFile) {
    LedgerReadResult result;
    auto contents = std::make_unique<LedgerFileContents>();
    if (!readLedgerFile(dataFile, kMaxDataFileBytes, result.dataBytes, result.error, links))
        return result;
    if (!parseLedgerData(result.dataBytes, *contents, result.error)) {
        result.error.file = dataFile;
        return result;
    }
    if (!readLedgerFile(settingsFile, kMaxSettingsFileBytes, result.settingsBytes, result.error,
                        links))
        return result;
    if (!parseLedgerSettings(result.settingsBytes, *contents, result.error)) {
        result.error.file = settingsFile;
        return result;
    }
    // The import memory may come from another computer: never through a link.
    if (!importFile.empty() && pathExists(importFile)) {
        if (!readLedgerFile(importFile, kMaxImportFileBytes, result.importBytes, result.error,
                            FollowLinks::No))
            return result;
        contents->importMemory = result.importBytes;
    }
    result.contents = std::move(contents);
    return result;
}

namespace {

// The memos and the category list are copied from a const block and moved from another.
template <typename Contents>
void applyContents(LedgerState& m, Contents&& contents) {
    constexpr bool take = !std::is_const_v<std::remove_reference_t<Contents>>;
    auto pass = [](auto& field) -> decltype(auto) {
        if constexpr (take) {
            return std::move(field);
        } else {
            return static_cast<const std::remove_reference_t<decltype(field)>&>(field);
        }
    };
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= kDaysInMonth[month]; ++day) {
            for (int row = 1; row <= kMaxRows; ++row) {
                m.itemCodes[month][day][row] = contents.itemCodes[month][day][row];
                m.itemAmounts[month][day][row] = contents.itemAmounts[month][day][row];
            }
            m.dayMemos[month][day] = pass(contents.dayMemos[month][day]);
        }
    }
    copyYearSettings(m, contents);
    m.leapYear = contents.leapYear;
    m.ledgerName = contents.ledgerName;
    m.lastCategoryIndex =
        static_cast<uint8_t>(contents.categories.empty() ? 0 : contents.categories.size() - 1);
    m.categoryNames = pass(contents.categories);
    m.importMemory = pass(contents.importMemory);
}

}  // namespace

void applyLedgerFiles(LedgerState& m, const LedgerFileContents& contents) {
    applyContents(m, contents);
}

void applyLedgerFiles(LedgerState& m, LedgerFileContents&& contents) {
    applyContents(m, std::move(contents));
}

StartupReadResult readStartupFile() {
    StartupReadResult result;
    // Saves of the folder cut off half-way are finished before anything of it is read.
    finishInterruptedReplacements(".");
    ReadFailure failure = ReadFailure::None;
    auto bytes = readWholeFile(kStartupFileName, kMaxStartupFileBytes, &failure);
    if (!bytes) {
        result.missing = failure == ReadFailure::Missing;
        result.error = FileError{kStartupFileName, 0, readFailureReason(failure)};
        return result;
    }
    StartupFile file;
    if (!parseStartupFile(*bytes, file, result.error)) {
        result.error.file = kStartupFileName;
        return result;
    }
    result.file = std::move(file);
    return result;
}

StartFiles readStartFiles(const std::optional<std::string>& givenLedger) {
    StartFiles files;
    files.startup = readStartupFile();
    const bool autoLoad = files.startup.file && files.startup.file->autoLoad == 1;
    if (givenLedger) {
        files.ledgerName = *givenLedger;
    } else if (autoLoad) {
        files.ledgerName = files.startup.file->ledgerName;
    } else {
        return files;
    }
    files.ledger = readLedgerFiles(files.ledgerName);
    return files;
}

SaveResult writeStartupFile(uint8_t autoLoad, const std::string& ledgerName) {
    if (!namesLocalFile(ledgerName)) return refuse(kStartupFileName, kBadName);
    bool replaced = false;
    std::string bytes = formatStartupFile(autoLoad, ledgerName, &replaced);
    return saveFileBytes(kStartupFileName, bytes, replaced);
}

bool ledgerFilesExist(const std::string& name) {
    finishInterruptedReplacement(name + kDataSuffix);
    return pathExists(name + kDataSuffix) || pathExists(name + kSettingsSuffix) ||
           pathExists(journalPath(name + kDataSuffix));
}

}  // namespace ledger
