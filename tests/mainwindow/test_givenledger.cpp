// A ledger named on the command line (a file opened from the file manager): loaded at
// start instead of the ledger the startup file loads, as a load from the file list is; one
// whose files cannot be read is said as a failed load is, and the window starts without a
// ledger. The startup file is left as it is.
#include <QFile>

#include "MainWindowFixture.h"
#include "SampleLedgers.h"

using samples::fileBytes;

namespace {

void writeLedger(const std::string& name, float amount) {
    ledger::LedgerState m = samples::ledger(name);
    m.currencyUnit = "円";
    m.itemCodes[6][15][1] = 1;
    m.itemAmounts[6][15][1] = amount;
    MainWindowFixture::writeLedger(m, {"食費", "光熱費"}, false);
}

}  // namespace

class TestGivenLedger : public QObject {
    Q_OBJECT

  private slots:
    void givenLedgerInsteadOfTheAutomaticLoad_data() {
        QTest::addColumn<bool>("autoLoad");   // the startup file loads "household"
        QTest::addColumn<QString>("remove");  // a file of 家計簿2026 removed first
        QTest::addColumn<QString>("message");
        QTest::newRow("instead of the automatic load") << true << ""
                                                       << "";
        QTest::newRow("automatic load off") << false << ""
                                            << "";
        QTest::newRow("data file missing")
            << true << "家計簿2026.kzd"
            << "「家計簿2026.kzd」を読み出せませんでした。\r\nファイルがありません";
        QTest::newRow("settings file missing") << true << "家計簿2026_L"
                                               << "「家計簿2026_L」を読み出せませんでした。";
    }
    void givenLedgerInsteadOfTheAutomaticLoad() {
        QFETCH(bool, autoLoad);
        QFETCH(QString, remove);
        QFETCH(QString, message);
        MainWindowFixture f;
        writeLedger("household", 100);
        writeLedger("家計簿2026", 2026);
        QVERIFY(ledger::writeStartupFile(autoLoad ? 1 : 0, "household").ok);
        const QByteArray startup = fileBytes(QStringLiteral("M_sys"));
        if (!remove.isEmpty()) QVERIFY(QFile::remove(remove));

        f.window = std::make_unique<MainWindow>(*f.state);
        f.window->startUp(std::string("家計簿2026"));
        f.window->show();
        const QList<platform::ShownMessage> shown = platform::testing::takeShown();
        if (message.isEmpty()) {
            QCOMPARE(shown.size(), 0);
            QCOMPARE(f.window->windowTitle(), QStringLiteral("ミルテ帳　[家計簿2026]"));
            QCOMPARE(f.state->ledgerName, std::string("家計簿2026"));
            QCOMPARE(f.amountBox(1)->text(), QStringLiteral("2026"));
            QVERIFY(f.action(QStringLiteral("menu3"))->isEnabled());
        } else {
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown[0].text.startsWith(message), qPrintable(shown[0].text));
            QCOMPARE(f.window->windowTitle(), QStringLiteral("ミルテ帳"));  // household not loaded
            QVERIFY(!f.state->ledgerLoaded);
            QCOMPARE(f.amountBox(1)->text(), QString());
            QVERIFY(!f.action(QStringLiteral("menu3"))->isEnabled());
        }
        QCOMPARE(fileBytes(QStringLiteral("M_sys")), startup);
    }
};

QTEST_MAIN(TestGivenLedger)
#include "test_givenledger.moc"
