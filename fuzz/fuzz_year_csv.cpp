// The year's CSV export, from ledger files to what a spreadsheet reads: the input is a
// settings file and a data file, split at the first NUL byte (no NUL: all of it is the
// data file, with categories of its own). Whatever the two files read as is exported,
// and the CSV read back by a strict RFC 4180 reader must give every entry's date,
// category and amount and every day's memo again, with every text cell that a
// spreadsheet would run as a formula guarded by an apostrophe.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/LedgerFiles.h"
#include "ledger/YearCsv.h"

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "CSV round trip differs: %s\n", what);
        std::abort();
    }
}

using Row = std::vector<std::string>;

// RFC 4180: records end in CR LF (the last one too), fields are separated by commas, a
// field in double quotes may hold anything with its double quotes doubled, and a field
// without them holds no double quote, CR or LF. False when text is no such file.
bool readCsv(std::string_view text, std::vector<Row>& rows) {
    std::size_t i = 0;
    while (i < text.size()) {
        Row row;
        for (;;) {
            std::string field;
            if (i < text.size() && text[i] == '"') {
                for (++i;; ++i) {
                    if (i >= text.size()) return false;
                    if (text[i] == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field += '"';
                            ++i;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    field += text[i];
                }
            } else {
                while (i < text.size() && text[i] != ',' && text[i] != '\r') {
                    if (text[i] == '"' || text[i] == '\n') return false;
                    field += text[i++];
                }
            }
            row.push_back(std::move(field));
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            if (text.substr(i, 2) != "\r\n") return false;
            i += 2;
            break;
        }
        rows.push_back(std::move(row));
    }
    return true;
}

// A category or memo cell as typed: the file's rule takes one leading apostrophe off.
std::string typedText(const std::string& cell) {
    check(cell.empty() || std::string_view("=+-@\t\r").find(cell.front()) == std::string::npos,
          "a text cell a spreadsheet would run");
    return !cell.empty() && cell.front() == '\'' ? cell.substr(1) : cell;
}

float amountOf(const std::string& cell) {
    check(!cell.empty() && cell.find_first_not_of("-.0123456789") == std::string::npos,
          "an amount that is no plain number");
    char* end = nullptr;
    const float value = std::strtof(cell.c_str(), &end);
    check(end == cell.c_str() + cell.size(), "an amount that does not read");
    return value;
}

std::string dateOf(const ledger::LedgerState& m, int month, int day) {
    char text[32];
    if (const auto year = ledger::trailingYear(m.ledgerName)) {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", *year, month, day);
    } else {
        std::snprintf(text, sizeof text, "%02d-%02d", month, day);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view dataFile =
        split == std::string_view::npos ? input : input.substr(split + 1);

    auto contents = std::make_unique<ledger::LedgerFileContents>();
    ledger::FileError error;
    if (!ledger::parseLedgerData(dataFile, *contents, error)) return 0;
    contents->categories = {"食費", "=SUM(A1)", "@業者", "-返品", "'引用"};
    contents->ledgerName = "家計簿2024";
    if (split != std::string_view::npos &&
        !ledger::parseLedgerSettings(input.substr(0, split), *contents, error))
        return 0;

    auto m = std::make_unique<ledger::LedgerState>();
    ledger::fillDaysInMonth(*m);
    ledger::applyLedgerFiles(*m, *contents);
    for (int month = 1; month <= 12; ++month) {
        m->dayMemos[month][0] = "day 0 is never exported";
        m->itemCodes[month][0][1] = 1;
    }
    const std::vector<std::string>& categories = contents->categories;
    const std::string csv = ledger::formatYearCsv(*m, categories);

    check(csv.starts_with("\xEF\xBB\xBF"), "no byte-order mark");
    std::vector<Row> rows;
    check(readCsv(std::string_view(csv).substr(3), rows), "not RFC 4180");
    check(!rows.empty() && rows[0] == Row({"日付", "項目", "金額", "メモ"}), "header");
    std::size_t next = 1;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= ledger::kDaysInMonth[month]; ++day) {
            const std::string date = dateOf(*m, month, day);
            std::string memo = m->dayMemos[month][day];
            auto take = [&]() -> const Row& {
                check(next < rows.size(), "a line missing");
                const Row& row = rows[next++];
                check(row.size() == 4, "a line without four fields");
                check(row[0] == date, "date");
                check(typedText(row[3]) == memo, "memo");
                memo.clear();  // on the day's first line only
                return row;
            };
            for (int r = 1; r <= ledger::kMaxRows; ++r) {
                const uint8_t code = m->itemCodes[month][day][r];
                const float amount = m->itemAmounts[month][day][r];
                if (code == 0 && amount == 0) continue;
                const Row& row = take();
                const std::string name =
                    code >= 1 && code <= categories.size() ? categories[code - 1] : std::string();
                check(typedText(row[1]) == name, "category");
                check(amountOf(row[2]) == amount, "amount");
            }
            if (!memo.empty()) {
                const Row& row = take();
                check(row[1].empty() && row[2].empty(), "a memo line with an entry");
            }
        }
    }
    check(next == rows.size(), "lines beyond the year's entries");
    return 0;
}
