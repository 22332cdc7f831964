// Each known layout read from a fixture written from its description: a few lines with a
// spending line, income, a transfer, a refund, a quoted comma and a line of another year.
// Also OFX (SGML and XML), QIF, and a file that fits none.
#include <QtTest>

#include "StatementTesting.h"
#include "statements/Fingerprints.h"
#include "statements/Presets.h"
#include "statements/Words.h"

using namespace statements;

namespace {

const std::string kMiruteCsv =
    "\xEF\xBB\xBF"
    "日付,項目,金額,メモ\r\n"
    "2026-01-05,食費,1500,\"スーパー、特売, 2割引\"\r\n"
    "2026-01-05,日用品,-200,\r\n"
    "2026-01-06,,,メモだけの日\r\n"
    "2025-12-31,食費,300,\r\n"
    "01-07,'@業者,100,'-買い戻し\r\n"
    "2026-02-02,食費,250.5,\r\n";

const std::string kServiceA = shiftJis(
    "計算対象,日付,内容,金額（円）,保有金融機関,大項目,中項目,メモ,振替,ID\r\n"
    "1,2026/03/05,セブンイレブン,-598,ミルテカード,食費,食料品,,0,id001\r\n"
    "1,2026/03/06,給与,250000,ミルテ銀行,収入,給与,,0,id002\r\n"
    "1,2026/03/07,カード引き落とし,-30000,ミルテ銀行,未分類,未分類,,1,id003\r\n"
    "0,2026/03/08,立替分,-1200,財布,交際費,交際費,,0,id004\r\n"
    "1,2026/03/09,返品,598,ミルテカード,食費,食料品,,0,id005\r\n"
    "1,2026/03/10,\"家具店, 本店\",\"-12,800\",ミルテカード,住まい,日用品,,0,id006\r\n"
    "1,2025/12/30,年末の買い物,-1000,財布,食費,食料品,,0,id007\r\n");

const std::string kServiceB =
    "日付,方法,カテゴリ,カテゴリの内訳,支払元,入金先,品目,メモ,お店,通貨,収入,支出,振替,残高調整,"
    "通貨変換前の金額,集計の設定\n"
    "2026-03-05,payment,食費,食料品,財布,,牛乳,,スーパー,JPY,0,198,0,0,198,常に集計に含める\n"
    "2026-03-06,income,給与,,,銀行,,,,JPY,250000,0,0,0,250000,常に集計に含める\n"
    "2026-03-07,transfer,-,-,銀行,財布,,,,JPY,0,0,10000,0,10000,常に集計に含める\n"
    "2026-03-08,payment,日用品,消耗品,カード,,\"洗剤, 詰め替え\",,ドラッグ,JPY,0,\"1,280\",0,0,"
    "1280,常に集計に含める\n"
    "2026-03-09,payment,交際費,,財布,,,,,JPY,0,500,0,0,500,集計に含めない\n"
    "2026-03-10,income,返金,,,カード,,,ドラッグ,JPY,300,0,0,0,300,常に集計に含める\n"
    "2025-11-01,payment,食費,食料品,財布,,パン,,パン屋,JPY,0,300,0,0,300,常に集計に含める\n";

const std::string kCard = shiftJis(
    "カード名称,ミルテカード\r\n"
    "お支払日,2026/04/27\r\n"
    "ご利用期間,2026/03/01～2026/03/31\r\n"
    "\r\n"
    "利用日,利用店名・商品名,利用者,支払方法,利用金額,手数料,支払総額,当月支払金額\r\n"
    "2026/03/05,ＡＢＣストア,本人,1回払い,\"1,234\",0,\"1,234\",\"1,234\"\r\n"
    "2026/03/05,ＡＢＣストア,本人,1回払い,\"1,234\",0,\"1,234\",\"1,234\"\r\n"
    "2026/03/10,返品　ＡＢＣストア,本人,1回払い,\"-1,234\",0,\"-1,234\",\"-1,234\"\r\n"
    "2026/03/12,\"電車, 定期券\",家族,1回払い,\"12,000\",0,\"12,000\",\"12,000\"\r\n"
    "2025/12/31,年末セール,本人,1回払い,500,0,500,500\r\n"
    "2026/03/32,日付の誤り,本人,1回払い,500,0,500,500\r\n"
    ",,,合計,\"13,734\",,,\r\n");

const std::string kPassbook = shiftJis(
    "取引日,摘要,お支払金額,お預り金額,残高\r\n"
    "2026/03/01,給与,,\"250,000\",\"300,000\"\r\n"
    "2026/03/05,カード　ミルテカード,\"30,000\",,\"270,000\"\r\n"
    "2026/03/06,ＡＴＭ,\"10,000\",,\"260,000\"\r\n"
    "2026/03/07,ﾌﾘｶｴ ﾁﾖｷﾝ,\"50,000\",,\"210,000\"\r\n"
    "2026/03/10,電気料金,\"8,432\",,\"201,568\"\r\n"
    "2026/03/12,\"水道料金, 2か月分\",\"4,100\",,\"197,468\"\r\n"
    "2025/12/25,ガス料金,\"3,000\",,\"194,468\"\r\n"
    "2026/03/15,利息,,1,\"194,469\"\r\n");

const std::string kOfxSgml =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nCHARSET:NONE\r\n\r\n"
    "<OFX>\r\n<BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>JPY\r\n"
    "<BANKACCTFROM><BANKID>0001<ACCTID>1234567<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n"
    "<BANKTRANLIST><DTSTART>20260301<DTEND>20260331\r\n"
    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20260305120000[+9:JST]<TRNAMT>-1500.00<FITID>A001"
    "<NAME>SUPER MART\r\n"
    "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20260306<TRNAMT>250000<FITID>A002<NAME>SALARY\r\n"
    "<STMTTRN><TRNTYPE>XFER<DTPOSTED>20260307<TRNAMT>-30000<FITID>A003<NAME>TO SAVINGS\r\n"
    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20260308<TRNAMT>-980<FITID>A004"
    "<MEMO>Books, &amp; more\r\n"
    "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20260309<TRNAMT>980<FITID>A005<NAME>REFUND BOOKS\r\n"
    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20251231<TRNAMT>-100<FITID>A006<NAME>OLD\r\n"
    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>2026<TRNAMT>-100<FITID>A007<NAME>BAD\r\n"
    "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n";

const std::string kOfxXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<?OFX OFXHEADER=\"200\" VERSION=\"220\" SECURITY=\"NONE\"?>\n"
    "<OFX><CREDITCARDMSGSRSV1><CCSTMTTRNRS><CCSTMTRS>\n"
    "<CCACCTFROM><ACCTID>9999</ACCTID></CCACCTFROM>\n"
    "<BANKTRANLIST>\n"
    "<STMTTRN>\n  <TRNTYPE>DEBIT</TRNTYPE>\n  <DTPOSTED>20260305</DTPOSTED>\n"
    "  <TRNAMT>-1,500</TRNAMT>\n  <FITID>X1</FITID>\n  <NAME>スーパー &lt;駅前&gt;</NAME>\n"
    "</STMTTRN>\n"
    "<STMTTRN><TRNTYPE>PAYMENT</TRNTYPE><DTPOSTED>20260320</DTPOSTED><TRNAMT>40000</TRNAMT>"
    "<FITID>X2</FITID><NAME>PAYMENT THANK YOU</NAME></STMTTRN>\n"
    "</BANKTRANLIST></CCSTMTRS></CCSTMTTRNRS></CREDITCARDMSGSRSV1></OFX>\n";

const std::string kQif =
    "!Type:Bank\n"
    "D3/5'26\nT-1,500.00\nPSuper Mart\nLFood:Groceries\n^\n"
    "D03/06/2026\nT250,000.00\nPSalary\nLIncome\n^\n"
    "D3/ 7/26\nT-30,000.00\nPTo savings\nL[Savings]\n^\n"
    "D2026-03-08\nT-980\nMBooks, more\nL外食\n^\n"
    "D3/9/2026\nT980\nPRefund books\n^\n"
    "D12/31/2025\nT-100\nPOld\n^\n"
    "D13/40/2026\nT-100\nPBad\n^\n";

}  // namespace

