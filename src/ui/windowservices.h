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

    struct Shown
    {
        QString text;
        QString title;
        bool question = false;
    };

    // A box with the single button OK and no icon. Without a title it shows "Pinrolla".
    static void inform(QWidget *parent, const QString &text, const QString &title = {});
    // A box with Yes and No and a warning icon.
    static Answer ask(QWidget *parent, const QString &text, const QString &title);

    // Test seam: no dialog is shown from now on; questions take the scripted answers
    // in order (No once they run out), and every box is recorded.
    static void setScripted(bool scripted);
    static void setNextAnswer(Answer answer);
    static QList<Shown> takeShown();

private:
    static Answer show(QWidget *parent, const QString &text, const QString &title, bool question);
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
