/*
 * Drives a ChooserWindow through Qt Test and checks what it shows and what it hands on: the path
 * box Text1, the file list File1, the process's current directory, the stored base-directory
 * setting, and the paths its callback records in m_received. initTestCase points the config and
 * home environment at temporary folders and builds a small tree: base with index.htm, base/one
 * with two files, base/two, home, and other with o.htm. Before each test, init stores the work
 * root as the base directory and makes base current, so every test starts from the same setting
 * and the same directory. cleanup deletes the window, restores the starting directory and removes
 * any desktop folder a test made. Message boxes are scripted, so tests read what would have been
 * shown through MessageBox::takeShown.
 */
#include "settings/dirs.h"
#include "ui/chooserwindow.h"
#include "ui/windowservices.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "common/fakevolumes.h"

#ifdef Q_OS_WIN
#include "settings/windowsregistry.h"
#undef MessageBox
#endif

using namespace pinrolla;

class TestChooserWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void window();
    void controls_data();
    void controls();
    void tabOrderAndButtons();
    void focusedButtonTakesEnter_data();
    void focusedButtonTakesEnter();
    void opensOnTheCurrentDirectory();
    void browseAndConfirm();
    void closingWithoutConfirmWritesNothing_data();
    void closingWithoutConfirmWritesNothing();
    void showSingleKeepsOneChooser();
    void typedPath_data();
    void typedPath();
    void desktopJump();
    void desktopMissing();
    void pickingDrives();

private:
    // Returns a path under the work root in the canonical, native-separator form the tests compare
    // against Text1, the setting and the current directory.
    QString folder(const QString &relative) const;
    ChooserWindow *openChooser();
    bool browseTo(const QString &path);
    QString shownPath() const;
    QStringList shownFiles() const;
    QString storedSetting() const;
    template <typename W> W *control(const char *name) const
    {
        return m_window ? m_window->findChild<W *>(QLatin1String(name)) : nullptr;
    }

    // Folder that XDG_CONFIG_HOME points at for the whole run.
    QTemporaryDir m_config;
    // Root of the directory tree the chooser browses; folder() resolves every relative path
    // against it.
    QTemporaryDir m_work;
    // Directory current at start, put back by cleanup because init and the chooser both change the
    // process's current directory.
    QString m_startDirectory;
    // A QPointer reads null once the chooser is destroyed, and deleting a null pointer in cleanup
    // then does nothing.
    QPointer<ChooserWindow> m_window;
    // Every path the chooser passed to its callback, in order; init empties it before each test.
    QStringList m_received;
};

QString TestChooserWindow::folder(const QString &relative) const
{
    // An empty argument gives the work root itself, which is what init stored as the base
    // directory.
    const QString absolute = relative.isEmpty() ? m_work.path() : m_work.filePath(relative);
    // canonicalPath resolves symbolic links in the temporary path, so it matches what the chooser
    // shows even if the temp folder sits behind a link; for a path that does not exist it yields
    // an empty string.
    return QDir::toNativeSeparators(QDir(absolute).canonicalPath());
}

