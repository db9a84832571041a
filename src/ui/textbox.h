#pragma once

#include <QPlainTextEdit>

#include <functional>

class QMimeData;

namespace pinrolla {

class DocumentEdits;

// Whether a line of `text` is longer than `limit` characters.
bool hasLongLine(QStringView text, qsizetype limit);

// A multi-line box that shows a text exactly, and follows the user's edits of it.
//
// A text document lays out a paragraph whole, so one very long line (a table pasted
// without line breaks, a damaged work file) would stall the window for minutes. A text
// with a line longer than LongLine is therefore shown folded into pieces of FoldWidth
// and read only; it is still held whole by whoever owns it. Ordinary texts, whose lines
// are short, are shown and edited as they are.
class TextBox : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextBox)

public:
    static constexpr qsizetype LongLine = 10000;
    static constexpr qsizetype FoldWidth = 1000;

    explicit TextBox(QWidget *parent = nullptr);

    // `followed` is the text as its owner holds it; `edited` gets each edit of the user's.
    void followEdits(const QString *followed,
                     std::function<void(qsizetype, qsizetype, const QString &)> edited);

    // Shows `text` in place of what is shown.
    void showText(const QString &text);
    // Shows `piece` added at the end; `text` is the whole text with it.
    void showAppended(const QString &piece, const QString &text);
    bool isFolded() const { return m_folded; }

Q_SIGNALS:
    // A paste or drop that holds a long line, offered whole instead of typed in: the
    // part of the text it replaces, and the text.
    void longTextOffered(qsizetype position, qsizetype removed, const QString &text);

protected:
    void insertFromMimeData(const QMimeData *source) override;

private:
    void setFolded(bool folded);

    DocumentEdits *m_edits = nullptr;
    bool m_folded = false;
};

} // namespace pinrolla
