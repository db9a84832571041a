#include "windowservices.h"

#include "settings/dirs.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QUrl>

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
    static Script instance;
    return instance;
}

} // namespace

void MessageBox::inform(QWidget *parent, const QString &text, const QString &title)
{
    show(parent, text, title, false);
}

MessageBox::Answer MessageBox::ask(QWidget *parent, const QString &text, const QString &title)
{
    return show(parent, text, title, true);
}

MessageBox::Answer MessageBox::show(QWidget *parent, const QString &text, const QString &title,
                                    bool question)
{
    const QString caption = title.isEmpty() ? ApplicationName : title;
    Script &s = script();
    if (s.active) {
        s.shown.append({text, caption, question});
        if (!question)
            return Answer::Ok;
        return s.answers.isEmpty() ? Answer::No : s.answers.takeFirst();
    }

    QMessageBox box(question ? QMessageBox::Warning : QMessageBox::NoIcon, caption, text,
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
    const int pressed = box.exec();
    if (!question)
        return Answer::Ok;
    return pressed == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void MessageBox::setScripted(bool scripted)
{
    Script &s = script();
    s.active = scripted;
    s.answers.clear();
    s.shown.clear();
}

void MessageBox::setNextAnswer(Answer answer)
{
    script().answers.append(answer);
}

QList<MessageBox::Shown> MessageBox::takeShown()
{
    return std::exchange(script().shown, {});
}

bool openFileBrowser(const QString &folder)
{
    const QString target = folder.isEmpty() ? QDir::homePath() : folder;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}

bool openWebPage(const QString &address)
{
    return QDesktopServices::openUrl(QUrl(address));
}

void endProgram()
{
    QApplication::closeAllWindows();
    QApplication::quit();
}

bool SystemClipboard::clear()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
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