void TestChooserWindow::initTestCase()
{
    QVERIFY(m_config.isValid() && m_work.isValid());
    // The settings store and the home folder both move into the temporary folders, so the tests
    // write nothing into the real ones and the desktop tests find Desktop under home.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    qputenv("HOME", QFile::encodeName(m_work.filePath(QStringLiteral("home"))));
    QStandardPaths::setTestModeEnabled(true);
    // Scripted boxes do not block on a modal dialog; tests take what they would have shown from
    // takeShown.
    MessageBox::setScripted(true);
    m_startDirectory = QDir::currentPath();

    const QDir work(m_work.path());
    // The fixed tree: base/two and other/deep stay empty, and home stays empty until desktopJump
    // adds Desktop.
    for (const char *path : {"base/one", "base/two", "home", "other/deep"})
        QVERIFY(work.mkpath(QString::fromLatin1(path)));
    for (const char *path :
         {"base/index.htm", "base/one/f1.txt", "base/one/f2.txt", "other/o.htm"}) {
        QFile file(work.filePath(QString::fromLatin1(path)));
        // Opening for writing is enough to create the empty file; the QFile closes it when it goes
        // out of scope.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void TestChooserWindow::init()
{
    m_received.clear();
    // Drops any message boxes left queued by the previous test, so each test's takeShown sees only
    // its own.
    MessageBox::takeShown();
    // A stored value that only "Ｏ　Ｋ" may replace.
    QVERIFY(QDir::setCurrent(m_work.path()));
    saveBaseDirectory(ApplicationName);
    // A chooser opens on the current directory, so base is where every test's chooser starts.
    QVERIFY(QDir::setCurrent(folder(QStringLiteral("base"))));
}

void TestChooserWindow::cleanup()
{
    // Deleting through the QPointer is harmless when the chooser is already gone, and otherwise
    // leaves no chooser alive for the next test.
    delete m_window;
    QDir::setCurrent(m_startDirectory);
    // Only desktopJump creates home/Desktop; removing it keeps desktopMissing from finding a
    // desktop on systems that look under HOME.
    QDir(m_work.filePath(QStringLiteral("home/Desktop"))).removeRecursively();
}

ChooserWindow *TestChooserWindow::openChooser()
{
    // The callback only records the path, so a confirm shows up in m_received and nowhere else in
    // the test.
    m_window = new ChooserWindow([this](const QString &path) { m_received.append(path); });
    m_window->show();
    // Null when the window never became exposed, so the caller's QVERIFY fails before any key or
    // click is sent into it.
    if (!QTest::qWaitForWindowExposed(m_window))
        return nullptr;
    return m_window;
}

bool TestChooserWindow::browseTo(const QString &path)
{
    // The index a click in the tree would make current.
    auto *tree = control<QTreeView>("Dir1");
    // The tree shows a QFileSystemModel through a sort/filter proxy; the helpers below reach the
    // file system through that same pair.
    auto *filter = qobject_cast<QSortFilterProxyModel *>(tree->model());
    auto *fileSystem = qobject_cast<QFileSystemModel *>(filter->sourceModel());
    const QModelIndex index =
        filter->mapFromSource(fileSystem->index(QDir::fromNativeSeparators(path)));
    // Invalid when the model does not know the path yet or the proxy hides it; callers QVERIFY the
    // result.
    if (!index.isValid())
        return false;
    // Making the index current stands in for a click; browseAndConfirm checks that Text1, File1
    // and the current directory all follow it.
    tree->setCurrentIndex(index);
    return true;
}

QString TestChooserWindow::shownPath() const
{
    return control<QLineEdit>("Text1")->text();
}

QStringList TestChooserWindow::shownFiles() const
{
    QStringList names;
    const auto *list = control<QListWidget>("File1");
    // Rows are read in list order, so comparisons also check the order, for example f1.txt before
    // f2.txt.
    for (int row = 0; row < list->count(); ++row)
        names.append(list->item(row)->text());
    return names;
}

QString TestChooserWindow::storedSetting() const
{
    return readBaseDirectory(ApplicationName);
}

void TestChooserWindow::window()
{
    QVERIFY(openChooser());
    QCOMPARE(m_window->windowTitle(), QStringLiteral(u"ディレクトリ指定画面"));
    QCOMPARE(m_window->size(), QSize(526, 350));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QVERIFY(m_window->isWindow());
    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!m_window->windowIcon().isNull());
    // The test expects the window only to hide when closed, so m_window stays valid after close()
    // in closingWithoutConfirmWritesNothing.
    QVERIFY(!m_window->testAttribute(Qt::WA_DeleteOnClose));
}

void TestChooserWindow::controls_data()
{
    // One row per named child, giving its geometry in window coordinates and, for push buttons,
    // their caption.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Text1") << "Text1" << QRect(8, 8, 513, 18) << QString();
    QTest::newRow("Drive1") << "Drive1" << QRect(8, 32, 513, 20) << QString();
    QTest::newRow("Dir1") << "Dir1" << QRect(8, 56, 345, 258) << QString();
    QTest::newRow("File1") << "File1" << QRect(360, 56, 161, 242) << QString();
    QTest::newRow("Command1") << "Command1" << QRect(360, 312, 73, 33) << QStringLiteral(u"Ｏ　Ｋ");
    QTest::newRow("Command2") << "Command2" << QRect(448, 312, 73, 33) << QStringLiteral(u"Cancel");
    QTest::newRow("Command3") << "Command3" << QRect(8, 320, 89, 25)
                              << QStringLiteral(u"ﾃﾞｨｽｸﾄｯﾌﾟ Dir");
}

void TestChooserWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QVERIFY(openChooser());
    auto *widget = m_window->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    // Only push buttons have their caption compared; for the box, combo, tree and list the empty
    // caption column is never read.
    if (auto *button = qobject_cast<QPushButton *>(widget))
        QCOMPARE(button->text(), caption);
}

