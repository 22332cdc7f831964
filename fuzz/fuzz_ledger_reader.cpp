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

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "round trip differs: %s\n", what);
        std::abort();
    }
}

void RoundTripData(const ledger::LedgerFileContents& read) {
    auto m = std::make_unique<ledger::Module1>();
    ledger::FillDaysInMonth(*m);
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= ledger::kDaysInMonth[month]; ++day) {
            m->ItemCodes[month][day] = read.ItemCodes[month][day];
            m->ItemAmounts[month][day] = read.ItemAmounts[month][day];
            m->DayMemos[month][day] = read.DayMemos[month][day];
        }
    bool replaced = false;
    std::string bytes = ledger::FormatLedgerData(*m, &replaced);
    Check(!replaced, "data: a character could not be written back");
    auto again = std::make_unique<ledger::LedgerFileContents>();
    ledger::FileError error;
    Check(ledger::ParseLedgerData(bytes, *again, error), "data: written file does not read");
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= ledger::kDaysInMonth[month]; ++day) {
            for (int row = 1; row <= ledger::kMaxRows; ++row) {
                Check(again->ItemCodes[month][day][row] == read.ItemCodes[month][day][row],
                      "data: code");
                Check(again->ItemAmounts[month][day][row] == read.ItemAmounts[month][day][row],
                      "data: amount");
            }
            Check(again->DayMemos[month][day] == read.DayMemos[month][day], "data: memo");
        }
    Check(ledger::FormatLedgerData(*m) == bytes, "data: second write differs");
}

void RoundTripSettings(const ledger::LedgerFileContents& read) {
    auto m = std::make_unique<ledger::Module1>();
    ledger::ApplyLedgerFiles(*m, read);
    bool replaced = false;
    std::string bytes = ledger::FormatLedgerSettings(*m, read.Categories, &replaced);
    Check(!replaced, "settings: a character could not be written back");
    auto again = std::make_unique<ledger::LedgerFileContents>();
    ledger::FileError error;
    Check(ledger::ParseLedgerSettings(bytes, *again, error),
          "settings: written file does not read");
    Check(again->StartRowCount == read.StartRowCount && again->TargetPeriod == read.TargetPeriod &&
              again->TargetItem == read.TargetItem && again->TargetAmount == read.TargetAmount &&
              again->LeapYear == read.LeapYear && again->AutoLoad == read.AutoLoad &&
              again->LedgerName == read.LedgerName && again->ClosingDay == read.ClosingDay &&
              again->CurrencyUnit == read.CurrencyUnit &&
              again->FavoriteCodes == read.FavoriteCodes && again->Categories == read.Categories,
          "settings: values");
    Check(m->LastCategoryIndex + 1u == read.Categories.size(), "settings: category count");
}

void RoundTripStartup(const ledger::StartupFile& read) {
    bool replaced = false;
    std::string bytes = ledger::FormatStartupFile(read.AutoLoad, read.LedgerName, &replaced);
    Check(!replaced, "startup: a character could not be written back");
    ledger::StartupFile again;
    ledger::FileError error;
    Check(ledger::ParseStartupFile(bytes, again, error), "startup: written file does not read");
    Check(again.AutoLoad == read.AutoLoad && again.LedgerName == read.LedgerName,
          "startup: values");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ledger::FileError error;

    auto data_contents = std::make_unique<ledger::LedgerFileContents>();
    if (ledger::ParseLedgerData(bytes, *data_contents, error)) {
        RoundTripData(*data_contents);
    } else {
        Check(error.record >= 1 && error.record <= ledger::kDataRecords && !error.reason.empty(),
              "data: fault without record or reason");
    }

    auto settings = std::make_unique<ledger::LedgerFileContents>();
    error = {};
    if (ledger::ParseLedgerSettings(bytes, *settings, error)) {
        Check(!settings->Categories.empty() &&
                  settings->Categories.size() <= static_cast<size_t>(ledger::kMaxCategories),
              "settings: category count out of range");
        RoundTripSettings(*settings);
    } else {
        Check(error.record >= 1 && !error.reason.empty(),
              "settings: fault without record or reason");
    }

    ledger::StartupFile startup;
    error = {};
    if (ledger::ParseStartupFile(bytes, startup, error)) {
        RoundTripStartup(startup);
    } else {
        Check(error.record == 1 && !error.reason.empty(),
              "startup: fault without record or reason");
    }
    return 0;
}
