/*
 * Routes every message box and file dialog through one place, with two modes: shown to the user,
 * or scripted, where nothing appears. In scripted mode each request is appended to a
 * function-local record and answered from a queue filled by the setNext methods. takeShown hands
 * over the record, and setScripted switches the mode. The remaining functions hand folders and
 * addresses to the desktop, end the program, and back the table's clipboard with the system one.
 */
#include "windowservices.h"

#include "settings/dirs.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace pinrolla {

namespace {

struct Script
{
    bool active = false;
    QList<MessageBox::Answer> answers;
    QList<MessageBox::Shown> shown;
};

Script &script()
{
    // One record, created on first use and shared by every box for as long as the program runs.
    static Script instance;
    return instance;
}

} // namespace

void MessageBox::inform(QWidget *parent, const QString &text, const QString &title)
{
    show(parent, text, title, {});
}

MessageBox::Answer MessageBox::askOrCancel(QWidget *parent, const QString &text,
                                           const QString &title, Icon icon, Answer defaultAnswer)
{
    Shown look;
    look.question = true;
    look.cancellable = true;
    look.icon = icon;
    look.defaultAnswer = defaultAnswer;
    return show(parent, text, title, look);
}

MessageBox::Answer MessageBox::ask(QWidget *parent, const QString &text, const QString &title,
                                   Icon icon, Answer defaultAnswer)
{
    Shown look;
    look.question = true;
    look.icon = icon;
    look.defaultAnswer = defaultAnswer;
    return show(parent, text, title, look);
}

MessageBox::Answer MessageBox::show(QWidget *parent, const QString &text, const QString &title,
                                    const Shown &look)
{
    // Scripted boxes record the caption they would show, so an empty title is recorded as the
    // application name.
    const QString caption = title.isEmpty() ? ApplicationName : title;
    Script &s = script();
    if (s.active) {
        Shown shown = look;
        shown.text = text;
        shown.title = caption;
        s.shown.append(shown);
        if (!look.question)
            return Answer::Ok;
        // With no answer left, the result is what closing the box would give: askOrCancel with
        // nothing queued returns Cancel, and ask returns No.
        if (s.answers.isEmpty())
            return look.cancellable ? Answer::Cancel : Answer::No;
        // Answers are used in the order they were queued, whichever question comes.
        return s.answers.takeFirst();
    }

    if (!look.question) {
        QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
        box.exec();
        return Answer::Ok;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (look.cancellable)
        buttons |= QMessageBox::Cancel;
    QMessageBox box(look.icon == Icon::Question ? QMessageBox::Question : QMessageBox::Warning,
                    caption, text, buttons, parent);
    switch (look.defaultAnswer) {
    case Answer::No:
        box.setDefaultButton(QMessageBox::No);
        break;
    case Answer::Cancel:
        // A default of Cancel on a box without a Cancel button falls back to No.
        box.setDefaultButton(look.cancellable ? QMessageBox::Cancel : QMessageBox::No);
        break;
    default:
        box.setDefaultButton(QMessageBox::Yes);
    }
    // Closing the box answers No, or Cancel where it is offered.
    box.setEscapeButton(look.cancellable ? QMessageBox::Cancel : QMessageBox::No);
    // exec returns the pressed standard button; any other result counts as No.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return Answer::No;
    }
}

void MessageBox::setScripted(bool scripted)
{
    Script &s = script();
    s.active = scripted;
    // Queued answers and records are dropped both when the mode is turned on and when it is turned
    // off, so nothing left by one test reaches the next.
    s.answers.clear();
    s.shown.clear();
}

void MessageBox::setNextAnswer(Answer answer)
{
    script().answers.append(answer);
}

QList<MessageBox::Shown> MessageBox::takeShown()
{
    // Returns the record and leaves it empty, so each call sees only the boxes shown since the
    // last one.
    return std::exchange(script().shown, {});
}

namespace {

struct DialogScript
{
    bool active = false;
    QList<QStringList> choices;
    QList<FileDialog::Shown> shown;
};

DialogScript &dialogScript()
{
    static DialogScript instance;
    return instance;
}

// The scripted names when scripted, else nothing.
std::optional<QStringList> scriptedNames(const FileDialog::Shown &request)
{
    DialogScript &s = dialogScript();
    if (!s.active)
        return std::nullopt;
    s.shown.append(request);
    // An empty list means cancelled; the request is still recorded, and no dialog is shown.
    return s.choices.isEmpty() ? QStringList() : s.choices.takeFirst();
}

std::optional<QString> scriptedName(bool save, const QString &folder, const QString &filter)
{
    const std::optional<QStringList> names = scriptedNames({save, false, folder, filter});
    if (!names)
        return std::nullopt;
    // value(0) gives an empty text for an empty list, which is the cancelled answer. From a list
    // of several names, only the first is used.
    return names->value(0);
}

} // namespace

QString FileDialog::saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter, const QString &defaultSuffix)
{
    // A scripted name, even an empty one, is returned at once; only an unscripted request opens a
    // dialog.
    if (const std::optional<QString> name = scriptedName(true, folder, filter))
        return *name;
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // A rejected dialog, or one with no selection, gives the empty text that means cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString FileDialog::openFileName(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter)
{
    if (const std::optional<QString> name = scriptedName(false, folder, filter))
        return *name;
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QStringList FileDialog::openFileNames(QWidget *parent, const QString &caption,
                                      const QString &folder, const QString &filter)
{
    if (const std::optional<QStringList> names = scriptedNames({false, true, folder, filter}))
        return *names;
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

void FileDialog::setScripted(bool scripted)
{
    DialogScript &s = dialogScript();
    s.active = scripted;
    s.choices.clear();
    s.shown.clear();
}

void FileDialog::setNextFileName(const QString &path)
{
    dialogScript().choices.append({path});
}

void FileDialog::setNextFileNames(const QStringList &paths)
{
    dialogScript().choices.append(paths);
}

QList<FileDialog::Shown> FileDialog::takeShown()
{
    return std::exchange(dialogScript().shown, {});
}

bool openFileBrowser(const QString &folder)
{
    const QString target = folder.isEmpty() ? QDir::homePath() : folder;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}

bool openWebPage(const QString &address)
{
    // The result only says whether the desktop accepted the address, not whether a page was shown.
    return QDesktopServices::openUrl(QUrl(address));
}

void endProgram()
{
    QApplication::closeAllWindows();
    // A window kept open by its own question (キャンセル) keeps the program running; quit()
    // would only ask it again.
    const QWidgetList windows = QApplication::topLevelWidgets();
    if (std::any_of(windows.cbegin(), windows.cend(),
                    [](const QWidget *window) { return window->isVisible(); }))
        return;
    QApplication::quit();
}

bool SystemClipboard::clear()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Returns false only when no clipboard object is returned; otherwise the call is taken as
    // done.
    if (!clipboard)
        return false;
    clipboard->clear();
    return true;
}

bool SystemClipboard::setText(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text);
    return true;
}

} // namespace pinrolla
