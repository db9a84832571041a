#include "eveningpage.h"

#include "bowlerkey.h"

#include "page/cp932table.h"

#include <QFile>
#include <QFileInfo>

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <memory>

namespace pinrolla {

namespace {

constexpr char16_t Replacement = u'\uFFFD';
constexpr int MarkCells = ScoreSheet::ThrowCount;
constexpr int ScoreCells = ScoreSheet::FrameCount;
constexpr int HighestTotal = 300;
// The longest part of a row's text a check quotes.
constexpr qsizetype QuotedLength = 60;
// Far beyond any evening's page; a larger file is not read.
constexpr qint64 PageSizeLimit = qint64(64) * 1024 * 1024;

// The encoding table turned round: the character of every code, 0 for none.
struct DecodingTable
{
    std::array<char16_t, 0x10000> characters{};
    std::array<bool, 0x100> leadByte{};

    DecodingTable()
    {
        for (char16_t byte = 0; byte < 0x80; ++byte)
            characters[byte] = byte;
        for (const quint32 entry : Cp932Table)
            characters[entry & 0xFFFF] = char16_t(entry >> 16);
        // The code page's lead bytes, whether or not the table uses every row.
        for (int byte = 0x81; byte <= 0xFC; ++byte)
            leadByte[byte] = byte <= 0x9F || byte >= 0xE0;
    }
};

const DecodingTable &decodingTable()
{
    static const DecodingTable table;
    return table;
}

bool isTrailByte(uchar byte)
{
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

bool isHtmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Text as a browser lays it out: every run of HTML white space one space, none at the
// ends.
QString collapsedSpace(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool pendingSpace = false;
    for (const QChar c : text) {
        if (isHtmlSpace(c)) {
            pendingSpace = !result.isEmpty();
            continue;
        }
        if (pendingSpace)
            result += u' ';
        pendingSpace = false;
        result += c;
    }
    return result;
}

void appendText(const GumboNode *node, QByteArray &utf8)
{
    switch (node->type) {
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
    case GUMBO_NODE_CDATA:
        utf8 += node->v.text.text;
        break;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
    case GUMBO_NODE_DOCUMENT: {
        const GumboVector &children = node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children
                                                                        : node->v.element.children;
        for (unsigned int i = 0; i < children.length; ++i)
            appendText(static_cast<const GumboNode *>(children.data[i]), utf8);
        break;
    }
    case GUMBO_NODE_COMMENT:
        break;
    }
}

// The text content of a node with its markup removed, as laid out.
QString textOf(const GumboNode *node)
{
    QByteArray utf8;
    appendText(node, utf8);
    return collapsedSpace(QString::fromUtf8(utf8));
}

bool isElement(const GumboNode *node, GumboTag tag)
{
    return node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == tag;
}

// The rows of one table, in order, and their numbers on the page.
struct TableRows
{
    QList<const GumboNode *> rows;
    QList<int> numbers;
};

struct Cell
{
    const GumboNode *node = nullptr;
    bool heading = false;
    int rowSpan = 1;
};

// A span as a browser reads the attribute: leading white space, then digits.
int spanOf(const GumboNode *cell)
{
    const GumboAttribute *attribute = gumbo_get_attribute(&cell->v.element.attributes, "rowspan");
    if (!attribute)
        return 1;
    const QString value = QString::fromUtf8(attribute->value).trimmed();
    int span = 0;
    qsizetype i = 0;
    for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9' && span < 100000; ++i)
        span = span * 10 + (value[i].unicode() - u'0');
    return i == 0 ? 1 : span;
}

QList<Cell> cellsOf(const GumboNode *row)
{
    QList<Cell> cells;
    const GumboVector &children = row->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i) {
        const auto *child = static_cast<const GumboNode *>(children.data[i]);
        if (isElement(child, GUMBO_TAG_TD) || isElement(child, GUMBO_TAG_TH))
            cells.append(Cell{child, isElement(child, GUMBO_TAG_TH), spanOf(child)});
    }
    return cells;
}

// Walks the document in order, numbering every row and filing it under its table.
class RowCollector
{
public:
    QList<TableRows> tables;
    QString title;

    void walk(const GumboNode *node, int table)
    {
        if (node->type == GUMBO_NODE_DOCUMENT) {
            walkChildren(node->v.document.children, table);
            return;
        }
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
            return;
        const GumboTag tag = node->v.element.tag;
        if (tag == GUMBO_TAG_TITLE && !m_titleFound) {
            title = textOf(node);
            m_titleFound = true;
            return;
        }
        if (tag == GUMBO_TAG_TABLE) {
            table = int(tables.size());
            tables.append(TableRows{});
        } else if (tag == GUMBO_TAG_TR && table >= 0) {
            tables[table].rows.append(node);
            tables[table].numbers.append(++m_rowCount);
        }
        walkChildren(node->v.element.children, table);
    }

private:
    void walkChildren(const GumboVector &children, int table)
    {
        for (unsigned int i = 0; i < children.length; ++i)
            walk(static_cast<const GumboNode *>(children.data[i]), table);
    }

