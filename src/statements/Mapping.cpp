#include "statements/Mapping.h"

#include <charconv>

#include "statements/Amounts.h"
#include "statements/Words.h"

namespace statements {
namespace {

constexpr std::string_view kMappingsFormat = "mirutecho statement mappings 1";

constexpr std::string_view kOrderNames[] = {"ymd", "mdy", "dmy"};

bool looksLikeDate(std::string_view cell) {
    cell = trimmed(cell);
    return !cell.empty() && parseDate(cell).has_value();
}

bool looksLikeAmount(std::string_view cell) {
    cell = trimmed(cell);
    return !cell.empty() && parseYen(cell).has_value();
}

// The first record with a date in one of its cells, or records.size().
std::size_t firstDated(const std::vector<CsvRecord>& records) {
    for (std::size_t i = 0; i < records.size() && i < 50; ++i)
        for (const std::string& cell : records[i].fields)
            if (looksLikeDate(cell) || parseDate(trimmed(cell), DateOrder::MonthDayYear)) return i;
    return records.size();
}

bool parseInt(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool headerSays(std::string_view cell, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names)
        if (trimmed(cell).find(name) != std::string_view::npos) return true;
    return false;
}

}  // namespace

bool isComplete(const ColumnMapping& m) {
    return m.headerRows >= 0 && m.date >= 0 && (m.amount >= 0 || m.spending >= 0 || m.income >= 0);
}

TableLayout tableLayout(const ColumnMapping& m) {
    TableLayout layout;
    layout.id = "generic";
    layout.name = words::kGenericLayout;
    layout.date = m.date;
    layout.description = m.description;
    layout.category = m.category;
    layout.subcategory = m.subcategory;
    layout.dateOrder = m.dateOrder;
    if (m.amount >= 0) {
        layout.amount = m.amount;
        layout.sign = m.negativeIsSpending ? SignConvention::NegativeIsSpending
                                           : SignConvention::PositiveIsSpending;
        layout.whenNegative = Exclusion::Refund;
    } else {
        layout.spending = m.spending;
        layout.income = m.income;
        layout.sign = SignConvention::SeparateColumns;
        layout.whenNegative = Exclusion::Income;
    }
    return layout;
}

std::string shapeKey(const std::vector<CsvRecord>& records) {
    if (records.empty()) return {};
    const std::size_t first = firstDated(records);
    std::string key;
    if (first > 0 && first < records.size()) {
        key = "header";
        for (const std::string& cell : records[first - 1].fields) {
            key += '\t';
            key += trimmed(cell);
        }
        return key;
    }
    const CsvRecord& line = records[first < records.size() ? first : 0];
    key = "shape\t" + std::to_string(line.fields.size()) + '\t';
    for (const std::string& cell : line.fields) {
        if (trimmed(cell).empty()) {
            key += 'E';
        } else if (looksLikeDate(cell)) {
            key += 'D';
        } else if (looksLikeAmount(cell)) {
            key += 'N';
        } else {
            key += 'T';
        }
    }
    return key;
}

ColumnMapping guessMapping(const std::vector<CsvRecord>& records) {
    ColumnMapping m;
    const std::size_t first = firstDated(records);
    if (first >= records.size()) return m;
    m.headerRows = static_cast<int>(first);
    const CsvRecord& line = records[first];
    for (std::size_t i = 0; i < line.fields.size(); ++i) {
        const int column = static_cast<int>(i);
        if (m.date < 0 && looksLikeDate(line.fields[i])) {
            m.date = column;
        } else if (m.date < 0 && parseDate(trimmed(line.fields[i]), DateOrder::MonthDayYear)) {
            m.date = column;
            m.dateOrder = DateOrder::MonthDayYear;
        } else if (looksLikeAmount(line.fields[i])) {
            m.amount = column;
        } else if (m.description < 0 && !trimmed(line.fields[i]).empty()) {
            m.description = column;
        }
    }
    if (first > 0) {
        const CsvRecord& header = records[first - 1];
        for (std::size_t i = 0; i < header.fields.size(); ++i) {
            if (headerSays(header.fields[i], {"支出", "出金", "支払", "引出"}))
                m.spending = static_cast<int>(i);
            if (headerSays(header.fields[i], {"入金", "収入", "預入", "預り"}))
                m.income = static_cast<int>(i);
        }
        if (m.spending >= 0 && m.income >= 0) {
            m.amount = -1;
        } else {
            m.spending = m.income = -1;
        }
    }
    return m;
}

const ColumnMapping* MappingMemory::find(std::string_view key) const {
    for (const auto& [k, mapping] : entries)
        if (k == key) return &mapping;
    return nullptr;
}

void MappingMemory::remember(const std::string& key, const ColumnMapping& mapping) {
    std::erase_if(entries, [&](const auto& entry) { return entry.first == key; });
    entries.insert(entries.begin(), {key, mapping});
}

std::string formatMappings(const MappingMemory& memory) {
    std::string out(kMappingsFormat);
    out += '\n';
    for (const auto& [key, m] : memory.entries) {
        out += escapeField(key);
        for (int value : {m.headerRows, m.date, m.description, m.amount, m.spending, m.income,
                          m.category, m.subcategory}) {
            out += '\t';
            out += std::to_string(value);
        }
        out += '\t';
        out += kOrderNames[static_cast<int>(m.dateOrder)];
        out += m.negativeIsSpending ? "\tnegative\n" : "\tpositive\n";
    }
    return out;
}

bool parseMappings(std::string_view text, MappingMemory& memory, int& badLine) {
    memory = MappingMemory{};
    return readStoredRows(text, kMappingsFormat, badLine, [&](std::string_view row) {
        const std::vector<std::string> fields = splitTabLine(row);
        // The key (its tabs escaped), then ten values.
        if (fields.size() != 11) return false;
        ColumnMapping m;
        int* targets[] = {&m.headerRows, &m.date,   &m.description, &m.amount,
                          &m.spending,   &m.income, &m.category,    &m.subcategory};
        constexpr std::size_t values = 1;
        for (std::size_t k = 0; k < 8; ++k)
            if (!parseInt(fields[values + k], *targets[k]) || *targets[k] < -1) return false;
        const std::string& order = fields[values + 8];
        int orderIndex = -1;
        for (int k = 0; k < 3; ++k)
            if (order == kOrderNames[k]) orderIndex = k;
        const std::string& sign = fields[values + 9];
        if (orderIndex < 0 || (sign != "negative" && sign != "positive")) return false;
        m.dateOrder = static_cast<DateOrder>(orderIndex);
        m.negativeIsSpending = sign == "negative";
        memory.entries.emplace_back(fields[0], m);
        return true;
    });
}

}  // namespace statements
