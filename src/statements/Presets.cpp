#include "statements/Presets.h"

#include <algorithm>
#include <array>

#include "statements/Amounts.h"
#include "statements/Words.h"

namespace statements {
namespace {

// ---------------------------------------------------------------------------
// The table

// The two household-book services' exports.
constexpr NotSpendingWhen kHouseholdServiceA[] = {
    {"計算対象", CellMatch::Equals, "0", Exclusion::NotCounted},
    {"振替", CellMatch::Equals, "1", Exclusion::Transfer},
};
constexpr NotSpendingWhen kHouseholdServiceB[] = {
    {"方法", CellMatch::Equals, "income", Exclusion::Income},
    {"方法", CellMatch::Equals, "transfer", Exclusion::Transfer},
    {"方法", CellMatch::Equals, "balance", Exclusion::BalanceAdjustment},
    {"集計の設定", CellMatch::Contains, "含めない", Exclusion::NotCounted},
};
// A passbook: cash taken out, card repayments and transfers between one's own accounts.
constexpr NotSpendingWhen kPassbook[] = {
    {"摘要|お取引内容|取引内容|内容", CellMatch::Contains, "ATM", Exclusion::CashWithdrawal},
    {"摘要|お取引内容|取引内容|内容", CellMatch::Contains, "カード", Exclusion::CardPayment},
    {"摘要|お取引内容|取引内容|内容", CellMatch::Contains, "ｶｰﾄﾞ", Exclusion::CardPayment},
    {"摘要|お取引内容|取引内容|内容", CellMatch::Contains, "クレジット", Exclusion::CardPayment},
    {"摘要|お取引内容|取引内容|内容", CellMatch::Contains, "ｸﾚｼﾞｯﾄ", Exclusion::CardPayment},
    {"摘要|お取引内容|取引内容|内容", CellMatch::Contains, "振替", Exclusion::Transfer},
    {"摘要|お取引内容|取引内容|内容", CellMatch::Contains, "ﾌﾘｶｴ", Exclusion::Transfer},
};

constexpr Preset kPresets[] = {
    // The year as this program writes it (CSVに書き出す): 日付,項目,金額,メモ.
    {.id = "mirutecho-csv",
     .name = "ミルテ帳のCSV",
     .encoding = TextEncoding::Utf8WithBom,
     .linesAboveHeader = 0,
     .date = "日付",
     .description = "メモ",
     .amount = "金額",
     .category = "項目",
     .sign = SignConvention::PositiveIsSpending,
     .whenNegative = Exclusion::None,
     .yearlessDates = true,
     .guardedText = true,
     .skipWithoutAmount = true},
    {.id = "household-service-a",
     .name = "家計簿サービスの書き出し（計算対象・大項目・中項目）",
     .encoding = TextEncoding::Cp932,
     .linesAboveHeader = 0,
     .date = "日付",
     .description = "内容",
     .amount = "金額（円）|金額(円)|金額",
     .category = "大項目",
     .subcategory = "中項目",
     .sourceId = "ID",
     .alsoHeader = "保有金融機関",
     .sign = SignConvention::NegativeIsSpending,
     .whenNegative = Exclusion::Income,
     .notSpending = kHouseholdServiceA},
    {.id = "household-service-b",
     .name = "家計簿サービスの書き出し（方法・カテゴリ・支出）",
     .encoding = TextEncoding::Utf8,
     .linesAboveHeader = 0,
     .date = "日付",
     .description = "お店",
     .description2 = "品目",
     .spending = "支出",
     .income = "収入",
     .otherAmount = "振替",
     .category = "カテゴリ",
     .subcategory = "カテゴリの内訳",
     .alsoHeader = "支払元|入金先",
     .sign = SignConvention::SeparateColumns,
     .whenNegative = Exclusion::Income,
     .notSpending = kHouseholdServiceB},
    {.id = "credit-card",
     .name = "クレジットカードの明細",
     .encoding = TextEncoding::Cp932,
     .linesAboveHeader = 10,
     .date = "利用日|ご利用日|利用年月日|ご利用年月日",
     .description = "利用店名・商品名|ご利用店名・商品名|利用店名|ご利用店名|ご利用先",
     .amount = "利用金額|ご利用金額",
     .sign = SignConvention::PositiveIsSpending,
     .whenNegative = Exclusion::Refund},
    {.id = "bank-passbook",
     .name = "銀行の入出金明細",
     .encoding = TextEncoding::Cp932,
     .linesAboveHeader = 10,
     .date = "取引日|お取引日|日付|年月日",
     .description = "摘要|お取引内容|取引内容|内容",
     .spending = "お支払金額|お引出金額|お引出し|出金金額|支払金額|出金",
     .income = "お預り金額|お預入金額|お預入れ|入金金額|預入金額|入金",
     .alsoHeader = "残高|差引残高",
     .sign = SignConvention::SeparateColumns,
     .whenNegative = Exclusion::Income,
     .notSpending = kPassbook},
};

// ---------------------------------------------------------------------------
// Finding the columns

// A header cell names the column when it is the name, or the name with a unit in
// brackets after it.
bool namesColumn(std::string_view cell, std::string_view name) {
    cell = trimmed(cell);
    if (cell == name) return true;
    if (!cell.starts_with(name)) return false;
    const std::string_view rest = cell.substr(name.size());
    return rest.starts_with("（") || rest.starts_with("(");
}

// The index of the first cell that names one of the alternatives, or -1.
int findColumn(const CsvRecord& header, std::string_view names) {
    while (!names.empty()) {
        const std::size_t bar = names.find('|');
        const std::string_view name = names.substr(0, bar);
        for (std::size_t i = 0; i < header.fields.size(); ++i)
            if (namesColumn(header.fields[i], name)) return static_cast<int>(i);
        if (bar == std::string_view::npos) break;
        names.remove_prefix(bar + 1);
    }
    return -1;
}

// The preset's layout against a header record; false when a column it names is missing.
bool resolve(const Preset& preset, const CsvRecord& header, TableLayout& layout) {
    bool complete = true;
    auto column = [&](std::string_view names) {
        if (names.empty()) return -1;
        const int index = findColumn(header, names);
        if (index < 0) complete = false;
        return index;
    };
    layout = TableLayout{};
    layout.id = preset.id;
    layout.name = preset.name;
    layout.date = column(preset.date);
    layout.description = column(preset.description);
    layout.description2 = column(preset.description2);
    layout.amount = column(preset.amount);
    layout.spending = column(preset.spending);
    layout.income = column(preset.income);
    layout.otherAmount = column(preset.otherAmount);
    layout.category = column(preset.category);
    layout.subcategory = column(preset.subcategory);
    layout.sourceId = column(preset.sourceId);
    column(preset.alsoHeader);
    for (const NotSpendingWhen& rule : preset.notSpending)
        layout.notSpending.push_back(
            {column(rule.column), rule.match, std::string(rule.text), rule.reason});
    layout.sign = preset.sign;
    layout.whenNegative = preset.whenNegative;
    layout.yearlessDates = preset.yearlessDates;
    layout.guardedText = preset.guardedText;
    layout.skipWithoutAmount = preset.skipWithoutAmount;
    return complete;
}

// ---------------------------------------------------------------------------
// Reading the records

std::string_view cell(const CsvRow& record, int column) {
    if (column < 0 || static_cast<std::size_t>(column) >= record.fields.size()) return {};
    return trimmed(record.fields[static_cast<std::size_t>(column)]);
}

std::string textCell(const CsvRow& record, int column, bool guarded) {
    std::string_view text = cell(record, column);
    if (guarded && text.starts_with('\'')) text.remove_prefix(1);
    return std::string(text);
}

bool ruleMatches(const TableLayout::Rule& rule, const CsvRow& record) {
    const std::string text = halfWidth(cell(record, rule.column));
    const std::string wanted = halfWidth(rule.text);
    return rule.match == CellMatch::Equals ? text == wanted
                                           : text.find(wanted) != std::string::npos;
}

void unreadable(Transaction& t, std::string_view why, std::string_view text = {}) {
    t.state = RowState::Unreadable;
    t.reason = why;
    t.reason += text;
}

// The amount of an amount cell; false (t unreadable) when it does not read.
bool readAmount(std::string_view text, Transaction& t, long long& yen) {
    std::string reason;
    const auto value = parseYen(text, &reason);
    if (!value) {
        unreadable(t, reason);
        return false;
    }
    yen = *value;
    return true;
}

// The spending amount and whether it came from an income column. False when the record
// holds no transaction (skipped) or an unreadable one (t says so).
bool readSpending(const CsvRow& record, const TableLayout& layout, Transaction& t, bool& income,
                  bool& skip) {
    income = false;
    skip = false;
    long long yen = 0;
    if (layout.sign != SignConvention::SeparateColumns) {
        const std::string_view text = cell(record, layout.amount);
        if (isBlankAmount(text)) {
            if (layout.skipWithoutAmount) {
                skip = true;
            } else {
                unreadable(t, words::kNoAmount);
            }
            return false;
        }
        if (!readAmount(text, t, yen)) return false;
        t.amount = layout.sign == SignConvention::PositiveIsSpending ? yen : -yen;
        return true;
    }
    const std::string_view spent = cell(record, layout.spending);
    const std::string_view received = cell(record, layout.income);
    const std::string_view other = cell(record, layout.otherAmount);
    long long spentYen = 0, receivedYen = 0;
    if (!isBlankAmount(spent) && !readAmount(spent, t, spentYen)) return false;
    if (!isBlankAmount(received) && !readAmount(received, t, receivedYen)) return false;
    long long otherYen = 0;
    if (!isBlankAmount(other) && !readAmount(other, t, otherYen)) return false;
    // The first column that holds an amount other than 0; 0 when all say 0.
    if (spentYen != 0) {
        t.amount = spentYen;
    } else if (receivedYen != 0) {
        t.amount = -receivedYen;
        income = true;
    } else if (otherYen != 0) {
        t.amount = otherYen;
    } else if (isBlankAmount(spent) && isBlankAmount(received) && isBlankAmount(other)) {
        if (layout.skipWithoutAmount) {
            skip = true;
        } else {
            unreadable(t, words::kNoAmount);
        }
        return false;
    } else {
        t.amount = 0;
    }
    return true;
}

std::string description(const CsvRow& record, const TableLayout& layout) {
    std::string text = textCell(record, layout.description, layout.guardedText);
    const std::string second = textCell(record, layout.description2, layout.guardedText);
    if (!second.empty() && second != text) {
        if (!text.empty()) text += ' ';
        text += second;
    }
    return text;
}

}  // namespace

std::string_view exclusionReason(Exclusion exclusion) {
    switch (exclusion) {
        case Exclusion::None:
            return "";
        case Exclusion::Income:
            return words::kIncome;
        case Exclusion::Refund:
            return words::kRefund;
        case Exclusion::Transfer:
            return words::kTransfer;
        case Exclusion::CardPayment:
            return words::kCardPayment;
        case Exclusion::CashWithdrawal:
            return words::kCashWithdrawal;
        case Exclusion::NotCounted:
            return words::kNotCounted;
        case Exclusion::BalanceAdjustment:
            return words::kBalanceAdjustment;
    }
    return "";
}

void addSignedTransaction(Transaction t, std::string_view amountText, bool transfer,
                          Statement& statement) {
    std::string reason;
    const auto amount = parseYen(amountText, &reason);
    if (!amount) {
        t.state = RowState::Unreadable;
        t.reason = reason;
        statement.transactions.push_back(std::move(t));
        return;
    }
    t.amount = -*amount;
    const Exclusion exclusion = transfer       ? Exclusion::Transfer
                                : t.amount < 0 ? Exclusion::Refund
                                               : Exclusion::None;
    if (exclusion != Exclusion::None) {
        t.state = RowState::NotSpending;
        t.reason = exclusionReason(exclusion);
    }
    statement.transactions.push_back(std::move(t));
}

std::span<const Preset> presets() { return kPresets; }

const Preset* findPreset(const std::vector<CsvRecord>& records, std::size_t& headerIndex,
                         TableLayout& layout) {
    for (const Preset& preset : kPresets) {
        const std::size_t lines =
            std::min(records.size(), static_cast<std::size_t>(preset.linesAboveHeader) + 1);
        for (std::size_t i = 0; i < lines; ++i) {
            if (resolve(preset, records[i], layout)) {
                headerIndex = i;
                return &preset;
            }
        }
    }
    layout = TableLayout{};
    return nullptr;
}

bool readTable(const std::vector<CsvRow>& records, std::size_t first, const TableLayout& layout,
               std::vector<Transaction>& out, const Progress& progress) {
    const int needed = std::max({layout.date, layout.amount, layout.spending, layout.income});
    if (first < records.size()) out.reserve(out.size() + records.size() - first);
    for (std::size_t i = first; i < records.size(); ++i) {
        if (progress && i % 4096 == 0 && !progress(i, records.size())) return false;
        const CsvRow& record = records[i];
        const std::string_view dateText = cell(record, layout.date);
        if (dateText.empty()) continue;  // a blank line, a total, a note
        Transaction t;
        t.line = record.line;
        t.description = description(record, layout);
        t.fileCategory = textCell(record, layout.category, layout.guardedText);
        t.fileSubcategory = textCell(record, layout.subcategory, layout.guardedText);
        t.sourceId = std::string(cell(record, layout.sourceId));
        if (static_cast<int>(record.fields.size()) <= needed) {
            unreadable(t, words::kTooFewColumns);
            out.push_back(std::move(t));
            continue;
        }
        const auto date = parseDate(dateText, layout.dateOrder);
        if (!date || (date->year == 0 && !layout.yearlessDates)) {
            unreadable(t, words::kBadDate, dateText);
            out.push_back(std::move(t));
            continue;
        }
        t.date = *date;
        bool income = false, skip = false;
        if (!readSpending(record, layout, t, income, skip)) {
            if (!skip) out.push_back(std::move(t));
            continue;
        }
        Exclusion exclusion = Exclusion::None;
        for (const TableLayout::Rule& rule : layout.notSpending) {
            if (ruleMatches(rule, record)) {
                exclusion = rule.reason;
                break;
            }
        }
        if (exclusion == Exclusion::None && income) exclusion = Exclusion::Income;
        if (exclusion == Exclusion::None && t.amount < 0) exclusion = layout.whenNegative;
        if (exclusion != Exclusion::None) {
            t.state = RowState::NotSpending;
            t.reason = exclusionReason(exclusion);
        }
        out.push_back(std::move(t));
    }
    return true;
}

}  // namespace statements
