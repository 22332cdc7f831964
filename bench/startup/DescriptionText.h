// The text of a window description (bench/startup/describe_window.cpp says what its lines
// hold): fields separated by tabs, each field escaped so that it holds no tab and no line
// break. Plain standard C++, so that the replica reads its file before Qt is started.
#pragma once

#include <string>
#include <vector>

namespace description {

// Backslash, tab, line feed and carriage return become \\, \t, \n and \r.
inline std::string escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

inline std::string unescape(const std::string& field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        switch (field[++i]) {
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                out += field[i];
        }
    }
    return out;
}

// One line (without its line break) into its unescaped fields; empty fields are kept.
inline std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        out.push_back(unescape(line.substr(start, tab - start)));
        if (tab == std::string::npos) return out;
        start = tab + 1;
    }
}

// A list inside one field (font families, palette entries, flags): its parts separated by
// commas, which none of them holds.
inline std::vector<std::string> parts(const std::string& field) {
    std::vector<std::string> out;
    if (field.empty()) return out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = field.find(',', start);
        out.push_back(field.substr(start, comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

}  // namespace description
