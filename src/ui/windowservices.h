#pragma once

#include "table/clipboard.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace pinrolla {

// Every message box of the program goes through here. Tests script the answers, and
// then no dialog is shown: each box is recorded instead.
class MessageBox
{
public:
    enum class Answer
    {
        Ok,
        Yes,
        No,
        Cancel
    };

    enum class Icon
    {
        Warning,
        Question
    };

    struct Shown
    {
        QString text;
        QString title;
        bool question = false;
        bool cancellable = false;           // a question with キャンセル besides Yes and No
        Icon icon = Icon::Warning;          // questions only
        Answer defaultAnswer = Answer::Yes; // questions only: what Enter answers
    };

    // A box with the single button OK and no icon. Without a title it shows "Pinrolla".
    static void inform(QWidget *parent, const QString &text, const QString &title = {});
    // A box with Yes and No, by default with a warning icon and Yes taking Enter.
    static Answer ask(QWidget *parent, const QString &text, const QString &title,
                      Icon icon = Icon::Warning, Answer defaultAnswer = Answer::Yes);
    // A box with Yes, No and Cancel; closing it answers Cancel.
    static Answer askOrCancel(QWidget *parent, const QString &text, const QString &title,
                              Icon icon = Icon::Question, Answer defaultAnswer = Answer::Yes);

    // Test seam: no dialog is shown from now on; questions take the scripted answers
    // in order (once they run out, No, or Cancel where it is offered), and every box is
    // recorded.
    static void setScripted(bool scripted);
    static void setNextAnswer(Answer answer);
    static QList<Shown> takeShown();

private:
    static Answer show(QWidget *parent, const QString &text, const QString &title,
                       const Shown &look);
};

// The file dialogs of the program. Tests script the chosen names, and then no dialog is
// shown: each request is recorded instead.
class FileDialog
{
public:
    struct Shown
    {
        bool save = false;
        bool multiple = false; // several files may be chosen
        QString folder;
        QString filter;
    };

    // The chosen path, or an empty text when the user cancelled.
    static QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                const QString &filter, const QString &defaultSuffix);
    static QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                                const QString &filter);
    // The chosen existing files, or none when the user cancelled.
    static QStringList openFileNames(QWidget *parent, const QString &caption, const QString &folder,
                                     const QString &filter);

    // Test seam: the requests take the scripted names in order (cancelled once they run
    // out), and every request is recorded. A request for one file takes the first name
    // of what is next.
    static void setScripted(bool scripted);
    static void setNextFileName(const QString &path);
    static void setNextFileNames(const QStringList &paths);
    static QList<Shown> takeShown();
};

// Shows a window without blocking, creating it when it does not exist. At most one
// instance lives in `slot`; it is deleted when closed, so the next call creates it afresh.
template <typename Window>
Window *showSingle(QPointer<Window> &slot, const std::function<Window *()> &create)
{
    if (!slot) {
        slot = create();
        slot->setAttribute(Qt::WA_DeleteOnClose);
    }
    slot->show();
    slot->raise();
    slot->activateWindow();
    return slot;
}

// Hands a folder to the desktop's file browser (the home folder when `folder` is empty).
bool openFileBrowser(const QString &folder);

// Hands an address to the user's default web browser.
bool openWebPage(const QString &address);

// Ends the program: every window closes, nothing of the evening's work is asked or saved.
// A window that asks about its own unsaved changes may keep itself, and the program, open.
void endProgram();

// The system clipboard behind the table's clipboard interface.
class SystemClipboard final : public Clipboard
{
public:
    bool clear() override;
    bool setText(const QString &text) override;
};

} // namespace pinrolla