    int m_rowCount = 0;
    bool m_titleFound = false;
};

bool isGameFirstRow(const QList<Cell> &cells)
{
    if (cells.size() != MarkCells + 2)
        return false;
    for (const Cell &cell : cells) {
        if (cell.heading)
            return false;
    }
    return cells.first().rowSpan == 2 && cells.last().rowSpan == 2;
}

bool isGameSecondRow(const QList<Cell> &cells)
{
    if (cells.size() != ScoreCells)
        return false;
    for (const Cell &cell : cells) {
        if (cell.heading)
            return false;
    }
    return true;
}

bool isHeaderRow(const QList<Cell> &cells)
{
    if (cells.isEmpty())
        return false;
    for (const Cell &cell : cells) {
        if (!cell.heading)
            return false;
    }
    return true;
}

QString quoted(const QString &text)
{
    if (text.size() <= QuotedLength)
        return text;
    return text.left(QuotedLength) + QStringLiteral(u"…");
}

QString checkText(const QString &reason, const QString &content)
{
    return reason + QStringLiteral(u"（") + quoted(content) + QStringLiteral(u"）");
}

// A total that reads: an integer from 0 to 300 after trimming, or -1.
int totalValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 6)
        return -1;
    int value = 0;
    for (const QChar c : trimmed) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value <= HighestTotal ? value : -1;
}

PageGame readGame(const QList<Cell> &first, const QList<Cell> &second, int row)
{
    PageGame game;
    game.row = row;
    game.name = textOf(first.first().node);
    game.ownKey = bowlerKey(game.name);
    for (int slot = 0; slot < MarkCells; ++slot)
        game.marks[slot] = textOf(first[slot + 1].node).trimmed();
    for (int frame = 0; frame < ScoreCells; ++frame)
        game.runningScores[frame] = textOf(second[frame].node).trimmed();
    game.totalText = textOf(first.last().node).trimmed();
    game.total = totalValue(game.totalText);
    if (const std::optional<GamePins> pins = pinsOfMarks(game.marks)) {
        if (marksAgree(game.marks, *pins, game.runningScores, game.totalText)) {
            game.marksCount = true;
            game.pins = *pins;
            game.markFigures = markFigures(*pins);
        }
    }
    return game;
}

QString rowText(const QList<Cell> &cells)
{
    QStringList texts;
    for (const Cell &cell : cells)
        texts << textOf(cell.node);
    return texts.join(u' ');
}

void readTable(const TableRows &table, EveningPage &page)
{
    for (qsizetype i = 0; i < table.rows.size(); ++i) {
        const QList<Cell> cells = cellsOf(table.rows[i]);
        const int number = table.numbers[i];
        if (isHeaderRow(cells))
            continue;
        if (isGameFirstRow(cells) && i + 1 < table.rows.size()) {
            const QList<Cell> next = cellsOf(table.rows[i + 1]);
            if (isGameSecondRow(next)) {
                PageGame game = readGame(cells, next, number);
                const QString named = game.name + u' ' + game.totalText;
                if (!game.counts())
                    page.checks.append({number, checkText(UncountedTotalCheck, named)});
                else if (game.ownKey.isEmpty())
                    page.checks.append({number, checkText(EmptyNameCheck, named)});
                else if (!game.marksCount)
                    page.checks.append({number, checkText(DisagreeingMarksCheck, named)});
                page.games.append(std::move(game));
                ++i;
                continue;
            }
        }
        page.checks.append({number, checkText(UnreadableRowCheck, rowText(cells))});
    }
}

struct GumboOutputDeleter
{
    void operator()(GumboOutput *output) const
    {
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
};

} // namespace

QString decodeCp932(QByteArrayView bytes)
{
    const DecodingTable &table = decodingTable();
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    qsizetype length = 0;
    const auto *in = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const uchar byte = in[i];
        if (byte < 0x80) {
            out[length++] = byte;
            ++i;
        } else if (table.leadByte[byte] && i + 1 < size && isTrailByte(in[i + 1])) {
            const char16_t c = table.characters[(byte << 8) | in[i + 1]];
            out[length++] = c ? c : Replacement;
            i += 2;
        } else {
            const char16_t c = table.leadByte[byte] ? 0 : table.characters[byte];
            out[length++] = c ? c : Replacement;
            ++i;
        }
    }
    text.truncate(length);
    return text;
}

EveningPage parseEveningPage(QStringView html)
{
    const QByteArray utf8 = html.toUtf8();
    const std::unique_ptr<GumboOutput, GumboOutputDeleter> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), size_t(utf8.size())));
    RowCollector collector;
    collector.walk(output->document, -1);

    EveningPage page;
    page.title = collector.title;
    for (const TableRows &table : std::as_const(collector.tables))
        readTable(table, page);
    std::sort(page.checks.begin(), page.checks.end(),
              [](const PageCheck &a, const PageCheck &b) { return a.row < b.row; });
    return page;
}

EveningPage readEveningPage(QByteArrayView bytes)
{
    return parseEveningPage(decodeCp932(bytes));
}

EveningPageLoad loadEveningPage(const QString &path)
{
    EveningPageLoad load;
    QFile file(path);
    const QFileInfo info(path);
    if (info.isDir()) {
        load.reason = QStringLiteral(u"フォルダです。");
        return load;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        load.reason = file.errorString();
        return load;
    }
    if (file.size() > PageSizeLimit) {
        load.reason = QStringLiteral(u"ページとしては大きすぎます。");
        return load;
    }
    load.modified = info.lastModified();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        load.reason = file.errorString();
        return load;
    }
    load.size = bytes.size();
    load.page = readEveningPage(bytes);
    load.ok = true;
    return load;
}

} // namespace pinrolla