void TestChooserWindow::tabOrderAndButtons()
{
    QVERIFY(openChooser());
    const QStringList expected = {"Drive1",   "Dir1",     "Text1",   "File1",
                                  "Command1", "Command2", "Command3"};
    QStringList order;
    // Walks the whole focus chain once, from Drive1 back to Drive1, and keeps each expected name
    // at its first appearance; other widgets in the chain are skipped and do not disturb the
    // order.
    QWidget *widget = control<QWidget>("Drive1");
    do {
        if (expected.contains(widget->objectName()) && !order.contains(widget->objectName()))
            order.append(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != control<QWidget>("Drive1"));
    QCOMPARE(order, expected);

    // Drive1 holds the focus when the window opens.
    QCOMPARE(m_window->focusWidget(), control<QWidget>("Drive1"));
    QList<QSignalSpy *> clicks;
    for (const char *name : {"Command1", "Command2", "Command3"}) {
        QVERIFY(!control<QPushButton>(name)->isDefault());
        // The spies are allocated on the heap so they can sit in a list; qDeleteAll frees them at
        // the end.
        clicks.append(new QSignalSpy(control<QPushButton>(name), &QPushButton::clicked));
    }

    // No default and no cancel button: Escape, and Enter outside the buttons, press none.
    QTest::keyClick(control<QWidget>("Drive1"), Qt::Key_Escape);
    for (const char *name : {"Drive1", "Dir1", "File1"}) {
        control<QWidget>(name)->setFocus();
        QTest::keyClick(control<QWidget>(name), Qt::Key_Return);
        // Keypad Enter is sent with KeypadModifier, the way a real keypad key arrives.
        QTest::keyClick(control<QWidget>(name), Qt::Key_Enter, Qt::KeypadModifier);
    }
    // Still visible, nothing received and no clicks: neither Escape nor Enter closed or confirmed
    // the chooser.
    QVERIFY(m_window->isVisible());
    QVERIFY(m_received.isEmpty());
    for (QSignalSpy *spy : clicks)
        QCOMPARE(spy->count(), 0);
    qDeleteAll(clicks);
}

void TestChooserWindow::focusedButtonTakesEnter_data()
{
    // Six rows: each of the three buttons with Return and with keypad Enter; only Command3 leaves
    // the window open.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    for (const auto &[key, keyName] : {std::pair{int(Qt::Key_Return), "Return"},
                                       std::pair{int(Qt::Key_Enter), "keypad Enter"}}) {
        QTest::addRow("Ｏ　Ｋ, %s", keyName) << "Command1" << key << true;
        QTest::addRow("Cancel, %s", keyName) << "Command2" << key << true;
        QTest::addRow("ﾃﾞｨｽｸﾄｯﾌﾟ Dir, %s", keyName) << "Command3" << key << false;
    }
}