class TestPresets : public QObject {
    Q_OBJECT

  private slots:
    void presetTable_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QStringList>("rows");
        // The ledger's own export: a negative amount typed in the ledger comes back as it is,
        // a memo line alone is no entry, MM-DD is of the ledger's year, the formula guard
        // comes off, and an amount with a fraction of a yen is refused.
        QTest::newRow("ミルテ帳のCSV")
            << QByteArray::fromStdString(kMiruteCsv) << "mirutecho-csv"
            << "UTF-8（BOM付き）"
            << QStringList{
                   "2 | 2026-01-05 | スーパー、特売, 2割引 | 1,500 | 取り込む | 食費",
                   "3 | 2026-01-05 |  | -200 | 取り込む | 日用品",
                   "5 | 2025-12-31 |  | 300 | 今年の家計簿の外 (2025年の家計簿の分です) | 食費",
                   "6 | 2026-01-07 | -買い戻し | 100 | 取り込む | -",
                   "7 | - |  | 0 | 読めない行 (1円未満の端数がある金額は取り込めません: 250.5) | "
                   "食費"};
        QTest::newRow("家計簿サービスA")
            << QByteArray::fromStdString(kServiceA) << "household-service-a"
            << "Shift-JIS"
            << QStringList{
                   "2 | 2026-03-05 | セブンイレブン | 598 | 取り込む | 食費",
                   "3 | 2026-03-06 | 給与 | -250,000 | 収入・振替のため除外 (収入のため除外) | -",
                   "4 | 2026-03-07 | カード引き落とし | 30,000 | 収入・振替のため除外 "
                   "(振替のため除外) | -",
                   "5 | 2026-03-08 | 立替分 | 1,200 | 収入・振替のため除外 (計算対象外のため除外) "
                   "| -",
                   "6 | 2026-03-09 | 返品 | -598 | 収入・振替のため除外 (収入のため除外) | 食費",
                   "7 | 2026-03-10 | 家具店, 本店 | 12,800 | 取り込む | 日用品",
                   "8 | 2025-12-30 | 年末の買い物 | 1,000 | 今年の家計簿の外 "
                   "(2025年の家計簿の分です) "
                   "| 食費"};
        QTest::newRow("家計簿サービスB")
            << QByteArray::fromStdString(kServiceB) << "household-service-b"
            << "UTF-8"
            << QStringList{
                   "2 | 2026-03-05 | スーパー 牛乳 | 198 | 取り込む | 食費",
                   "3 | 2026-03-06 |  | -250,000 | 収入・振替のため除外 (収入のため除外) | -",
                   "4 | 2026-03-07 |  | 10,000 | 収入・振替のため除外 (振替のため除外) | -",
                   "5 | 2026-03-08 | ドラッグ 洗剤, 詰め替え | 1,280 | 取り込む | 日用品",
                   "6 | 2026-03-09 |  | 500 | 収入・振替のため除外 (計算対象外のため除外) | -",
                   "7 | 2026-03-10 | ドラッグ | -300 | 収入・振替のため除外 (収入のため除外) | -",
                   "8 | 2025-11-01 | パン屋 パン | 300 | 今年の家計簿の外 (2025年の家計簿の分です) "
                   "| "
                   "食費"};
        // Card and period lines above the header, a blank line, two identical purchases,
        // a refund, a total line without a date at the end.
        QTest::newRow("クレジットカード")
            << QByteArray::fromStdString(kCard) << "credit-card"
            << "Shift-JIS"
            << QStringList{
                   "6 | 2026-03-05 | ＡＢＣストア | 1,234 | 取り込む | -",
                   "7 | 2026-03-05 | ＡＢＣストア | 1,234 | 取り込む | -",
                   "8 | 2026-03-10 | 返品　ＡＢＣストア | -1,234 | 収入・振替のため除外 "
                   "(返金・入金のため除外) | -",
                   "9 | 2026-03-12 | 電車, 定期券 | 12,000 | 取り込む | -",
                   "10 | 2025-12-31 | 年末セール | 500 | 今年の家計簿の外 (2025年の家計簿の分です) "
                   "| -",
                   "11 | - | 日付の誤り | 0 | 読めない行 (日付として読めません（2026/03/05、"
                   "2026年3月5日、R8.3.5 などを想定）: 2026/03/32) | -"};
        QTest::newRow("銀行の入出金明細")
            << QByteArray::fromStdString(kPassbook) << "bank-passbook"
            << "Shift-JIS"
            << QStringList{
                   "2 | 2026-03-01 | 給与 | -250,000 | 収入・振替のため除外 (収入のため除外) | -",
                   "3 | 2026-03-05 | カード　ミルテカード | 30,000 | 収入・振替のため除外 "
                   "(カードの支払いのため除外) | -",
                   "4 | 2026-03-06 | ＡＴＭ | 10,000 | 収入・振替のため除外 "
                   "(現金の引き出しのため除外) | -",
                   "5 | 2026-03-07 | ﾌﾘｶｴ ﾁﾖｷﾝ | 50,000 | 収入・振替のため除外 (振替のため除外) | "
                   "-",
                   "6 | 2026-03-10 | 電気料金 | 8,432 | 取り込む | -",
                   "7 | 2026-03-12 | 水道料金, 2か月分 | 4,100 | 取り込む | -",
                   "8 | 2025-12-25 | ガス料金 | 3,000 | 今年の家計簿の外 (2025年の家計簿の分です) "
                   "| -",
                   "9 | 2026-03-15 | 利息 | -1 | 収入・振替のため除外 (収入のため除外) | -"};
        QTest::newRow("OFX (SGML)")
            << QByteArray::fromStdString(kOfxSgml) << "ofx"
            << "UTF-8"
            << QStringList{
                   "10 | 2026-03-05 | SUPER MART | 1,500 | 取り込む | -",
                   "11 | 2026-03-06 | SALARY | -250,000 | 収入・振替のため除外 "
                   "(返金・入金のため除外) "
                   "| -",
                   "12 | 2026-03-07 | TO SAVINGS | 30,000 | 収入・振替のため除外 (振替のため除外) "
                   "| -",
                   "13 | 2026-03-08 | Books, & more | 980 | 取り込む | -",
                   "14 | 2026-03-09 | REFUND BOOKS | -980 | 収入・振替のため除外 "
                   "(返金・入金のため除外) | -",
                   "15 | 2025-12-31 | OLD | 100 | 今年の家計簿の外 (2025年の家計簿の分です) | -",
                   "16 | - | BAD | 0 | 読めない行 (日付として読めません（2026/03/05、2026年3月5日、"
                   "R8.3.5 などを想定）: 2026) | -"};
        QTest::newRow("OFX (XML)")
            << QByteArray::fromStdString(kOfxXml) << "ofx"
            << "UTF-8"
            << QStringList{"6 | 2026-03-05 | スーパー <駅前> | 1,500 | 取り込む | -",
                           "13 | 2026-03-20 | PAYMENT THANK YOU | -40,000 | 収入・振替のため除外 "
                           "(返金・入金のため除外) | -"};
        QTest::newRow("QIF")
            << QByteArray::fromStdString(kQif) << "qif"
            << "UTF-8"
            << QStringList{
                   "2 | 2026-03-05 | Super Mart | 1,500 | 取り込む | -",
                   "7 | 2026-03-06 | Salary | -250,000 | 収入・振替のため除外 "
                   "(返金・入金のため除外) "
                   "| -",
                   "12 | 2026-03-07 | To savings | 30,000 | 収入・振替のため除外 (振替のため除外) "
                   "| -",
                   "17 | 2026-03-08 | Books, more | 980 | 取り込む | 外食",
                   "22 | 2026-03-09 | Refund books | -980 | 収入・振替のため除外 "
                   "(返金・入金のため除外) | -",
                   "26 | 2025-12-31 | Old | 100 | 今年の家計簿の外 (2025年の家計簿の分です) | -",
                   "30 | - | Bad | 0 | 読めない行 (日付として読めません（2026/03/05、2026年3月5日、"
                   "R8.3.5 などを想定）: 13/40/2026) | -"};
    }
    void presetTable() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, layout);
        QFETCH(QString, encoding);
        QFETCH(QStringList, rows);
        const Statement s = read2026(bytes.toStdString());
        QVERIFY2(s.ok, s.problem.c_str());
        QVERIFY(!s.needsMapping);
        QCOMPARE(q(s.layoutId), layout);
        QCOMPARE(q(encodingName(s.encoding)), encoding);
        COMPARE_ROWS(rowsOf(s), rows);
    }

    // Every preset of the table is one of the fixtures above, each found by its own
    // header (none taken by an earlier entry), and each names what it is written in.
    void everyPresetHasItsFixture() {
        QStringList ids;
        for (const Preset& preset : presets()) ids << q(preset.id);
        QCOMPARE(ids, QStringList({"mirutecho-csv", "household-service-a", "household-service-b",
                                   "credit-card", "bank-passbook"}));
        QCOMPARE(presets()[1].encoding, TextEncoding::Cp932);
        QCOMPARE(presets()[2].encoding, TextEncoding::Utf8);
    }

    // The same statement written in UTF-8 reads the same as in Shift-JIS.
    void presetInEitherEncoding() {
        const std::string utf8 = *ledger::cp932ToUtf8(kCard);
        QCOMPARE(rowsOf(read2026(utf8)), rowsOf(read2026(kCard)));
    }

    // The export's own ID and OFX's FITID (with the account) are the fingerprints.
    void sourceIdsAreFingerprints() {
        const Statement a = read2026(kServiceA);
        QCOMPARE(q(a.transactions[0].fingerprint), "household-service-a\tid\tid001");
        const Statement ofx = read2026(kOfxSgml);
        QCOMPARE(q(ofx.transactions[0].fingerprint), "ofx\tid\t1234567:A001");
        const Statement card = read2026(kCard);
        QCOMPARE(q(card.transactions[0].fingerprint),
                 "credit-card\t2026-03-05\t1234\tＡＢＣストア\t1");
        QCOMPARE(q(card.transactions[1].fingerprint),
                 "credit-card\t2026-03-05\t1234\tＡＢＣストア\t2");
    }

    // A file of no known layout: the columns are asked, with the first line named.
    void unknownLayoutNamesTheLine() {
        const Statement s = read2026("Date;Payee;Amount\n2026-03-05;Coffee;450\n");
        QVERIFY(!s.ok);
        QVERIFY(s.needsMapping);
        QCOMPARE(s.problemLine, 1);
        QCOMPARE(q(s.problem), "1行目: " + q(words::kNoLayout));
        QCOMPARE(s.firstRecords.size(), std::size_t{2});
    }

    void filesThatCannotBeRead_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        QTest::newRow("empty") << QByteArray() << q(words::kEmptyFile);
        QTest::newRow("blank lines") << QByteArray("\r\n\r\n  \n") << q(words::kEmptyFile);
        QTest::newRow("open quote")
            << QByteArray("日付,内容,金額\n2026/03/05,\"店\n2026/03/06,店,100\n")
            << "2行目: " + q(words::kOpenQuote);
        QTest::newRow("binary") << QByteArray("a,b\nc,d\n\x80\xFF\xFE\x01\n", 12)
                                << "3行目: " + q(words::kUnknownEncoding);
        QTest::newRow("OFX without transactions")
            << QByteArray("OFXHEADER:100\n<OFX><SIGNONMSGSRSV1></OFX>")
            << q(words::kNoOfxTransactions);
        QTest::newRow("QIF without transactions")
            << QByteArray("!Type:Bank\n^\n") << q(words::kNoQifTransactions);
    }
    void filesThatCannotBeRead() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        const Statement s = read2026(bytes.toStdString());
        QVERIFY(!s.ok);
        QCOMPARE(q(s.problem), problem);
        QVERIFY(s.transactions.empty());
    }
};

QTEST_APPLESS_MAIN(TestPresets)
#include "test_presets.moc"
