#include "platform/QtDialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QMimeDatabase>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// What Qt's dialogs show in English under qtbase_ja (Qt 6.4): its context, its English
// text, and the Japanese.
struct MissingText {
    const char* context;
    const char* english;
    const char* japanese;
};
constexpr MissingText kMissingTexts[] = {
    // The file dialog's type column and list of places.
    {"QAbstractFileIconProvider", "Folder", "フォルダ"},
    {"QAbstractFileIconProvider", "Drive", "ドライブ"},
    {"QAbstractFileIconProvider", "Shortcut", "ショートカット"},
    {"QAbstractFileIconProvider", "Unknown", "不明"},
    // The print dialog's options.
    {"QPrintSettingsOutput", "Pages", "ページ指定"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers "
     "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "ページや範囲をカンマで区切って指定します。範囲は二つの番号をハイフンでつなぎます。"
     "例: 3,5-7,9 で 3、5、6、7、9 ページを印刷します。"},
    {"QPrintSettingsOutput", "Double Sided Printing", "両面印刷"},
    {"QPrintSettingsOutput", "Off", "しない"},
    {"QPrintSettingsOutput", "Long side binding", "長辺綴じ"},
    {"QPrintSettingsOutput", "Short side binding", "短辺綴じ"},
    {"QPrintDialog", "Invalid Pages Definition", "ページ指定の誤り"},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' "
     "to define ranges and make sure ranges do not intersect with each other.",
     "「%1」は正しい書き方ではありません。ページや範囲は「,」で区切り、範囲は「-」で"
     "示して、範囲どうしが重ならないようにしてください。"},
    {"QPrintDialog", "Duplex Settings Conflicts", "両面印刷の設定の競合"},
    {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
     "両面印刷の設定が競合しています。設定を直しますか？"},
    // The printer's properties.
    {"QPrintPropertiesWidget", "Advanced", "詳細"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "競合しているオプションがあります。直してください。"},
    {"QPrintPropertiesDialog", "Page Setup Conflicts", "ページ設定の競合"},
    {"QPrintPropertiesDialog",
     "There are conflicts in page setup options. Do you want to fix them?",
     "ページ設定のオプションが競合しています。設定を直しますか？"},
    {"QPrintPropertiesDialog", "Advanced Option Conflicts", "詳細オプションの競合"},
    {"QPrintPropertiesDialog",
     "There are conflicts in some advanced options. Do you want to fix them?",
     "詳細オプションが競合しています。設定を直しますか？"},
};

// Answers by context and English text, whatever the disambiguation: Qt's comments on them
// (which platform a word is for) may change between versions where the word does not.
class MissingQtTexts : public QTranslator {
  public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        if (context == nullptr || sourceText == nullptr) return {};
        for (const MissingText& text : kMissingTexts) {
            if (std::strcmp(context, text.context) == 0 &&
                std::strcmp(sourceText, text.english) == 0)
                return QString::fromUtf8(text.japanese);
        }
        return {};
    }
};

// The columns of Qt's file dialog (QFileSystemModel's order).
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

// The widest texts the size, type and date columns show for the files the program saves,
// as QFileSystemModel writes them: before the folder is listed, the columns are made as
// wide as these.
int widestSample(const QTreeView& view, int column) {
    const QFontMetrics metrics(view.font());
    const QLocale locale = QLocale::system();
    QStringList samples;
    if (column == kSizeColumn) {
        for (const qint64 unit : {qint64(1), qint64(1) << 10, qint64(1) << 20, qint64(1) << 30})
            samples << locale.formattedDataSize(unit * 1000 - 1);
    } else if (column == kTypeColumn) {
        const QMimeDatabase types;
        samples << QCoreApplication::translate("QAbstractFileIconProvider", "Folder")
                << types.mimeTypeForName(QStringLiteral("application/pdf")).comment()
                << types.mimeTypeForName(QStringLiteral("text/csv")).comment();
    } else {
        samples << locale.toString(QDateTime(QDate(2028, 12, 28), QTime(23, 58)),
                                   QLocale::ShortFormat);
    }
    int widest = 0;
    for (const QString& sample : samples)
        widest = std::max(widest, metrics.horizontalAdvance(sample));
    // The item's text margins on both sides (as the item delegate draws them), and a little air.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return widest + 2 * margin + 8;
}

