#pragma once

#include <QClipboard>
#include <QLineEdit>

class QMenu;

namespace pinrolla {

// A throw box. Text enters it only as keystrokes: a paste or a drop is handed on as
// textOffered, for the window to key in character by character; undo, redo and cut,
// which no key rule covers, do nothing.
class ThrowBox : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThrowBox)

public:
    explicit ThrowBox(QWidget *parent = nullptr);

    // The line edit's own right-click menu, with "paste" offering the clipboard's text
    // and "undo", "redo" and "cut" disabled.
    QMenu *createThrowBoxMenu();

Q_SIGNALS:
    void textOffered(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void offerClipboard(QClipboard::Mode mode);
};

} // namespace pinrolla
