#include "eveningpage.h"

#include "bowlerkey.h"

#include "page/cp932table.h"

#include <QFile>
#include <QFileInfo>

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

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
QString collapsedSpace(QString text)
{
    bool tidy = !text.isEmpty() && !isHtmlSpace(text.front()) && !isHtmlSpace(text.back());
    for (qsizetype i = 0; tidy && i + 1 < text.size(); ++i)
        tidy = !isHtmlSpace(text[i]) || (text[i] == u' ' && !isHtmlSpace(text[i + 1]));
    if (tidy || text.isEmpty())
        return text;
    QString result;
    result.reserve(text.size());
    bool pendingSpace = false;
    for (const QChar c : std::as_const(text)) {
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

const GumboVector &childrenOf(const GumboNode *node)
{
    return node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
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
        const GumboVector &children = childrenOf(node);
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
    const GumboVector &children = childrenOf(node);
    if (children.length == 0)
        return {};
    // Most cells hold one piece of text.
    if (children.length == 1) {
        const auto *only = static_cast<const GumboNode *>(children.data[0]);
        if (only->type == GUMBO_NODE_TEXT || only->type == GUMBO_NODE_WHITESPACE)
            return collapsedSpace(QString::fromUtf8(only->v.text.text));
    }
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
};

// The cells of a row, as many as a game's first row holds; a row with more is no game
// row.
struct RowCells
{
    static constexpr int Room = MarkCells + 2;

    std::array<Cell, Room> cells;
    int count = 0;
    int headings = 0;

    const Cell &first() const { return cells[0]; }
    const Cell &last() const { return cells[count - 1]; }
};

RowCells cellsOf(const GumboNode *row)
{
    RowCells result;
    const GumboVector &children = row->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i) {
        const auto *child = static_cast<const GumboNode *>(children.data[i]);
        const bool heading = isElement(child, GUMBO_TAG_TH);
        if (!heading && !isElement(child, GUMBO_TAG_TD))
            continue;
        if (result.count < RowCells::Room)
            result.cells[result.count] = {child, heading};
        ++result.count;
        result.headings += heading ? 1 : 0;
    }
    return result;
}

// A span as a browser reads the attribute: leading white space, then digits.
int rowSpanOf(const GumboNode *cell)
{
    const GumboAttribute *attribute = gumbo_get_attribute(&cell->v.element.attributes, "rowspan");
    if (!attribute)
        return 1;
    const char *value = attribute->value;
    while (*value == ' ' || *value == '\t' || *value == '\n' || *value == '\r' || *value == '\f')
        ++value;
    int span = 0;
    const char *digits = value;
    for (; *value >= '0' && *value <= '9' && span < 100000; ++value)
        span = span * 10 + (*value - '0');
    return value == digits ? 1 : span;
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

bool isGameFirstRow(const RowCells &row)
{
    return row.count == RowCells::Room && row.headings == 0 && rowSpanOf(row.first().node) == 2 &&
           rowSpanOf(row.last().node) == 2;
}

bool isGameSecondRow(const RowCells &row)
{
    return row.count == ScoreCells && row.headings == 0;
}

bool isHeaderRow(const RowCells &row)
{
    return row.count > 0 && row.headings == row.count;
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

PageGame readGame(const RowCells &first, const RowCells &second, int row)
{
    PageGame game;
    game.row = row;
    game.name = textOf(first.first().node);
    game.ownKey = bowlerKey(game.name);
    for (int slot = 0; slot < MarkCells; ++slot)
        game.marks[slot] = textOf(first.cells[slot + 1].node).trimmed();
    for (int frame = 0; frame < ScoreCells; ++frame)
        game.runningScores[frame] = textOf(second.cells[frame].node).trimmed();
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

// What a row holds, for a check: its cells' texts.
QString rowText(const GumboNode *row)
{
    QStringList texts;
    const GumboVector &children = row->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i) {
        const auto *child = static_cast<const GumboNode *>(children.data[i]);
        if (isElement(child, GUMBO_TAG_TD) || isElement(child, GUMBO_TAG_TH))
            texts << textOf(child);
    }
    return texts.join(u' ');
}

void readTable(const TableRows &table, EveningPage &page)
{
    const qsizetype rows = table.rows.size();
    for (qsizetype i = 0; i < rows; ++i) {
        const RowCells cells = cellsOf(table.rows[i]);
        const int number = table.numbers[i];
        if (isHeaderRow(cells))
            continue;
        if (i + 1 < rows && isGameFirstRow(cells)) {
            const RowCells next = cellsOf(table.rows[i + 1]);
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
        page.checks.append({number, checkText(UnreadableRowCheck, rowText(table.rows[i]))});
    }
}

// Gumbo allocates every node, text and list on its own. A page's parse takes its memory
// from large blocks instead, kept by the thread from page to page, and gives it all back
// at once: the parse takes half the time.
class ParseArena
{
public:
    static void *allocate(void *arena, size_t size)
    {
        return static_cast<ParseArena *>(arena)->take(size);
    }
    static void release(void *, void *) {}

    // Every block free again; blocks beyond what a large page needs go back to the system.
    void reset()
    {
        size_t kept = 0;
        qsizetype keep = 0;
        while (keep < qsizetype(m_blocks.size()) && kept < KeptSize)
            kept += m_blocks[size_t(keep++)].size;
        m_blocks.resize(size_t(keep));
        m_current = 0;
        m_next = nullptr;
        m_left = 0;
    }

private:
    static constexpr size_t BlockSize = size_t(4) << 20;
    static constexpr size_t KeptSize = size_t(64) << 20;

    struct Block
    {
        std::unique_ptr<char[]> data;
        size_t size = 0;
    };

    void *take(size_t size)
    {
        size = (size + 15) & ~size_t(15);
        if (size > m_left) {
            while (m_current < m_blocks.size() && m_blocks[m_current].size < size)
                ++m_current;
            if (m_current == m_blocks.size()) {
                const size_t blockSize = std::max(size, BlockSize);
                // Not zeroed: gumbo writes everything it reads.
                m_blocks.push_back({std::unique_ptr<char[]>(new char[blockSize]), blockSize});
            }
            m_next = m_blocks[m_current].data.get();
            m_left = m_blocks[m_current].size;
            ++m_current;
        }
        void *taken = m_next;
        m_next += size;
        m_left -= size;
        return taken;
    }

    std::vector<Block> m_blocks;
    size_t m_current = 0;
    char *m_next = nullptr;
    size_t m_left = 0;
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
    thread_local ParseArena arena;
    arena.reset();
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &ParseArena::allocate;
    options.deallocator = &ParseArena::release;
    options.userdata = &arena;
    // The arena frees the parse's memory; gumbo_destroy_output would only walk it.
    const GumboOutput *output =
        gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size()));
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
