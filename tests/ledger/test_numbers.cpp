// Reading numbers from texts and writing number texts.
#include <QtTest>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "ledger/Numbers.h"

using namespace ledger;

class TestNumbers : public QObject {
    Q_OBJECT

  private slots:
    void numericValue_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("unit after digits") << QByteArray("12円") << 12.0;
        QTest::newRow("comma stops") << QByteArray("1,000") << 1.0;
        QTest::newRow("blank inside skipped") << QByteArray("1 000") << 1000.0;
        QTest::newRow("negative") << QByteArray("-200") << -200.0;
        QTest::newRow("empty") << QByteArray("") << 0.0;
        QTest::newRow("lone plus") << QByteArray("+") << 0.0;
        QTest::newRow("lone minus") << QByteArray("-") << 0.0;
        QTest::newRow("plus sign") << QByteArray("+50") << 50.0;
        QTest::newRow("tabs and line feeds anywhere") << QByteArray("\t-\n1\t2 .\n5") << -12.5;
        QTest::newRow("carriage return stops") << QByteArray("1\r2") << 1.0;
        QTest::newRow("hexadecimal") << QByteArray("&H1F") << 31.0;
        QTest::newRow("hexadecimal lower case") << QByteArray("&hff") << 255.0;
        QTest::newRow("octal") << QByteArray("&O17") << 15.0;
        QTest::newRow("octal stops at 8") << QByteArray("&O178") << 15.0;
        QTest::newRow("ampersand alone") << QByteArray("&") << 0.0;
        QTest::newRow("exponent") << QByteArray("1.5e3") << 1500.0;
        QTest::newRow("exponent D and sign") << QByteArray("25D-1") << 2.5;
        QTest::newRow("exponent without digits") << QByteArray("1e") << 1.0;
        QTest::newRow("leading point") << QByteArray(".5") << 0.5;
        QTest::newRow("second point stops") << QByteArray("1.2.3") << 1.2;
        QTest::newRow("letters") << QByteArray("abc") << 0.0;
        QTest::newRow("full-width digits are no number") << QByteArray("１２") << 0.0;
        QTest::newRow("beyond double range") << QByteArray("9e999") << DBL_MAX;
        QTest::newRow("below double range") << QByteArray("-9e999") << -DBL_MAX;
    }
    void numericValue() {
        QFETCH(QByteArray, text);
        QFETCH(double, value);
        QCOMPARE(ledger::numericValue(std::string_view(text.constData(), text.size())), value);
    }

    // What a person types into a box, as the readers take it: full-width characters and the
    // minus sign that input methods type, U+2212, as ASCII; commas dropped; the rest kept.
    void plainNumberText_data() {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("ASCII") << QByteArray("-1,000.5") << QByteArray("-1000.5");
        QTest::newRow("full-width digits and signs")
            << QByteArray("＋１，２３４．５") << QByteArray("+1234.5");
        QTest::newRow("full-width hyphen-minus") << QByteArray("－３００") << QByteArray("-300");
        QTest::newRow("minus sign U+2212") << QByteArray("−３００") << QByteArray("-300");
        QTest::newRow("minus sign before ASCII digits") << QByteArray("−45") << QByteArray("-45");
        QTest::newRow("minus sign alone at the end") << QByteArray("5−") << QByteArray("5-");
        QTest::newRow("full-width slash kept") << QByteArray("１／２") << QByteArray("1／2");
        QTest::newRow("other characters kept") << QByteArray("１２円") << QByteArray("12円");
        QTest::newRow("a near miss of U+2212 kept") << QByteArray("∓1") << QByteArray("∓1");
        // A yen sign before the number is passed over as 円 after it is.
        QTest::newRow("yen sign") << QByteArray("¥1,200") << QByteArray("1200");
        QTest::newRow("full-width yen sign") << QByteArray("￥１，２００") << QByteArray("1200");
        QTest::newRow("yen sign after blanks") << QByteArray(" ¥500") << QByteArray(" 500");
        QTest::newRow("sign before the yen sign") << QByteArray("-¥500") << QByteArray("-500");
        QTest::newRow("sign after the yen sign") << QByteArray("￥－５００") << QByteArray("-500");
        QTest::newRow("yen sign after the number kept") << QByteArray("500¥") << QByteArray("500¥");
        QTest::newRow("second yen sign kept") << QByteArray("¥¥5") << QByteArray("¥5");
        QTest::newRow("backslash kept") << QByteArray("\\500") << QByteArray("\\500");
    }
    void plainNumberText() {
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, plain);
        QCOMPARE(QByteArray::fromStdString(ledger::plainNumberText(typed.toStdString())), plain);
    }

    // Whether a box shows a number: what it counts is what it shows. A number still being
    // typed (a sign or point alone) and an empty box are numbers; a letter typed by mistake
    // is not, whatever its leading number.
    void readsAsNumber_data() {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<bool>("number");
        QTest::newRow("empty") << QByteArray("") << true;
        QTest::newRow("blanks") << QByteArray("  ") << true;
        QTest::newRow("digits") << QByteArray("1200") << true;
        QTest::newRow("grouped") << QByteArray("1,200") << true;
        QTest::newRow("full-width") << QByteArray("１，２００") << true;
        QTest::newRow("yen after") << QByteArray("1,200円") << true;
        QTest::newRow("yen after a blank") << QByteArray("12 円 ") << true;
        QTest::newRow("yen sign") << QByteArray("¥1,200") << true;
        QTest::newRow("full-width yen sign") << QByteArray("￥１，２００") << true;
        QTest::newRow("negative") << QByteArray("-300") << true;
        QTest::newRow("lone plus") << QByteArray("+") << true;
        QTest::newRow("lone minus") << QByteArray("-") << true;
        QTest::newRow("lone point") << QByteArray(".") << true;
        QTest::newRow("blank inside") << QByteArray("1 000") << true;
        QTest::newRow("exponent") << QByteArray("1.5E3") << true;
        QTest::newRow("exponent being typed") << QByteArray("1E") << true;
        QTest::newRow("hexadecimal") << QByteArray("&H1F") << true;
        QTest::newRow("letter after digits") << QByteArray("12a") << false;
        QTest::newRow("letter before digits") << QByteArray("a12") << false;
        QTest::newRow("letters") << QByteArray("abc") << false;
        QTest::newRow("second point") << QByteArray("1.2.3") << false;
        QTest::newRow("yen alone") << QByteArray("円") << false;
        QTest::newRow("yen twice") << QByteArray("12円円") << false;
        QTest::newRow("yen sign alone") << QByteArray("¥") << true;  // a price being typed
        QTest::newRow("yen sign after") << QByteArray("12¥") << false;
        QTest::newRow("backslash") << QByteArray("\\12") << false;
        QTest::newRow("sign after digits") << QByteArray("5-") << false;
    }
    void readsAsNumber() {
        QFETCH(QByteArray, typed);
        QFETCH(bool, number);
        QCOMPARE(ledger::readsAsNumber(ledger::plainNumberText(typed.toStdString())), number);
    }

    void roundHalfEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("0.5") << 0.5 << 0.0;
        QTest::newRow("1.5") << 1.5 << 2.0;
        QTest::newRow("2.5") << 2.5 << 2.0;
        QTest::newRow("3.5") << 3.5 << 4.0;
        QTest::newRow("-2.5") << -2.5 << -2.0;
        QTest::newRow("-1.5") << -1.5 << -2.0;
        QTest::newRow("2.4999") << 2.4999 << 2.0;
        QTest::newRow("2.5001") << 2.5001 << 3.0;
        QTest::newRow("-0.4") << -0.4 << 0.0;
    }
    void roundHalfEven() {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(ledger::roundHalfEven(value), rounded);
    }

    void strictNumericValue_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("grouping") << QByteArray("1,000") << true << 1000.0;
        QTest::newRow("surrounding blanks") << QByteArray(" 12 ") << true << 12.0;
        QTest::newRow("lone plus") << QByteArray("+") << false << 0.0;
        QTest::newRow("unit") << QByteArray("12円") << false << 0.0;
        QTest::newRow("exponent") << QByteArray("-1.5E+2") << true << -150.0;
        QTest::newRow("empty") << QByteArray("") << false << 0.0;
        QTest::newRow("blank only") << QByteArray("  ") << false << 0.0;
        QTest::newRow("leading point") << QByteArray(".5") << true << 0.5;
        QTest::newRow("trailing point") << QByteArray("5.") << true << 5.0;
        QTest::newRow("plus sign") << QByteArray("+50") << true << 50.0;
        QTest::newRow("leading comma") << QByteArray(",5") << false << 0.0;
        QTest::newRow("trailing comma") << QByteArray("5,") << false << 0.0;
        QTest::newRow("comma in fraction") << QByteArray("1.2,3") << false << 0.0;
        QTest::newRow("exponent without digits") << QByteArray("1e") << false << 0.0;
        QTest::newRow("blank inside") << QByteArray("1 000") << false << 0.0;
        QTest::newRow("beyond double range") << QByteArray("1e999") << false << 0.0;
    }
    void strictNumericValue() {
        QFETCH(QByteArray, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        auto result = ledger::strictNumericValue(std::string_view(text.constData(), text.size()));
        QCOMPARE(result.has_value(), isNumber);
        if (isNumber) QCOMPARE(*result, value);
    }

    void numberText_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1500.0f << "1500";
        QTest::newRow("fraction") << 1550.5f << "1550.5";
        QTest::newRow("negative") << -300.0f << "-300";
        QTest::newRow("0.3 in single") << 0.3f << "0.3";
        QTest::newRow("zero") << 0.0f << "0";
        QTest::newRow("negative zero") << -0.0f << "0";
        QTest::newRow("seven digits") << 9999999.0f << "9999999";
        QTest::newRow("eight digits rounded") << 12345678.0f << "12345680";
        QTest::newRow("small") << 1e-5f << "0.00001";
        QTest::newRow("rounded fraction") << 0.1234567891f << "0.1234568";
        QTest::newRow("fifteen characters stay plain") << 123456700000000.0f << "123456700000000";
        QTest::newRow("longer in exponent form") << 1e20f << "1E+20";
        QTest::newRow("largest single") << FLT_MAX << "3.402823E+38";
        QTest::newRow("small in exponent form") << -1.5e-20f << "-1.5E-20";
        QTest::newRow("fifteen characters and a sign stay plain") << -1e-13f << "-0.0000000000001";
    }
    void numberText() {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(ledger::numberText(value)), text);
    }

    void numberText15_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3";
        QTest::newRow("fraction") << 1550.5 << "1550.5";
        QTest::newRow("negative") << -300.0 << "-300";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("fifteen digits") << 123456789012345.0 << "123456789012345";
        QTest::newRow("negative fifteen digits") << -123456789012345.0 << "-123456789012345";
        QTest::newRow("sixteen digits") << 1234567890123456.0 << "1.23456789012346E+15";
        QTest::newRow("9E99") << 9e99 << "9E+99";
        QTest::newRow("1e20 + 500") << 1e20 + 500 << "1E+20";
        QTest::newRow("largest double") << DBL_MAX << "1.79769313486232E+308";
        QTest::newRow("1e-16") << 1e-16 << "1E-16";
        QTest::newRow("tiny, sixteen characters plain") << 0.00000000000012 << "1.2E-13";
        QTest::newRow("long fraction stays plain") << 1234.56789012345 << "1234.56789012345";
        QTest::newRow("whole part of sixteen digits")
            << 1234567890123456.5 << "1.23456789012346E+15";
        QTest::newRow("single 0.3 widened") << double(0.3f) << "0.300000011920929";
    }
    void numberText15() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(ledger::numberText15(value)), text);
    }

    void amountFileText_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");  // empty: only the round trip is checked
        QTest::newRow("whole") << 1500.0f << "1500";
        QTest::newRow("half") << 0.5f << "0.5";
        QTest::newRow("0.1") << 0.1f << "0.1";
        QTest::newRow("negative fraction") << -0.25f << "-0.25";
        QTest::newRow("negative zero") << -0.0f << "0";
        QTest::newRow("seven digits") << 9999999.0f << "9999999";
        QTest::newRow("beyond seven digits") << 16777216.0f << "16777216";
        QTest::newRow("next after 2^24") << 16777218.0f << "16777218";
        QTest::newRow("needs eight digits") << 1234.5677f << "1234.5677";
        QTest::newRow("1e30") << 1e30f << "";
        QTest::newRow("largest") << FLT_MAX << "";
        QTest::newRow("smallest normal") << FLT_MIN << "";
        QTest::newRow("denormal") << 1e-45f << "";
        QTest::newRow("denormal negative") << -3e-42f << "";
        QTest::newRow("infinity written as largest") << INFINITY << "";
    }
    void amountFileText() {
        QFETCH(float, value);
        QFETCH(QString, text);
        std::string written = ledger::amountFileText(value);
        if (!text.isEmpty()) QCOMPARE(QString::fromStdString(written), text);
        QVERIFY(written.find_first_not_of("-0123456789.") == std::string::npos);
        QVERIFY(written[0] != '.');
        auto back = ledger::strictNumericValue(written);
        QVERIFY(back.has_value());
        float expected = std::isinf(value) ? FLT_MAX : value;
        QCOMPARE(static_cast<float>(*back), expected);
        QCOMPARE(static_cast<float>(ledger::numericValue(written)), expected);
    }

    void toSingle_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<float>("single");
        QTest::newRow("in range") << 1.5 << 1.5f;
        QTest::newRow("beyond") << 9e99 << FLT_MAX;
        QTest::newRow("beyond negative") << -9e99 << -FLT_MAX;
        QTest::newRow("NaN") << double(NAN) << 0.0f;
    }
    void toSingle() {
        QFETCH(double, value);
        QFETCH(float, single);
        QCOMPARE(ledger::toSingle(value), single);
    }
};

QTEST_GUILESS_MAIN(TestNumbers)
#include "test_numbers.moc"
