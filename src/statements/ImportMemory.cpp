#include "statements/ImportMemory.h"

#include <algorithm>
#include <charconv>

#include "statements/Words.h"

namespace statements {

namespace {

constexpr std::string_view kFormat = "mirutecho imports 1";
constexpr std::string_view kSections[] = {"fingerprints", "rules", "mappings"};

std::size_t lineCount(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

void appendSection(std::string& out, std::string_view name, std::string text) {
    if (!text.empty() && text.back() != '\n') text += '\n';
    out += name;
    out += ' ';
    out += std::to_string(lineCount(text));
    out += '\n';
    out += text;
}

// The next line of text (without its end), text moved past it.
std::string_view takeLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    std::string_view row = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (row.ends_with('\r')) row.remove_suffix(1);
    return row;
}

}  // namespace

std::string formatImportMemory(const ImportMemory& memory) {
    std::string out(kFormat);
    out += '\n';
    appendSection(out, kSections[0], formatFingerprints(memory.fingerprints));
    appendSection(out, kSections[1], formatRules(memory.rules));
    appendSection(out, kSections[2], formatMappings(memory.mappings));
    return out;
}

bool parseImportMemory(std::string_view text, ImportMemory& memory, std::string& problem) {
    memory = ImportMemory{};
    problem.clear();
    if (text.empty()) return true;
    int line = 1;
    const auto fail = [&](int at, std::string_view reason) {
        problem = problemText(at, reason);
        memory = ImportMemory{};
        return false;
    };
    if (takeLine(text) != kFormat) return fail(1, words::kMemoryNotFormat);
    for (std::string_view section : kSections) {
        ++line;
        const std::string_view head = takeLine(text);
        std::size_t count = 0;
        const std::string_view number = head.starts_with(section) &&
                                                head.size() > section.size() + 1 &&
                                                head[section.size()] == ' '
                                            ? head.substr(section.size() + 1)
                                            : std::string_view();
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), count);
        if (number.empty() || error != std::errc() || end != number.data() + number.size())
            return fail(line, std::string(words::kMemoryNoSection) + std::string(section));
        // The section's own lines, handed whole to its parser.
        std::size_t length = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t next = text.find('\n', length);
            if (next == std::string_view::npos)
                return fail(line + static_cast<int>(i) + 1, words::kMemoryCut);
            length = next + 1;
        }
        const std::string_view part = text.substr(0, length);
        text.remove_prefix(length);
        int badLine = 0;
        const bool read = section == kSections[0]
                              ? parseFingerprints(part, memory.fingerprints, badLine)
                          : section == kSections[1] ? parseRules(part, memory.rules, badLine)
                                                    : parseMappings(part, memory.mappings, badLine);
        if (!read) return fail(line + badLine, words::kMemoryBadLine);
        line += static_cast<int>(count);
    }
    while (!text.empty()) {
        ++line;
        if (!takeLine(text).empty()) return fail(line, words::kMemoryExtra);
    }
    return true;
}

ImportMemory mergeImportMemory(const ImportMemory& mine, const ImportMemory& theirs) {
    ImportMemory merged = mine;
    merged.fingerprints = mergeFingerprints(mine.fingerprints, theirs.fingerprints);
    for (const CategoryMapping& mapping : theirs.rules.fileCategories) {
        const bool known = std::any_of(
            mine.rules.fileCategories.begin(), mine.rules.fileCategories.end(),
            [&](const CategoryMapping& m) { return m.fileCategory == mapping.fileCategory; });
        if (!known) merged.rules.fileCategories.push_back(mapping);
    }
    for (const DescriptionRule& rule : theirs.rules.descriptions) {
        const bool known = std::any_of(
            mine.rules.descriptions.begin(), mine.rules.descriptions.end(),
            [&](const DescriptionRule& r) { return r.match == rule.match && r.text == rule.text; });
        if (!known) merged.rules.descriptions.push_back(rule);
    }
    for (const auto& entry : theirs.mappings.entries) {
        if (!mine.mappings.find(entry.first)) merged.mappings.entries.push_back(entry);
    }
    return merged;
}

}  // namespace statements
