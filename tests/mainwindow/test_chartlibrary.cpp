// The chart window comes from the chart library, which this test does not link: the window
// finds the library where the program finds it (the same place relative to the program as
// installed, here the build tree), and loads it, with Qt Charts, only once a summary is
// shown. Nothing of it is in the process before.
#include <QFile>

#include "MainWindowFixture.h"

namespace {

bool inProcess(const QByteArray& library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

bool choose(const MainWindowFixture& f, const QString& entry) {
    emit f.control<QMenu>("menu02")->aboutToShow();
    QAction* action = f.action(entry);
    if (!action->isEnabled()) return false;
    action->trigger();
    return true;
}

}  // namespace

class TestChartLibrary : public QObject {
    Q_OBJECT

  private slots:
    void loadedOnlyForTheChart() {
        MainWindowFixture f;
        ledger::LedgerState m = samples::ledger("kakeibo", 0);
        m.itemCodes[6][10][1] = 1;
        m.itemAmounts[6][10][1] = 2000;
        MainWindowFixture::writeLedger(m, {"食費", "光熱費"});
        f.start();
        QVERIFY(!inProcess("libmirutecho-chart"));
        QVERIFY(!inProcess("libQt6Charts"));

        QVERIFY(choose(f, "menu2"));
        QVERIFY(choose(f, "showChart"));
        auto* chart = f.window->findChild<QWidget*>(QStringLiteral("summaryChart"));
        QVERIFY(chart && chart->isVisible());
        QVERIFY(chart->findChild<QWidget*>(QStringLiteral("chartView"))->isVisible());
        QVERIFY(inProcess("libmirutecho-chart"));
        QVERIFY(inProcess("libQt6Charts"));
        QVERIFY(platform::testing::takeShown().isEmpty());
    }
};

QTEST_MAIN(TestChartLibrary)
#include "test_chartlibrary.moc"
