// The CP932 conversion converts exactly as glibc's iconv "CP932" with the program's
// handling of what it cannot convert: every byte and byte pair, every code point, every
// short UTF-8 sequence, long texts across the conversion's internal chunks and random
// mixtures, compared with iconv itself.
#include <iconv.h>

#include <QtTest>
#include <cerrno>
#include <optional>
#include <random>
#include <string>

#include "ledger/Cp932.h"

namespace {

// The conversion as done by iconv: an unconvertible UTF-8 sequence becomes "?" and skips
// as many bytes as its first byte announces; CP932 fails at the first bad byte.
class Iconv {
  public:
    Iconv() : encoder(iconv_open("CP932", "UTF-8")), decoder(iconv_open("UTF-8", "CP932")) {}
    ~Iconv() {
        iconv_close(encoder);
        iconv_close(decoder);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    std::string encode(const std::string& utf8, bool& replaced) {
        iconv(encoder, nullptr, nullptr, nullptr, nullptr);
        std::string out(utf8.size() + 16, '\0');
        char* in = const_cast<char*>(utf8.data());
        std::size_t inLeft = utf8.size();
        char* o = out.data();
        std::size_t outLeft = out.size();
        replaced = false;
        while (inLeft > 0) {
            if (iconv(encoder, &in, &inLeft, &o, &outLeft) != static_cast<std::size_t>(-1)) break;
            std::size_t skip = lengthOf(static_cast<unsigned char>(*in));
            if (skip > inLeft) skip = inLeft;
            in += skip;
            inLeft -= skip;
            *o++ = '?';
            --outLeft;
            replaced = true;
        }
        out.resize(static_cast<std::size_t>(o - out.data()));
        return out;
    }

    std::optional<std::string> decode(const std::string& cp932, std::size_t& bad) {
        iconv(decoder, nullptr, nullptr, nullptr, nullptr);
        std::string out(cp932.size() * 3 + 16, '\0');
        char* in = const_cast<char*>(cp932.data());
        std::size_t inLeft = cp932.size();
        char* o = out.data();
        std::size_t outLeft = out.size();
        if (inLeft > 0 &&
            iconv(decoder, &in, &inLeft, &o, &outLeft) == static_cast<std::size_t>(-1)) {
            bad = static_cast<std::size_t>(in - cp932.data());
            return std::nullopt;
        }
        out.resize(static_cast<std::size_t>(o - out.data()));
        return out;
    }

  private:
    static std::size_t lengthOf(unsigned char lead) {
        if (lead >= 0xF0 && lead <= 0xF4) return 4;
        if (lead >= 0xE0 && lead <= 0xEF) return 3;
        if (lead >= 0xC2 && lead <= 0xDF) return 2;
        return 1;
    }
    iconv_t encoder;
    iconv_t decoder;
};

std::string utf8Of(uint32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

QByteArray hex(const std::string& bytes) { return QByteArray::fromStdString(bytes).toHex(' '); }

}  // namespace

class Cp932Test : public QObject {
    Q_OBJECT

    Iconv reference;

    // Compares one text both ways; false (with a message) on the first difference.
    bool sameEncoding(const std::string& utf8) {
        bool expectedReplaced = false;
        const std::string expected = reference.encode(utf8, expectedReplaced);
        bool replaced = false;
        const std::string got = ledger::utf8ToCp932(utf8, &replaced);
        if (got == expected && replaced == expectedReplaced) return true;
        qWarning("UTF-8 %s: got %s (%d), iconv %s (%d)", hex(utf8).constData(),
                 hex(got).constData(), replaced, hex(expected).constData(), expectedReplaced);
        return false;
    }

    bool sameDecoding(const std::string& cp932) {
        std::size_t expectedBad = 0;
        const std::optional<std::string> expected = reference.decode(cp932, expectedBad);
        std::size_t bad = 12345;
        const std::optional<std::string> got = ledger::cp932ToUtf8(cp932, &bad);
        if (got == expected && (expected || bad == expectedBad)) return true;
        qWarning("CP932 %s: got %s (bad %zu), iconv %s (bad %zu)", hex(cp932).constData(),
                 got ? hex(*got).constData() : "none", bad,
                 expected ? hex(*expected).constData() : "none", expectedBad);
        return false;
    }

