/*
 * Checks that Qt's own Japanese translation is found and installed, so that the texts Qt supplies
 * for message box buttons and text box menus appear in Japanese. The data-driven loading test
 * builds folders in a temporary directory: a good copy, a file that is not a translation, an empty
 * folder and a missing one. It passes lists of them to installQtTranslation, compares the path it
 * reports, then reads button and menu labels to see which language took effect. cleanup calls
 * installQtTranslation with no arguments after every test function. That way a row that left Qt's
 * English in place does not carry over into messageBoxButtons and textBoxMenus, which expect
 * Japanese.
 */
#include "ui/aboutbox.h"
#include "ui/application.h"
#include "ui/qttranslation.h"
#include "ui/throwbox.h"
#include "ui/windowservices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "common/urlcatcher.h"

using namespace pinrolla;

// Runs as its own test program; each private slot is one test function, run in declaration order.
class TestQtTranslation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void folders();
    void loading_data();
    void loading();
    void messageBoxButtons();
    void textBoxMenus();

private:
    // Holds the folders loading_data makes; it lives for the whole run, so data rows from earlier
    // calls may still be there.
    QTemporaryDir m_work;
    // Set up for https and http; messageBoxButtons checks its urls list stays empty when the about
    // box's question is answered いいえ.
    UrlCatcher m_browser{{QStringLiteral("https"), QStringLiteral("http")}};
};

namespace {

// Qt's installed translations folder: the first entry qtTranslationFolders must give and the
// source of every qtbase_ja.qm copied here.
const QString QtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);

// Texts of all non-separator actions, cut at the first tab so a shortcut shown after it, as in
// "&Undo\tCtrl+Z", does not enter the comparison.
QStringList labels(QMenu *menu)
{
    QStringList texts;
    const QList<QAction *> actions = menu->actions();
    for (const QAction *action : actions) {
        if (!action->isSeparator())
            texts.append(action->text().section(u'\t', 0, 0));
    }
    return texts;
}

// Like labels, but skips disabled actions, so comparing both lists shows which entries a menu
// greys out.
QStringList enabledLabels(QMenu *menu)
{
    QStringList texts;
    const QList<QAction *> actions = menu->actions();
    for (const QAction *action : actions) {
        if (!action->isSeparator() && action->isEnabled())
            texts.append(action->text().section(u'\t', 0, 0));
    }
    return texts;
}

// Runs `open`, which shows a modal message box, and returns the texts of its buttons,
// pressing the last one.
QStringList buttonsOfModalBox(const std::function<void()> &open)
{
    QStringList texts;
    // open() blocks in the modal box's own event loop, so the box can only be read from a timer
    // that fires inside that loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped first, so the buttons are read and clicked once even if the box lingers for
        // another tick.
        poll.stop();
        const QList<QAbstractButton *> buttons = box->buttons();
        for (const QAbstractButton *button : buttons)
            texts.append(button->text());
        // Clicking the last button ends the modal loop and lets open() return; if no box ever
        // appears, open() returns on its own and the list stays empty.
        buttons.last()->click();
    });
    poll.start(10);
    open();
    return texts;
}

} // namespace

void TestQtTranslation::initTestCase()
{
    QVERIFY(m_work.isValid());
    // Every Japanese expectation below comes from this system file, so the run stops here rather
    // than failing test by test.
    QVERIFY2(QFile::exists(QtFolder + QStringLiteral("/qtbase_ja.qm")),
             "Qt's Japanese translation (qt6-translations-l10n) is not installed");
    prepareApplication();
}

void TestQtTranslation::cleanup()
{
    installQtTranslation();
}

void TestQtTranslation::folders()
{
    // Order matters: Qt's folder is searched before the translations folder beside the test
    // executable.
    QCOMPARE(qtTranslationFolders(), QStringList({QtFolder, QCoreApplication::applicationDirPath() +
                                                                QStringLiteral("/translations")}));
}

