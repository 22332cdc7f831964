#include "conflicts/ConflictTexts.h"

#include <QStringList>
#include <cmath>

#include "ledger/Numbers.h"
#include "platform/Text.h"
#include "ui/LedgerWords.h"

namespace conflicts {
namespace {

// The name of category number code (1-based) in the list; empty outside it.
QString categoryName(const std::vector<std::string>& categories, int code) {
    if (code < 1 || code > static_cast<int>(categories.size())) return QString();
    return platform::fromUtf8(categories[static_cast<std::size_t>(code - 1)]);
}

QString joined(const QStringList& parts) {
    return parts.isEmpty() ? kNone : parts.join(kEntrySeparator);
}

QString targetText(const ledger::LedgerFileContents& year) {
    QString period;
    switch (year.targetPeriod) {
        case ledger::TargetPeriod::Day:
            period = kPeriodDay;
            break;
        case ledger::TargetPeriod::Month:
            period = kPeriodMonth;
            break;
        case ledger::TargetPeriod::Year:
            period = kPeriodYear;
            break;
    }
    const QString item = QString::fromStdString(
        ledger::targetItemWord(year.targetItem, year.categories, ui::kAllSpending.toStdString()));
    const float amount = std::isnan(year.targetAmount) ? 0.0f : year.targetAmount;
    return kTargetText.arg(period, item, platform::fromUtf8(ledger::numberText(amount)));
}

QString favoriteRowsText(const ledger::LedgerFileContents& year) {
    QStringList names;
    for (int row = 1; row <= ledger::kMaxRows; ++row) {
        if (year.favoriteCodes[row] != 0) names << categoryName(year.categories, row);
    }
    return joined(names);
}

QString categoriesText(const ledger::LedgerFileContents& year) {
    QStringList names;
    for (const std::string& name : year.categories) names << platform::fromUtf8(name);
    return joined(names);
}

QString textOrNone(const std::string& text) {
    return text.empty() ? kNone : platform::fromUtf8(text);
}

}  // namespace

QString dateText(int month, int day) { return QStringLiteral("%1月%2日").arg(month).arg(day); }

QString entriesText(const ledger::DayEntries& day, const std::vector<std::string>& categories) {
    QStringList entries;
    for (int row = 1; row <= ledger::kMaxRows; ++row) {
        const float amount = day.amounts[row];
        if (std::isnan(amount) || amount == 0) continue;
        const QString name = categoryName(categories, day.codes[row]);
        const QString number = platform::fromUtf8(ledger::numberText(amount));
        entries << (name.isEmpty() ? number : name + QLatin1Char(' ') + number);
    }
    return entries.join(kEntrySeparator);
}

QString dayText(const ledger::DayEntries& day, const std::vector<std::string>& categories) {
    QStringList lines;
    const QString entries = entriesText(day, categories);
    if (!entries.isEmpty()) lines << entries;
    if (!day.memo.empty()) {
        QString memo = platform::fromUtf8(day.memo);
        memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        memo.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        lines << kMemoPrefix + memo;
    }
    return lines.isEmpty() ? kNoEntries : lines.join(QLatin1Char('\n'));
}

QString fieldName(ledger::SettingsField field) {
    using ledger::SettingsField;
    switch (field) {
        case SettingsField::StartRows:
            return QStringLiteral("開始時の行数");
        case SettingsField::Target:
            return QStringLiteral("目標");
        case SettingsField::LeapYear:
            return QStringLiteral("うるう年");
        case SettingsField::AutoLoad:
            return QStringLiteral("起動時に読み込む");
        case SettingsField::LedgerName:
            return QStringLiteral("ファイル名");
        case SettingsField::ClosingDay:
            return QStringLiteral("〆日");
        case SettingsField::CurrencyUnit:
            return QStringLiteral("通貨");
        case SettingsField::FavoriteRows:
            return QStringLiteral("いつも使う項目");
        case SettingsField::Categories:
            return QStringLiteral("項目の一覧");
    }
    return QString();
}

QString fieldText(const ledger::LedgerFileContents& year, ledger::SettingsField field) {
    using ledger::SettingsField;
    switch (field) {
        case SettingsField::StartRows:
            return QString::number(year.startRowCount);
        case SettingsField::Target:
            return targetText(year);
        case SettingsField::LeapYear:
            return year.leapYear != 0 ? kLeapYear : kNotLeapYear;
        case SettingsField::AutoLoad:
            return year.autoLoad != 0 ? kAutoLoad : kNoAutoLoad;
        case SettingsField::LedgerName:
            return textOrNone(year.ledgerName);
        case SettingsField::ClosingDay:
            return kClosingDayText.arg(year.closingDay);
        case SettingsField::CurrencyUnit:
            return textOrNone(year.currencyUnit);
        case SettingsField::FavoriteRows:
            return favoriteRowsText(year);
        case SettingsField::Categories:
            return categoriesText(year);
    }
    return QString();
}

}  // namespace conflicts