  private slots:
    void everyByteAndPairDecodesAsIconv() {
        for (int b = 0; b < 256; ++b) QVERIFY(sameDecoding(std::string(1, static_cast<char>(b))));
        for (int lead = 0; lead < 256; ++lead)
            for (int trail = 0; trail < 256; ++trail) {
                const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
                QVERIFY(sameDecoding(pair));
                QVERIFY(sameDecoding("ab" + pair + "c"));
            }
    }

    void everyCodePointEncodesAsIconv() {
        for (uint32_t c = 0; c < 0x110000; ++c) {
            if (c >= 0xD800 && c < 0xE000) continue;
            QVERIFY(sameEncoding(utf8Of(c)));
        }
    }

    // Overlong forms, surrogates, stray and missing continuation bytes, sequences cut
    // short at the end and in the middle, with a letter after them that a wrong skip eats.
    void everyShortByteSequenceEncodesAsIconv() {
        for (int a = 0x80; a < 0x100; ++a) {
            for (int b = 0; b < 0x100; ++b) {
                const std::string two{static_cast<char>(a), static_cast<char>(b)};
                QVERIFY(sameEncoding(two));
                QVERIFY(sameEncoding(two + "A"));
                if (a < 0xE0 || a > 0xF4) continue;
                for (int c = 0; c < 0x100; ++c) {
                    const std::string three = two + static_cast<char>(c);
                    if (!sameEncoding(three + "AB")) QFAIL("three bytes");
                    if (a >= 0xF0 && (c & 0xC0) == 0x80 &&
                        !sameEncoding(three + "\x80"
                                              "A"))
                        QFAIL("four bytes");
                }
            }
        }
    }

    // Long texts cross the chunks the conversion works in at every offset.
    void longTextsAcrossChunksConvertAsIconv() {
        const std::string pieces[] = {"家計簿", "ｶﾀｶﾅ", "abc12", "①～￢", "\r\n", "é"};
        for (int offset = 0; offset < 9; ++offset) {
            std::string text(static_cast<std::size_t>(offset), 'x');
            for (int i = 0; text.size() < 20000; ++i) text += pieces[(i * 7 + offset) % 6];
            QVERIFY(sameEncoding(text));
            const std::string cp932 = ledger::utf8ToCp932(text);
            QVERIFY(sameDecoding(cp932));
            QVERIFY(sameDecoding(cp932 + "\x81"));                          // cut short
            QVERIFY(sameDecoding(cp932.substr(0, 9000) + "\xFF" + cp932));  // bad inside
        }
    }

    // Runs of Japanese characters (three bytes in, two out) go a quicker way than the rest:
    // each kind of character that ends such a run, at every place in the run, the run ending
    // within the last four bytes of the text, and runs across the conversion's chunks.
    void runsOfJapaneseEndAsIconv_data() {
        QTest::addColumn<QByteArray>("breaker");
        QTest::newRow("ASCII letter") << QByteArray("A");
        QTest::newRow("line end") << QByteArray("\r\n");
        QTest::newRow("eight ASCII") << QByteArray("12345678");
        QTest::newRow("two-byte UTF-8, one CP932 byte") << QByteArray("\xC2\xA5");
        QTest::newRow("two-byte UTF-8, two CP932 bytes") << QByteArray("\xC2\xA7");
        QTest::newRow("half-width kana, one byte") << QByteArray("ｱ");
        QTest::newRow("not in CP932") << QByteArray("\xE2\x98\x83");
        QTest::newRow("private use, user-defined area") << QByteArray("\xEE\x80\x80");
        QTest::newRow("overlong") << QByteArray("\xE0\x80\xAF");
        QTest::newRow("overlong of a two-byte character") << QByteArray("\xE0\x82\xA7");
        QTest::newRow("overlong at the edge") << QByteArray("\xE0\x9F\xBF");
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80");
        QTest::newRow("last before surrogates") << QByteArray("\xED\x9F\xBF");
        QTest::newRow("lead without continuations") << QByteArray("\xE3");
        QTest::newRow("lead, one continuation") << QByteArray("\xE3\x81");
        QTest::newRow("lead, bad second") << QByteArray("\xE3\x41\x81");
        QTest::newRow("lead, bad third") << QByteArray("\xE3\x81\xC1");
        QTest::newRow("stray continuation") << QByteArray("\x81");
        QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80");
        QTest::newRow("tag character") << QByteArray("\xF3\xA0\x80\x81");
        QTest::newRow("byte FF") << QByteArray("\xFF");
    }

