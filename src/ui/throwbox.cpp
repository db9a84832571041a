/*
 * Makes a line edit take text only as keystrokes. Keyboard paste, the menu's paste, the middle
 * button and drops all end in offerClipboard or a direct textOffered, so the line edit's own
 * insertion code never runs for them, while undo, redo and cut are swallowed. Whoever listens to
 * textOffered must key the text in.
 */
#include "throwbox.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace pinrolla {

namespace {

// The menu's entries are known by their texts, which the line edit builds from these
// (in the running language), followed by a tab and the shortcut where one is shown.
QAction *entry(QMenu *menu, const char *sourceText)
{
    const QString label = QLineEdit::tr(sourceText);
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        const QString text = action->text();
        // A label such as "&Paste" matches an entry that is exactly that label, or that label
        // followed by a tab and a shortcut. When the running language's menu has no such entry the
        // result is nullptr, and the caller leaves that entry as it is.
        if (text == label || text.startsWith(label + u'\t'))
            return action;
    }
    return nullptr;
}

bool changesTextOutsideTheRules(const QKeyEvent *event)
{
    return event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo) ||
           event->matches(QKeySequence::Cut);
}

void acceptTextAsCopy(QDropEvent *event, bool readOnly)
{
    if (readOnly || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // Never a move: the source keeps its text.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace

ThrowBox::ThrowBox(QWidget *parent) : QLineEdit(parent) {}

QMenu *ThrowBox::createThrowBoxMenu()
{
    QMenu *menu = createStandardContextMenu();
    // The second texts become object names, which stay the same whatever language the entry texts
    // are translated into.
    const std::pair<const char *, const char *> blocked[] = {
        {"&Undo", "edit-undo"}, {"&Redo", "edit-redo"}, {"Cu&t", "edit-cut"}};
    for (const auto &[sourceText, name] : blocked) {
        if (QAction *action = entry(menu, sourceText)) {
            action->setObjectName(QString::fromLatin1(name));
            disconnect(action, &QAction::triggered, this, nullptr);
            action->setEnabled(false);
        }
    }
    if (QAction *paste = entry(menu, "&Paste")) {
        paste->setObjectName(QStringLiteral("edit-paste"));
        // The line edit's own paste is disconnected first; without this, choosing Paste would both
        // insert the text and offer it.
        disconnect(paste, &QAction::triggered, this, nullptr);
        connect(paste, &QAction::triggered, this,
                [this] { offerClipboard(QClipboard::Clipboard); });
    }
    return menu;
}

void ThrowBox::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        event->accept();
        offerClipboard(QClipboard::Clipboard);
        return;
    }
    if (changesTextOutsideTheRules(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ThrowBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createThrowBoxMenu();
    // The menu pops up without blocking, so it is deleted when it closes rather than in this
    // method.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void ThrowBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection where the system has one.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // Accepted even when read only, so the base class never pastes the selection itself.
        event->accept();
        if (!isReadOnly())
            offerClipboard(QClipboard::Selection);
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void ThrowBox::dragEnterEvent(QDragEnterEvent *event)
{
    acceptTextAsCopy(event, isReadOnly());
}

void ThrowBox::dragMoveEvent(QDragMoveEvent *event)
{
    acceptTextAsCopy(event, isReadOnly());
}

void ThrowBox::dropEvent(QDropEvent *event)
{
    acceptTextAsCopy(event, isReadOnly());
    // The base class's drop is never called, so dropped text is only offered and never inserted
    // directly.
    if (event->isAccepted())
        Q_EMIT textOffered(event->mimeData()->text());
}

void ThrowBox::offerClipboard(QClipboard::Mode mode)
{
    const QString text = QGuiApplication::clipboard()->text(mode);
    // An empty clipboard, or one without text, offers nothing.
    if (!text.isEmpty())
        Q_EMIT textOffered(text);
}

} // namespace pinrolla