// The width the view's rows need in the column (of the first thousand rows, as Qt's own
// fitting of a column looks at).
int contentsWidth(const QTreeView& view, int column) {
    const QAbstractItemModel* model = view.model();
    if (model == nullptr) return 0;
    const QModelIndex root = view.rootIndex();
    const int rows = std::min(model->rowCount(root), 1000);
    int widest = 0;
    for (int row = 0; row < rows; ++row)
        widest = std::max(widest, view.sizeHintForIndex(model->index(row, column, root)).width());
    return widest;
}

// The width the list of places needs for its widest entry.
int placesWidth(const QListView& places) {
    int widest = 0;
    const QAbstractItemModel* model = places.model();
    for (int row = 0; model != nullptr && row < model->rowCount(); ++row)
        widest = std::max(widest, places.sizeHintForIndex(model->index(row, 0)).width());
    return widest + 2 * places.frameWidth() + 8;
}

// Widens the columns (never narrows them: a width the user chose stays) and the list of
// places to what they need, and the dialog by what the columns then lack.
void fit(QFileDialog& dialog, bool listed) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr) return;
    QHeaderView* header = view->header();
    int needed = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        int width = header->sectionSize(column);
        if (column >= kSizeColumn && column <= kDateColumn) {
            const int contents = listed ? contentsWidth(*view, column) : 0;
            width = std::max(
                {width, widestSample(*view, column), contents, header->sectionSizeHint(column)});
            // The last column stretches over the rest of the view: it is sized by the dialog.
            if (column != header->count() - 1 || !header->stretchLastSection())
                header->resizeSection(column, width);
        }
        needed += width;
    }
    int grow = std::max(0, needed - view->viewport()->width());
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (places != nullptr && splitter != nullptr && places->isVisible() &&
        splitter->indexOf(places) == 0 && splitter->count() == 2) {
        const int lacking = placesWidth(*places) - places->width();
        if (lacking > 0) {
            QList<int> sizes = splitter->sizes();
            sizes[0] += lacking;
            splitter->setSizes(sizes);
            grow += lacking;
        }
    }
    if (grow == 0) return;
    const QRect available = dialog.screen() != nullptr ? dialog.screen()->availableGeometry()
                                                       : QRect(0, 0, dialog.width() + grow, 0);
    const int width = std::min(dialog.width() + grow, available.width());
    if (width <= dialog.width()) return;
    dialog.resize(width, dialog.height());
    // A dialog already on the screen stays within it.
    if (dialog.isVisible() && dialog.frameGeometry().right() > available.right())
        dialog.move(std::max(available.left(), available.right() - dialog.frameGeometry().width()),
                    dialog.y());
}

class FileDialogFitter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
                fit(*dialog, false);
                if (!dialog->property(kFollowed).toBool()) follow(*dialog);
            }
        }
        return false;
    }

  private:
    static constexpr const char* kFollowed = "mirute_fitted";
    // Fits again once a folder is listed, from what it shows.
    static void follow(QFileDialog& dialog) {
        auto* model = dialog.findChild<QFileSystemModel*>();
        if (model == nullptr) return;
        dialog.setProperty(kFollowed, true);
        // The rows of the folder are in the model once it is listed; they are laid out in
        // the view at its next layout.
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, [&dialog] {
            QTimer::singleShot(0, &dialog, [&dialog] { fit(dialog, true); });
        });
    }
};

}  // namespace

void installMissingQtTexts(QCoreApplication& app) {
    app.installTranslator(new MissingQtTexts(&app));
}

void fitFileDialogsToTheirContents(QCoreApplication& app) {
    app.installEventFilter(new FileDialogFitter(&app));
}

}  // namespace platform