// Tabbing to a button and pressing Enter clicks it, as on the rest of the desktop.
void TestChooserWindow::focusedButtonTakesEnter()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(bool, closes);
    QVERIFY(openChooser());
    // The Tab walk below runs through the real focus chain, so the window is activated first and
    // the test waits for it.
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));

    auto *target = m_window->findChild<QPushButton *>(button);
    QWidget *focus = m_window->focusWidget();
    // Tabs from the opening focus until the target button has it; the QVERIFY ends the test if a
    // Tab leaves the focus where it was, so the loop cannot spin forever.
    while (focus != target) {
        QTest::keyClick(focus, Qt::Key_Tab);
        QVERIFY(m_window->focusWidget() != focus);
        focus = m_window->focusWidget();
    }
    QSignalSpy clicked(target, &QPushButton::clicked);
    // Keypad Enter needs KeypadModifier; Return is sent without a modifier.
    QTest::keyClick(target, Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(m_window->isVisible(), !closes);
    // Only Command1 confirms, so only it delivers a path; Cancel closes without one.
    QCOMPARE(m_received.size(), button == QStringLiteral("Command1") ? 1 : 0);
}

void TestChooserWindow::opensOnTheCurrentDirectory()
{
    QVERIFY(openChooser());
    QCOMPARE(shownPath(), folder(QStringLiteral("base")));
    QCOMPARE(shownFiles(), QStringList(QStringLiteral("index.htm")));
    const auto *drives = control<QComboBox>("Drive1");
    QVERIFY(drives->count() >= 1);
    // The first entry is the file-system root in native form, for example "/" on Unix.
    QCOMPARE(drives->itemText(0), QDir::toNativeSeparators(QDir::rootPath()));
    // The current entry's data is a prefix of base, so the selected volume is the one that holds
    // base.
    QVERIFY(folder(QStringLiteral("base")).startsWith(drives->currentData().toString()));

    // The tree stands on the shown directory, opened down to it.
    const auto *tree = control<QTreeView>("Dir1");
    const auto *filter = qobject_cast<QSortFilterProxyModel *>(tree->model());
    const auto *fileSystem = qobject_cast<QFileSystemModel *>(filter->sourceModel());
    // The view's current index belongs to the proxy; mapping it to the source gives the
    // file-system path.
    const QModelIndex current = filter->mapToSource(tree->currentIndex());
    QCOMPARE(QDir::toNativeSeparators(fileSystem->filePath(current)),
             folder(QStringLiteral("base")));
    QVERIFY(tree->isExpanded(tree->currentIndex().parent()));
}

void TestChooserWindow::browseAndConfirm()
{
    QVERIFY(openChooser());
    QVERIFY(browseTo(folder(QStringLiteral("base/one"))));
    QCOMPARE(shownPath(), folder(QStringLiteral("base/one")));
    QCOMPARE(shownFiles(), QStringList({QStringLiteral("f1.txt"), QStringLiteral("f2.txt")}));
    // Browsing on its own already changes the process's current directory, before any confirm.
    QCOMPARE(QDir::toNativeSeparators(QDir::currentPath()), folder(QStringLiteral("base/one")));
    // It does not yet hand any path on.
    QVERIFY(m_received.isEmpty());

    QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
    // Confirming delivers the browsed path once, stores it as the base directory and hides the
    // window, with no message shown.
    QCOMPARE(m_received, QStringList(folder(QStringLiteral("base/one"))));
    QCOMPARE(storedSetting(), folder(QStringLiteral("base/one")));
    QVERIFY(!m_window->isVisible());
    QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestChooserWindow::closingWithoutConfirmWritesNothing_data()
{
    // Two ways to close without confirming: the Cancel button and the window's own close().
    QTest::addColumn<bool>("byCancel");
    QTest::newRow("Cancel") << true;
    QTest::newRow("close box") << false;
}

void TestChooserWindow::closingWithoutConfirmWritesNothing()
{
    QFETCH(bool, byCancel);
    QVERIFY(openChooser());
    QVERIFY(browseTo(folder(QStringLiteral("base/two"))));
    if (byCancel)
        QTest::mouseClick(control<QPushButton>("Command2"), Qt::LeftButton);
    else
        QVERIFY(m_window->close());
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_received.isEmpty());
    // The setting still holds the work root that init stored.
    QCOMPARE(storedSetting(), folder(QString()));
    // Browsing moved the current directory to base/two, and closing does not undo that.
    QCOMPARE(QDir::toNativeSeparators(QDir::currentPath()), folder(QStringLiteral("base/two")));
}

