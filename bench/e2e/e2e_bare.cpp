// The floor of the end-to-end benchmark: a bare Qt Widgets window of the program's size
// (--size WxH) with the program's four menus, a line edit whose every change sets a label,
// the summary entries setting that label, グラフで見る opening a second window with a
// label of its own beside the first, which the summaries then set too, カレンダーで見る
// after it opening a window of the calendar's size with a label, and 保存 (the button, or
// ファイルに保存 by Ctrl+S) showing the box 保存完了 as the program does, saving nothing.
// With --places FILE it writes where a person clicks in it (Places.h) and ends.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "Places.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QSize size(289, 400);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--size"));
    if (at >= 0 && at + 1 < arguments.size()) {
        const QStringList wh = arguments.at(at + 1).split(QLatin1Char('x'));
        if (wh.size() == 2) size = QSize(wh.at(0).toInt(), wh.at(1).toInt());
    }

    QMainWindow window;
    // The line edit where the program's first amount box lies, the label where its total.
    auto* central = new QWidget;
    auto* box = new QLineEdit(central);
    auto* total = new QLabel(QStringLiteral("合計　0円"), central);
    window.setCentralWidget(central);

    QWidget* second = nullptr;
    QLabel* secondLabel = nullptr;
    auto show = [&](const QString& text) {
        total->setText(text);
        if (secondLabel != nullptr) secondLabel->setText(text);
    };
    QObject::connect(box, &QLineEdit::textChanged, total, [&](const QString& text) {
        show(QStringLiteral("合計　%1円").arg(text.toDouble()));
    });

    auto* save = new QPushButton(QStringLiteral("保存"), central);
    auto saved = [&] {
        QMessageBox savedBox(QMessageBox::Warning, QStringLiteral("保存完了"),
                             QStringLiteral("ファイル名「bench」で保存しました"), QMessageBox::Ok,
                             &window);
        savedBox.setDefaultButton(QMessageBox::Ok);
        savedBox.setEscapeButton(QMessageBox::Ok);
        savedBox.exec();
    };
    QObject::connect(save, &QPushButton::clicked, saved);
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("メニュー"));
    QAction* saveAction = file->addAction(QStringLiteral("ファイルに保存"));
    saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QObject::connect(saveAction, &QAction::triggered, saved);
    window.menuBar()->addMenu(QStringLiteral("設定"))->addAction(QStringLiteral("…"));
    QMenu* summaries = window.menuBar()->addMenu(QStringLiteral("集計"));
    QObject::connect(summaries->addAction(QStringLiteral("月の集計")), &QAction::triggered,
                     [&] { show(QStringLiteral("6月の集計　合計 123,456円")); });
    QObject::connect(summaries->addAction(QStringLiteral("一年の集計")), &QAction::triggered,
                     [&] { show(QStringLiteral("一年の集計　合計 1,234,567円")); });
    summaries->addAction(QStringLiteral("〆日で集計"));
    summaries->addAction(QStringLiteral("期間を指定して集計"));
    summaries->addSeparator();
    QObject::connect(
        summaries->addAction(QStringLiteral("グラフで見る")), &QAction::triggered, [&] {
            if (second == nullptr) {
                second = new QWidget(&window, Qt::Window);
                auto* secondLayout = new QVBoxLayout(second);
                secondLabel = new QLabel(total->text());
                secondLayout->addWidget(secondLabel);
                second->resize(480, window.height());
            }
            second->move(window.frameGeometry().right() + 1, window.frameGeometry().top());
            second->show();
            second->raise();
        });
    QWidget* calendar = nullptr;
    QObject::connect(
        summaries->addAction(QStringLiteral("カレンダーで見る")), &QAction::triggered, [&] {
            if (calendar == nullptr) {
                calendar = new QWidget(&window, Qt::Window);
                auto* calendarLayout = new QVBoxLayout(calendar);
                calendarLayout->addWidget(new QLabel(QStringLiteral("カレンダー")));
                calendar->resize(690, 482);
            }
            calendar->move(window.frameGeometry().right() + 1, window.frameGeometry().top());
            calendar->show();
            calendar->raise();
        });
    window.menuBar()->addMenu(QStringLiteral("ヘルプ"))->addAction(QStringLiteral("…"));

    window.setFixedSize(size);
    window.show();
    box->setGeometry(QRect(central->mapFrom(&window, QPoint(152, 178)), QSize(129, 25)));
    total->setGeometry(QRect(central->mapFrom(&window, QPoint(8, 505)), QSize(273, 25)));
    save->setGeometry(QRect(central->mapFrom(&window, QPoint(192, 118)), QSize(89, 25)));
    box->setFocus();
    const qsizetype places = arguments.indexOf(QStringLiteral("--places"));
    if (places >= 0 && places + 1 < arguments.size()) {
        QApplication::processEvents();
        return e2e::writePlaces(window, arguments.at(places + 1), box, save) ? 0 : 1;
    }
    return QApplication::exec();
}
