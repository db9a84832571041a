#pragma once

#include "table/clipboard.h"

#include <QList>
#include <QPointer>
#include <QString>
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
        No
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
        Icon icon = Icon::Warning;          // questions only
        Answer defaultAnswer = Answer::Yes; // questions only: what Enter answers
    };

    // A box with the single button OK and no icon. Without a title it shows "Pinrolla".
    static void inform(QWidget *parent, const QString &text, const QString &title = {});
    // A box with Yes and No, by default with a warning icon and Yes taking Enter.
    static Answer ask(QWidget *parent, const QString &text, const QString &title,
                      Icon icon = Icon::Warning, Answer defaultAnswer = Answer::Yes);

    // Test seam: no dialog is shown from now on; questions take the scripted answers
    // in order (No once they run out), and every box is recorded.
    static void setScripted(bool scripted);
    static void setNextAnswer(Answer answer);
    static QList<Shown> takeShown();

private:
    static Answer show(QWidget *parent, const QString &text, const QString &title,
                       const Shown &look);
};

// The file dialogs of the work file. Tests script the chosen names, and then no dialog
// is shown: each request is recorded instead.
class FileDialog
{
public:
    struct Shown
    {
        bool save = false;
        QString folder;
        QString filter;
    };

    // The chosen path, or an empty text when the user cancelled.
    static QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                const QString &filter, const QString &defaultSuffix);
    static QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                                const QString &filter);

    // Test seam: the requests take the scripted names in order (cancelled once they run
    // out), and every request is recorded.
    static void setScripted(bool scripted);
    static void setNextFileName(const QString &path);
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

// Ends the program: every window closes, nothing is asked or saved.
void endProgram();

// The system clipboard behind the table's clipboard interface.
class SystemClipboard final : public Clipboard
{
public:
    bool clear() override;
    bool setText(const QString &text) override;
};

} // namespace pinrolla