void TestChooserWindow::showSingleKeepsOneChooser()
{
    // The test expects showSingle to return the chooser held in slot while it lives and to build a
    // new one through create once slot is null.
    QPointer<ChooserWindow> slot;
    const auto create = [this] {
        return new ChooserWindow([this](const QString &path) { m_received.append(path); });
    };
    ChooserWindow *first = showSingle<ChooserWindow>(slot, create);
    QVERIFY(QTest::qWaitForWindowExposed(first));
    // A second call returns the same window, and only one chooser is visible among the top-level
    // widgets.
    QCOMPARE(showSingle<ChooserWindow>(slot, create), first);
    int choosers = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        choosers += qobject_cast<ChooserWindow *>(widget) && widget->isVisible() ? 1 : 0;
    QCOMPARE(choosers, 1);

    // control<> searches m_window, so it is pointed at the chooser under test.
    m_window = first;
    QVERIFY(browseTo(folder(QStringLiteral("base/one"))));
    QTest::mouseClick(control<QPushButton>("Command2"), Qt::LeftButton);
    // QTRY_VERIFY keeps the event loop running until the chooser is destroyed and the QPointer
    // clears.
    QTRY_VERIFY(slot.isNull());

    // A fresh chooser, on the directory the last one left current.
    ChooserWindow *second = showSingle<ChooserWindow>(slot, create);
    QVERIFY(second);
    QVERIFY(second->isVisible());
    m_window = second;
    QCOMPARE(shownPath(), folder(QStringLiteral("base/one")));
    // The fresh chooser starts with the focus in Drive1 again.
    QCOMPARE(m_window->focusWidget(), control<QWidget>("Drive1"));
}

void TestChooserWindow::typedPath_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirm");  // "Ｏ　Ｋ", else Enter
    QTest::addColumn<QString>("shown"); // empty: no existing directory

    // A trailing separator on an existing directory still resolves to that directory.
    QTest::newRow("Enter, existing")
        << m_work.filePath(QStringLiteral("base/one/")) << false << "base/one";
    // A relative entry resolves against the current directory, base, which gives base/two.
    QTest::newRow("Enter, relative") << "two" << false << "base/two";
    QTest::newRow("Enter, missing") << m_work.filePath(QStringLiteral("nowhere")) << false << "";
    // The ".." segment is resolved, so base/two/../one confirms as the canonical base/one.
    QTest::newRow("OK, existing") << m_work.filePath(QStringLiteral("base/two/../one")) << true
                                  << "base/one";
    QTest::newRow("OK, missing") << m_work.filePath(QStringLiteral("nowhere")) << true << "";
    // An emptied box counts as a missing directory when confirmed.
    QTest::newRow("OK, emptied") << "" << true << "";
}