    void runsOfJapaneseEndAsIconv() {
        QFETCH(QByteArray, breaker);
        const std::string run = "家計簿の記録、①～￢ー";  // every one two bytes in CP932
        for (std::size_t at = 0; at <= run.size(); ++at) {
            const std::string before = run.substr(0, at);
            const std::string after = run.substr(at);
            const std::string b = breaker.toStdString();
            QVERIFY(sameEncoding(before + b + after));
            QVERIFY(sameEncoding(before + b));  // the text ends with the run cut
            QVERIFY(sameEncoding(run + before + b + "x"));
            QVERIFY(sameEncoding(run + before + b + "xy"));
            QVERIFY(sameEncoding(run + before + b + "xyz"));
        }
        // A long run with the breaker on each side of the chunks' edges.
        for (int offset = 0; offset < 8; ++offset) {
            std::string text(static_cast<std::size_t>(offset), 'x');
            while (text.size() < 4096 - 8) text += "あ";
            for (int i = 0; i < 8; ++i) text += breaker.toStdString() + "漢字";
            while (text.size() < 3 * 4096) text += "漢";
            QVERIFY(sameEncoding(text));
        }
    }

    void randomMixturesConvertAsIconv() {
        std::mt19937 random(932);
        const std::string cp932Pieces[] = {"A",        "\x82\xA0", "\x88\x9F", "\xB1", "\x87\x40",
                                           "\xFA\x40", "\xED\x40", "\x81",     "\x80", "\xFD",
                                           "\xEF\x40", "\x85\x40", "\"",       "\r\n"};
        const std::string utf8Pieces[] = {"A",
                                          "あ",
                                          "漢",
                                          "ｱ",
                                          "①",
                                          "\xF0\x9F\x98\x80",
                                          "\xE3",
                                          "\x81",
                                          "\xC3",
                                          "\xED\xA0\x80",
                                          "\xF3\xA0\x80\x81",
                                          "é",
                                          "\xFF",
                                          "\xE0\x80\x80"};
        for (int round = 0; round < 20000; ++round) {
            std::string cp932;
            std::string utf8;
            const int length = static_cast<int>(random() % 24);
            for (int i = 0; i < length; ++i) {
                cp932 += cp932Pieces[random() % std::size(cp932Pieces)];
                utf8 += utf8Pieces[random() % std::size(utf8Pieces)];
                if (random() % 8 == 0) cp932 += static_cast<char>(random() % 256);
                if (random() % 8 == 0) utf8 += static_cast<char>(random() % 256);
            }
            QVERIFY(sameDecoding(cp932));
            QVERIFY(sameEncoding(utf8));
        }
    }

    void appendingConvertsOntoWhatIsThere() {
        std::string out = "x";
        bool replaced = false;
        ledger::appendUtf8AsCp932("家\xF0\x9F\x98\x80", out, &replaced);
        QCOMPARE(out, std::string("x\x89\xC6?"));
        QVERIFY(replaced);
        std::string text = "y";
        std::size_t bad = 0;
        QVERIFY(ledger::appendCp932AsUtf8("\x89\xC6", text, &bad));
        QCOMPARE(text, std::string("y家"));
        QVERIFY(!ledger::appendCp932AsUtf8("ab\x89", text, &bad));
        QCOMPARE(bad, std::size_t{2});
        QCOMPARE(text, std::string("y家"));
    }
};

QTEST_APPLESS_MAIN(Cp932Test)
#include "test_cp932.moc"
