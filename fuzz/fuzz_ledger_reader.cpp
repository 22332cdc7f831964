// Feeds arbitrary bytes to the three file readers. Whatever reads without a fault must
// be written and read again to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "ledger/LedgerFiles.h"

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "round trip differs: %s\n", what);
        std::abort();
    }
}

void roundTripData(const ledger::LedgerFileContents& read) {
    auto m = std::make_unique<ledger::LedgerState>();
    ledger::fillDaysInMonth(*m);
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= ledger::kDaysInMonth[month]; ++day) {
            m->itemCodes[month][day] = read.itemCodes[month][day];
            m->itemAmounts[month][day] = read.itemAmounts[month][day];
            m->dayMemos[month][day] = read.dayMemos[month][day];
        }
    bool replaced = false;
    std::string bytes = ledger::formatLedgerData(*m, &replaced);
    check(!replaced, "data: a character could not be written back");
    auto again = std::make_unique<ledger::LedgerFileContents>();
    ledger::FileError error;
    check(ledger::parseLedgerData(bytes, *again, error), "data: written file does not read");
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= ledger::kDaysInMonth[month]; ++day) {
            for (int row = 1; row <= ledger::kMaxRows; ++row) {
                check(again->itemCodes[month][day][row] == read.itemCodes[month][day][row],
                      "data: code");
                check(again->itemAmounts[month][day][row] == read.itemAmounts[month][day][row],
                      "data: amount");
            }
            check(again->dayMemos[month][day] == read.dayMemos[month][day], "data: memo");
        }
    check(ledger::formatLedgerData(*m) == bytes, "data: second write differs");
}

void roundTripSettings(const ledger::LedgerFileContents& read) {
    auto m = std::make_unique<ledger::LedgerState>();
    ledger::applyLedgerFiles(*m, read);
    bool replaced = false;
    std::string bytes = ledger::formatLedgerSettings(*m, read.categories, &replaced);
    check(!replaced, "settings: a character could not be written back");
    auto again = std::make_unique<ledger::LedgerFileContents>();
    ledger::FileError error;
    check(ledger::parseLedgerSettings(bytes, *again, error),
          "settings: written file does not read");
    check(again->startRowCount == read.startRowCount && again->targetPeriod == read.targetPeriod &&
              again->targetItem == read.targetItem && again->targetAmount == read.targetAmount &&
              again->leapYear == read.leapYear && again->autoLoad == read.autoLoad &&
              again->ledgerName == read.ledgerName && again->closingDay == read.closingDay &&
              again->currencyUnit == read.currencyUnit &&
              again->favoriteCodes == read.favoriteCodes && again->categories == read.categories,
          "settings: values");
    check(m->lastCategoryIndex + 1u == read.categories.size(), "settings: category count");
}

void roundTripStartup(const ledger::StartupFile& read) {
    bool replaced = false;
    std::string bytes = ledger::formatStartupFile(read.autoLoad, read.ledgerName, &replaced);
    check(!replaced, "startup: a character could not be written back");
    ledger::StartupFile again;
    ledger::FileError error;
    check(ledger::parseStartupFile(bytes, again, error), "startup: written file does not read");
    check(again.autoLoad == read.autoLoad && again.ledgerName == read.ledgerName,
          "startup: values");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ledger::FileError error;

    auto data_contents = std::make_unique<ledger::LedgerFileContents>();
    if (ledger::parseLedgerData(bytes, *data_contents, error)) {
        roundTripData(*data_contents);
    } else {
        check(error.record >= 1 && error.record <= ledger::kDataRecords && !error.reason.empty(),
              "data: fault without record or reason");
    }

    auto settings = std::make_unique<ledger::LedgerFileContents>();
    error = {};
    if (ledger::parseLedgerSettings(bytes, *settings, error)) {
        check(!settings->categories.empty() &&
                  settings->categories.size() <= static_cast<size_t>(ledger::kMaxCategories),
              "settings: category count out of range");
        roundTripSettings(*settings);
    } else {
        check(error.record >= 1 && !error.reason.empty(),
              "settings: fault without record or reason");
    }

    ledger::StartupFile startup;
    error = {};
    if (ledger::parseStartupFile(bytes, startup, error)) {
        roundTripStartup(startup);
    } else {
        check(error.record == 1 && !error.reason.empty(),
              "startup: fault without record or reason");
    }
    return 0;
}