void TestChooserWindow::typedPath()
{
    QFETCH(QString, typed);
    QFETCH(bool, confirm);
    QFETCH(QString, shown);

    QVERIFY(openChooser());
    auto *pathBox = control<QLineEdit>("Text1");
    // The box starts out holding base's path, so it is cleared before typing.
    pathBox->clear();
    QTest::keyClicks(pathBox, typed);
    if (confirm)
        QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
    else
        QTest::keyClick(pathBox, Qt::Key_Return);

    // Taken once, so both branches see every box that the key or click produced.
    const QList<MessageBox::Shown> messages = MessageBox::takeShown();
    const QString current = QDir::toNativeSeparators(QDir::currentPath());
    // No directory found: the typed text stays, and the current directory, setting and callback
    // are untouched; only a confirm shows a message, while Enter stays silent.
    if (shown.isEmpty()) {
        QCOMPARE(pathBox->text(), typed);
        QCOMPARE(current, folder(QStringLiteral("base")));
        QVERIFY(m_window->isVisible());
        QVERIFY(m_received.isEmpty());
        QCOMPARE(storedSetting(), folder(QString()));
        if (confirm) {
            QCOMPARE(messages.size(), 1);
            QCOMPARE(messages.first().text,
                     QStringLiteral(u"指定したディレクトリが見つかりません。"));
            QCOMPARE(messages.first().title, ApplicationName);
            QVERIFY(!messages.first().question);
        } else {
            QVERIFY(messages.isEmpty());
        }
        return;
    }

    // An existing directory shows no message and becomes current; for example, "two" typed in base
    // makes base/two current.
    QVERIFY(messages.isEmpty());
    QCOMPARE(current, folder(shown));
    // A confirm closes the window and delivers the canonical path; Enter only moves the chooser
    // there, rewriting Text1 and the tree's current item.
    if (confirm) {
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_received, QStringList(folder(shown)));
        QCOMPARE(storedSetting(), folder(shown));
    } else {
        QVERIFY(m_window->isVisible());
        QCOMPARE(pathBox->text(), folder(shown));
        QVERIFY(m_received.isEmpty());
        QCOMPARE(storedSetting(), folder(QString()));
        const auto *tree = control<QTreeView>("Dir1");
        const auto *filter = qobject_cast<QSortFilterProxyModel *>(tree->model());
        const auto *fileSystem = qobject_cast<QFileSystemModel *>(filter->sourceModel());
        QCOMPARE(QDir::toNativeSeparators(
                     fileSystem->filePath(filter->mapToSource(tree->currentIndex()))),
                 folder(shown));
    }
}

void TestChooserWindow::desktopJump()
{
    // The desktop is made under the HOME set in initTestCase, with one file so File1 has something
    // to show.
    QVERIFY(QDir().mkpath(m_work.filePath(QStringLiteral("home/Desktop"))));
    QFile memo(m_work.filePath(QStringLiteral("home/Desktop/memo.txt")));
    QVERIFY(memo.open(QIODevice::WriteOnly));
    memo.close();
    const QString desktop = folder(QStringLiteral("home/Desktop"));
#ifdef Q_OS_WIN
    // There the desktop is the Explorer's record in the registry.
    const SavedRegistry saved;
    QVERIFY(writeDesktopValue(desktop.toStdWString()));
#endif

    QVERIFY(openChooser());
    // Command3 jumps to the desktop with no message; Text1, File1 and the current directory follow
    // it, and the drive list moves to the volume that holds it.
    QTest::mouseClick(control<QPushButton>("Command3"), Qt::LeftButton);
    QVERIFY(MessageBox::takeShown().isEmpty());
    QCOMPARE(shownPath(), desktop);
    QCOMPARE(shownFiles(), QStringList(QStringLiteral("memo.txt")));
    QCOMPARE(QDir::toNativeSeparators(QDir::currentPath()), desktop);
    QVERIFY(desktop.startsWith(control<QComboBox>("Drive1")->currentData().toString()));
    // A jump browses but does not confirm, so nothing is delivered or stored.
    QVERIFY(m_received.isEmpty());
    QCOMPARE(storedSetting(), folder(QString()));
}