void TestQtTranslation::loading_data()
{
    const QDir work(m_work.path());
    QVERIFY(work.mkpath(QStringLiteral("empty")));
    QVERIFY(work.mkpath(QStringLiteral("beside/translations")));
    QVERIFY(work.mkpath(QStringLiteral("broken")));
    const QString beside = work.filePath(QStringLiteral("beside/translations"));
    // QFile::copy refuses to overwrite, and loading_data can run again with m_work still holding
    // the earlier copy.
    QFile::remove(beside + QStringLiteral("/qtbase_ja.qm"));
    QVERIFY(QFile::copy(QtFolder + QStringLiteral("/qtbase_ja.qm"),
                        beside + QStringLiteral("/qtbase_ja.qm")));
    // Plain bytes, not a translation file: the "broken file passed over" row expects the search to
    // move on to the next folder.
    QFile broken(work.filePath(QStringLiteral("broken/qtbase_ja.qm")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a translation");
    broken.close();
    const QString empty = work.filePath(QStringLiteral("empty"));
    const QString missing = work.filePath(QStringLiteral("missing"));

    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("loaded");
    // Both folders hold the file; the first one in the list wins.
    QTest::newRow("Qt's folder") << QStringList{QtFolder, beside}
                                 << QtFolder + QStringLiteral("/qtbase_ja.qm");
    QTest::newRow("beside the program")
        << QStringList{missing, beside} << beside + QStringLiteral("/qtbase_ja.qm");
    QTest::newRow("broken file passed over")
        << QStringList{work.filePath(QStringLiteral("broken")), beside}
        << beside + QStringLiteral("/qtbase_ja.qm");
    // An empty path, an empty folder and a missing one: nothing loads, the result is an empty
    // string and the texts stay English.
    QTest::newRow("nowhere") << QStringList{QString(), empty, missing} << QString();
}

void TestQtTranslation::loading()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, loaded);
    // installQtTranslation reports the path of the file it loaded, or an empty string when none
    // loaded.
    QCOMPARE(installQtTranslation(folders), loaded);

    // Without the translation the program goes on in Qt's English.
    const bool japanese = !loaded.isEmpty();
    QMessageBox box(QMessageBox::Warning, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), japanese ? u"はい(&Y)"_qs : u"&Yes"_qs);
    QCOMPARE(box.button(QMessageBox::No)->text(), japanese ? u"いいえ(&N)"_qs : u"&No"_qs);
    ThrowBox throwBox;
    // The menu is created for the caller, so it is owned here and deleted at the end of the test.
    const std::unique_ptr<QMenu> menu(throwBox.createThrowBoxMenu());
    // value(0) gives an empty string on an empty menu, so a missing entry fails the comparison
    // instead of indexing out of range.
    QCOMPARE(labels(menu.get()).value(0), japanese ? u"元に戻す(&U)"_qs : u"&Undo"_qs);
}

// The boxes the program shows: the about box's question and the page writer's report.
void TestQtTranslation::messageBoxButtons()
{
    AboutBox about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // The home page button is found by its object name; the click opens the yes/no question that
    // buttonsOfModalBox answers with its last button.
    auto *homePage = about.findChild<QPushButton *>(QStringLiteral("Command1"));
    QVERIFY(homePage);
    // "いいえ" is pressed, so no browser is asked for.
    QCOMPARE(buttonsOfModalBox([&] { homePage->click(); }),
             QStringList({u"はい(&Y)"_qs, u"いいえ(&N)"_qs}));
    QVERIFY(m_browser.urls.isEmpty());

    // Qt's Japanese translation leaves the single button as "OK".
    QCOMPARE(buttonsOfModalBox([] { MessageBox::inform(nullptr, u"作成しました。"_qs); }),
             QStringList(u"OK"_qs));
}

void TestQtTranslation::textBoxMenus()
{
    // Seven labels, the same for all three kinds of box; separators are dropped by labels.
    const QStringList all = {u"元に戻す(&U)"_qs, u"やり直す(&R)"_qs, u"切り取り(&T)"_qs,
                             u"コピー(&C)"_qs,   u"貼り付け(&P)"_qs, u"削除"_qs,
                             u"すべてを選択"_qs};
    // A non-empty clipboard keeps 貼り付け enabled in every menu below.
    QApplication::clipboard()->setText(u"9"_qs);

    // A throw box: undo, redo and cut are there but do nothing.
    ThrowBox throwBox;
    throwBox.setText(u"7a"_qs);
    // One character selected, so コピー and 削除 are enabled.
    throwBox.setSelection(0, 1);
    const std::unique_ptr<QMenu> throwBoxMenu(throwBox.createThrowBoxMenu());
    QCOMPARE(labels(throwBoxMenu.get()), all);
    QCOMPARE(enabledLabels(throwBoxMenu.get()),
             QStringList({u"コピー(&C)"_qs, u"貼り付け(&P)"_qs, u"削除"_qs, u"すべてを選択"_qs}));

    // The name box and the multi-line boxes keep every entry working.
    QLineEdit nameBox;
    // QLineEdit::setText clears the undo history; the insert then gives one step to undo, while
    // redo stays empty.
    nameBox.setText(u"Aki"_qs);
    nameBox.insert(u"Bo"_qs);
    nameBox.setSelection(0, 1);
    const std::unique_ptr<QMenu> nameBoxMenu(nameBox.createStandardContextMenu());
    QCOMPARE(labels(nameBoxMenu.get()), all);
    QCOMPARE(enabledLabels(nameBoxMenu.get()).size(), all.size() - 1); // nothing to redo

    // Only the labels are compared for the multi-line box; which of its entries are enabled is not
    // checked.
    QPlainTextEdit table;
    table.setPlainText(u"<tr>"_qs);
    const std::unique_ptr<QMenu> tableMenu(table.createStandardContextMenu());
    QCOMPARE(labels(tableMenu.get()), all);
}

// Builds the QApplication and runs the test functions.
QTEST_MAIN(TestQtTranslation)
#include "tst_qttranslation.moc"
