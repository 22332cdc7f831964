#include "statements/Ofx.h"

#include <algorithm>
#include <map>

#include "statements/Amounts.h"
#include "statements/Csv.h"
#include "statements/Presets.h"
#include "statements/Words.h"

namespace statements {
namespace {

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The XML entities and numeric references of a value.
std::string unescaped(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            bool done = false;
            for (const auto& [name, c] : kEntities) {
                if (text.substr(i).starts_with(name)) {
                    out += c;
                    i += name.size() - 1;
                    done = true;
                    break;
                }
            }
            if (done) continue;
        }
        out += text[i];
    }
    return out;
}

struct Element {
    std::string tag;  // upper case; "/TAG" for an end tag
    std::string value;
    int line = 0;
};

// The tags of the text in order, each with the text up to the next tag; processing
// instructions, comments and declarations are left out.
std::vector<Element> elementsOf(std::string_view text) {
    std::vector<Element> out;
    int line = 1;
    std::size_t i = text.find('<');
    line +=
        static_cast<int>(std::count(text.begin(), text.begin() + std::min(i, text.size()), '\n'));
    while (i < text.size()) {
        const std::size_t close = text.find('>', i);
        if (close == std::string_view::npos) break;
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        std::size_t next = text.find('<', close);
        if (next == std::string_view::npos) next = text.size();
        const std::string_view value = text.substr(close + 1, next - close - 1);
        const int tagLine = line;
        line += static_cast<int>(std::count(text.begin() + i, text.begin() + next, '\n'));
        if (!tag.empty() && tag[0] != '?' && tag[0] != '!') {
            Element e;
            e.tag = upper(trimmed(tag.substr(0, tag.find_first_of(" \t\r\n"))));
            e.value = unescaped(trimmed(value.substr(0, value.find_first_of("\r\n"))));
            e.line = tagLine;
            out.push_back(std::move(e));
        }
        i = next;
    }
    return out;
}

void readOne(const std::map<std::string, std::string>& fields, int line, const std::string& account,
             Statement& statement) {
    Transaction t;
    t.line = line;
    auto field = [&](const char* name) {
        const auto found = fields.find(name);
        return found == fields.end() ? std::string() : found->second;
    };
    t.description = field("NAME");
    if (t.description.empty()) t.description = field("MEMO");
    const std::string fitid = field("FITID");
    if (!fitid.empty()) t.sourceId = account.empty() ? fitid : account + ":" + fitid;
    const std::string posted = field("DTPOSTED");
    const auto date = posted.size() >= 8 ? parseDate(posted.substr(0, 8)) : std::nullopt;
    if (!date) {
        t.state = RowState::Unreadable;
        t.reason =
            posted.empty() ? std::string(words::kNoDate) : std::string(words::kBadDate) + posted;
        statement.transactions.push_back(std::move(t));
        return;
    }
    t.date = *date;
    addSignedTransaction(std::move(t), field("TRNAMT"), upper(field("TRNTYPE")) == "XFER",
                         statement);
}

}  // namespace

bool looksLikeOfx(std::string_view text) {
    const std::string head = upper(text.substr(0, 4096));
    return head.find("OFXHEADER") != std::string::npos || head.find("<OFX>") != std::string::npos;
}

bool readOfx(std::string_view text, Statement& statement) {
    statement.layoutId = "ofx";
    statement.layoutName = "OFX / QFX";
    std::string account;
    std::map<std::string, std::string> fields;
    int start = 0;
    bool inside = false;
    bool any = false;
    for (const Element& e : elementsOf(text)) {
        const bool ends = e.tag == "/STMTTRN" || e.tag == "/BANKTRANLIST" || e.tag == "STMTTRN";
        if (inside && ends) {
            readOne(fields, start, account, statement);
            inside = false;
        }
        if (e.tag == "STMTTRN") {
            inside = any = true;
            start = e.line;
            fields.clear();
        } else if (e.tag == "ACCTID" && !inside) {
            account = e.value;
        } else if (inside && !e.tag.starts_with('/') && !fields.contains(e.tag)) {
            fields[e.tag] = e.value;
        }
    }
    if (inside) readOne(fields, start, account, statement);
    if (!any) {
        statement.problem = words::kNoOfxTransactions;
        return false;
    }
    return true;
}

}  // namespace statements