void TestChooserWindow::desktopMissing()
{
#ifdef Q_OS_WIN
    const SavedRegistry saved;
    QVERIFY(writeDesktopValue(folder(QStringLiteral("home/no desktop")).toStdWString()));
#endif
    QVERIFY(openChooser());
    QVERIFY(browseTo(folder(QStringLiteral("base/one"))));
    QTest::mouseClick(control<QPushButton>("Command3"), Qt::LeftButton);
    // One message appears, and the chooser stays on base/one with its files and its current
    // directory unchanged.
    const QList<MessageBox::Shown> messages = MessageBox::takeShown();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text, QStringLiteral(u"デスクトップフォルダが見つかりません。"));
    QCOMPARE(messages.first().title, ApplicationName);
    QCOMPARE(shownPath(), folder(QStringLiteral("base/one")));
    QCOMPARE(shownFiles(), QStringList({QStringLiteral("f1.txt"), QStringLiteral("f2.txt")}));
    QCOMPARE(QDir::toNativeSeparators(QDir::currentPath()), folder(QStringLiteral("base/one")));
    QVERIFY(m_window->isVisible());
}

void TestChooserWindow::pickingDrives()
{
    // Shared with the FakeVolumes the chooser owns, so the test can still change the volume list
    // and their readiness after construction.
    auto volumes = std::make_shared<VolumeState>();
    // Two volume roots, base and other, which the drive list shows in this order.
    volumes->roots = {folder(QStringLiteral("base")), folder(QStringLiteral("other"))};
    m_window = new ChooserWindow([this](const QString &path) { m_received.append(path); },
                                 std::make_unique<FakeVolumes>(volumes), nullptr);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    auto *drives = control<QComboBox>("Drive1");
    QCOMPARE(drives->count(), 2);
    QCOMPARE(drives->itemText(1), folder(QStringLiteral("other")));
    // The chooser opens on base, the current directory, so the first volume is selected.
    QCOMPARE(drives->currentIndex(), 0);

    // The user steps to the other volume with the keyboard.
    QTest::keyClick(drives, Qt::Key_Down);
    QCOMPARE(drives->currentIndex(), 1);
    QCOMPARE(shownPath(), folder(QStringLiteral("other")));
    QCOMPARE(shownFiles(), QStringList(QStringLiteral("o.htm")));
    QCOMPARE(QDir::toNativeSeparators(QDir::currentPath()), folder(QStringLiteral("other")));
    // The tree holds that volume alone, its root as the one top item.
    const auto *tree = control<QTreeView>("Dir1");
    const auto *filter = qobject_cast<QSortFilterProxyModel *>(tree->model());
    const auto *fileSystem = qobject_cast<QFileSystemModel *>(filter->sourceModel());
    QCOMPARE(filter->rowCount(tree->rootIndex()), 1);
    QCOMPARE(QDir::toNativeSeparators(
                 fileSystem->filePath(filter->mapToSource(filter->index(0, 0, tree->rootIndex())))),
             folder(QStringLiteral("other")));
    // The volume's root is also the tree's current item.
    QCOMPARE(tree->currentIndex(), filter->index(0, 0, tree->rootIndex()));

    // Back on a volume that is not ready: the drive list moves, nothing else does.
    volumes->notReady.insert(folder(QStringLiteral("base")));
    // Up moves back to base, which is now marked not ready.
    QTest::keyClick(drives, Qt::Key_Up);
    QCOMPARE(drives->currentIndex(), 0);
    QCOMPARE(shownPath(), folder(QStringLiteral("other")));
    QCOMPARE(shownFiles(), QStringList(QStringLiteral("o.htm")));
    QCOMPARE(QDir::toNativeSeparators(QDir::currentPath()), folder(QStringLiteral("other")));
    // A volume that is not ready brings up no message either.
    QVERIFY(MessageBox::takeShown().isEmpty());

    // Ready again, the volume shows the directory last shown on it.
    volumes->notReady.clear();
    // Down to other and back Up makes a fresh switch to base, which is now ready.
    QTest::keyClick(drives, Qt::Key_Down);
    QTest::keyClick(drives, Qt::Key_Up);
    QCOMPARE(shownPath(), folder(QStringLiteral("base")));
    QCOMPARE(QDir::toNativeSeparators(QDir::currentPath()), folder(QStringLiteral("base")));
}

QTEST_MAIN(TestChooserWindow)
#include "tst_chooserwindow.moc"
