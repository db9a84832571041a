// Recovery at start-up as a user meets it, through the real main window: the work of
// programs that were killed, offered and kept.

#include "common/filefixtures.h"
#include "ui/controls.h"
#include "ui/mainwindow.h"
#include "ui/windowservices.h"
#include "work/workfile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace pinrolla;

namespace {

// Set in a child that keys a name and waits to be killed: the recovery folder.
constexpr const char *KeyNameChildVariable = "PINROLLA_TEST_KEY_NAME_AND_WAIT";
constexpr const char *NameVariable = "PINROLLA_TEST_NAME";

const QString RestoreQuestion = u"前回の作業内容が保存されていません。復元しますか？"_qs;
const QString OtherWorkSetAside =
    u"ほかにも保存されていない作業がありました。次のファイルに残してあります。"
    u"「ファイル読込」で開けます。"_qs;

bool activate(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// The child: a program with recovery on, a name keyed, its recovery file written; it
// tells the parent the file's path and waits to be killed.
int keyNameAndWait()
{
    MainWindow window;
    if (!activate(&window))
        return 2;
    window.startKeepingWork(qEnvironmentVariable(KeyNameChildVariable));
    window.controls().nameBox->setText(qEnvironmentVariable(NameVariable));
    window.workKeeper().flush();
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 3;
    out.write(QFile::encodeName(window.workKeeper().recoveryPath()) + '\n');
    out.flush();
    for (;;)
        QThread::sleep(3600);
}

QString bowlerIn(const QString &path)
{
    const WorkFile::ReadResult read = WorkFile::load(path);
    return read.status == WorkFile::Status::Read ? read.file.work.sheet.bowler : QString();
}

} // namespace

class TestRecoveryWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void workOfEveryKilledProgramIsKept_data();
    void workOfEveryKilledProgramIsKept();

private:
    // Starts a program that keys `name`; its recovery file, or empty.
    QString startProgram(const QString &name);
    QString recoveryFolder() const { return m_folder.filePath(u"recovery"_qs); }

    QTemporaryDir m_config;
    QTemporaryDir m_folder;
    std::vector<std::unique_ptr<QProcess>> m_programs;
};

void TestRecoveryWindow::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void TestRecoveryWindow::init()
{
    QVERIFY(m_folder.isValid());
    QDir(m_folder.path()).removeRecursively();
    QVERIFY(QDir().mkpath(recoveryFolder()));
    MessageBox::setScripted(true);
    FileDialog::setScripted(true);
}

void TestRecoveryWindow::cleanup()
{
    for (const auto &program : m_programs) {
        program->kill();
        program->waitForFinished();
    }
    m_programs.clear();
    MessageBox::takeShown();
    FileDialog::takeShown();
}

QString TestRecoveryWindow::startProgram(const QString &name)
{
    auto program = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(KeyNameChildVariable), recoveryFolder());
    environment.insert(QString::fromLatin1(NameVariable), name);
    program->setProcessEnvironment(environment);
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start(QCoreApplication::applicationFilePath(), {});
    while (!program->canReadLine() && program->waitForReadyRead(60000)) {
    }
    const QString path = QFile::decodeName(program->readLine().trimmed());
    m_programs.push_back(std::move(program));
    return path;
}

void TestRecoveryWindow::workOfEveryKilledProgramIsKept_data()
{
    QTest::addColumn<bool>("restore");
    QTest::newRow("restored") << true;
    QTest::newRow("declined") << false;
}

// Two programs killed: the next start offers the newer work and says where the older is,
// so that it can be opened; nothing is offered twice, and nothing is lost or replaced.
void TestRecoveryWindow::workOfEveryKilledProgramIsKept()
{
    QFETCH(bool, restore);
    const QString olderCopy = recoveryFolder() + u"/recovery-previous.pinrolla"_qs;
    QVERIFY(fixtures::writeFile(olderCopy, "set aside by an earlier version"));
    const QString first = startProgram(u"Ａさん"_qs);
    const QString second = startProgram(u"Ｂさん"_qs);
    QVERIFY(!first.isEmpty() && !second.isEmpty() && first != second);
    for (const auto &program : m_programs) {
        program->kill();
        QVERIFY(program->waitForFinished());
    }

    {
        MainWindow window;
        QVERIFY(activate(&window));
        MessageBox::setNextAnswer(restore ? MessageBox::Answer::Yes : MessageBox::Answer::No);
        window.startKeepingWork(recoveryFolder());
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[0].question);
        QCOMPARE(shown[0].text, RestoreQuestion);
        QVERIFY(!shown[1].question);
        const QStringList lines = shown[1].text.split(u"\r\n"_qs);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], OtherWorkSetAside);
        const QString told = QDir::fromNativeSeparators(lines[1]);
        QCOMPARE(QFileInfo(told).absolutePath(), QFileInfo(first).absolutePath());
        QCOMPARE(window.controls().nameBox->text(), restore ? u"Ｂさん"_qs : QString());

        // The work set aside opens like any work file.
        MessageBox::setNextAnswer(MessageBox::Answer::Yes); // discard the restored work
        FileDialog::setNextFileName(told);
        window.controls().openWorkAction->trigger();
        QCOMPARE(MessageBox::takeShown().size(), restore ? 1 : 0);
        QCOMPARE(window.controls().nameBox->text(), u"Ａさん"_qs);
        window.close();
    }

    MainWindow next;
    QVERIFY(activate(&next));
    next.startKeepingWork(recoveryFolder());
    QVERIFY(MessageBox::takeShown().isEmpty());
    QCOMPARE(next.controls().nameBox->text(), QString());

    QCOMPARE(fixtures::fileBytes(olderCopy), QByteArray("set aside by an earlier version"));
    QStringList bowlers;
    const QDir folder(recoveryFolder());
    for (const QString &name : folder.entryList({u"*.pinrolla"_qs}, QDir::Files))
        bowlers << bowlerIn(folder.filePath(name));
    QVERIFY(bowlers.contains(u"Ａさん"_qs));
    // Declined, the second program's work is still in a file of its own; restored, it
    // was discarded for the opened one when the user said so.
    QCOMPARE(bowlers.count(u"Ｂさん"_qs), restore ? 0 : 1);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(KeyNameChildVariable))
        return keyNameAndWait();
    TestRecoveryWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recoverywindow.moc"
