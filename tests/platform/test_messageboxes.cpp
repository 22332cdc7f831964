// The program's message boxes shown for real: Qt's standard buttons with Qt's Japanese
// texts (はい(&Y), いいえ(&N), キャンセル), answered by the keys a Japanese desktop's boxes
// take: the letters, Enter and Esc. The box is still recorded as in test mode.
#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "platform/Desktop.h"
#include "platform/MessageBoxes.h"

using platform::Answer;
using platform::Buttons;

Q_DECLARE_METATYPE(platform::Answer)
Q_DECLARE_METATYPE(platform::Buttons)

namespace {

// Once the box is up with the focus in it: its button texts, then the key, sent where the
// keyboard sends it.
struct KeyIntoBox {
    QKeySequence key;
    QStringList texts;
    QTimer timer;

    explicit KeyIntoBox(const QKeySequence& k) : key(k) {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QWidget* focus = QApplication::focusWidget();
            if (box == nullptr || focus == nullptr || focus->window() != box) return;
            timer.stop();
            for (QAbstractButton* b : box->buttons()) texts << b->text();
            QTest::keyClick(focus, key[0].key(), key[0].keyboardModifiers());
        });
        timer.start();
    }
};

}  // namespace

class TestMessageBoxes : public QObject {
    Q_OBJECT

    QTranslator* qtJapanese = nullptr;  // Qt's own translation, as the program loads it

  private slots:
    void initTestCase() {
        platform::installJapaneseTranslations(*qApp);
        qtJapanese = qApp->findChild<QTranslator*>();
        QVERIFY2(qtJapanese != nullptr, "qtbase_ja is not installed (qt6-translations-l10n)");
    }
    void init() {
        platform::testing::setTestMode(true);
        platform::testing::setShowBoxes(true);
    }
    void cleanup() { platform::testing::setTestMode(false); }

    void keyAnswersTheBox_data() {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("texts");  // the buttons' texts, in any order
        const QStringList yesNo{"はい(&Y)", "いいえ(&N)"};
        const QStringList yesNoCancel{"はい(&Y)", "いいえ(&N)", "キャンセル"};
        const QKeySequence y(Qt::Key_Y);
        const QKeySequence n(Qt::Key_N);
        const QKeySequence enter(Qt::Key_Return);
        const QKeySequence esc(Qt::Key_Escape);
        QTest::newRow("Y") << Buttons::YesNo << y << Answer::Yes << yesNo;
        QTest::newRow("N") << Buttons::YesNo << n << Answer::No << yesNo;
        QTest::newRow("Alt+N") << Buttons::YesNo << QKeySequence(Qt::ALT | Qt::Key_N) << Answer::No
                               << yesNo;
        QTest::newRow("Enter") << Buttons::YesNo << enter << Answer::Yes << yesNo;
        QTest::newRow("Esc") << Buttons::YesNo << esc << Answer::No << yesNo;
        QTest::newRow("Y with キャンセル")
            << Buttons::YesNoCancel << y << Answer::Yes << yesNoCancel;
        QTest::newRow("N with キャンセル")
            << Buttons::YesNoCancel << n << Answer::No << yesNoCancel;
        QTest::newRow("Esc with キャンセル")
            << Buttons::YesNoCancel << esc << Answer::Cancel << yesNoCancel;
        QTest::newRow("OK, Enter") << Buttons::OK << enter << Answer::OK << QStringList{"OK"};
        QTest::newRow("OK, Esc") << Buttons::OK << esc << Answer::OK << QStringList{"OK"};
    }
    void keyAnswersTheBox() {
        QFETCH(Buttons, buttons);
        QFETCH(QKeySequence, key);
        QFETCH(Answer, answer);
        QFETCH(QStringList, texts);
        KeyIntoBox press(key);
        platform::testing::queueAnswer(Answer::Cancel);  // waits: the box itself answers
        const Answer got =
            platform::showMessage(QStringLiteral("保存しますか？"), QStringLiteral("ミルテ帳"),
                                  platform::Icon::Question, buttons);
        QCOMPARE(got, answer);
        QStringList shownTexts = press.texts;
        shownTexts.sort();
        texts.sort();
        QCOMPARE(shownTexts, texts);
        const QList<platform::ShownMessage> shown = platform::testing::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("保存しますか？"));
        QCOMPARE(shown[0].buttons, buttons);
    }

    // Without Qt's translation the buttons read the same and take the same keys.
    void sameWithoutQtsTranslation() {
        QVERIFY(QCoreApplication::removeTranslator(qtJapanese));
        KeyIntoBox press{QKeySequence(Qt::Key_N)};
        const Answer got =
            platform::showMessage(QStringLiteral("終了しますか？"), QStringLiteral("ミルテ帳"),
                                  platform::Icon::Question, Buttons::YesNoCancel);
        QCoreApplication::installTranslator(qtJapanese);
        QCOMPARE(got, Answer::No);
        QStringList expected{"はい(&Y)", "いいえ(&N)", "キャンセル"};
        expected.sort();
        press.texts.sort();
        QCOMPARE(press.texts, expected);
    }
};

QTEST_MAIN(TestMessageBoxes)
#include "test_messageboxes.moc"
