/*
 * Builds a fixed-size, non-modal about dialog. Every control sits at an absolute position
 * converted from twips, and labels show the application name, version and description. A read-only
 * box shows the contact lines, and the home-page button asks before opening the maker's page.
 * Texts are filled in only after all controls, the tab order and the connections are set up.
 */
#include "aboutbox.h"

#include "addresses.h"
#include "appicon.h"
#include "fonts.h"
#include "settings/dirs.h"
#include "texts.h"
#include "twips.h"
#include "version/version.h"
#include "windowservices.h"

#include <QLabel>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace pinrolla {

namespace {

const QString ReleaseDate = QStringLiteral("2000/11/30");

// Parents the label to the dialog, which then owns and deletes it; top-left alignment keeps the
// text at the geometry's corner.
QLabel *addLabel(QWidget *parent, const QString &name, const QRect &geometry, const QFont &font)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Only the text colour changes; the background keeps the palette's default.
void paintBlack(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(palette);
}

// A borderless frame filled with the palette's Window colour draws a solid bar of the given size;
// without autoFill it would stay transparent.
QFrame *addLine(QWidget *parent, const QString &name, const QRect &geometry, const QColor &colour)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setGeometry(geometry);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    return line;
}

} // namespace

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmabt"));
    setWindowTitle(QStringLiteral(u"ﾊﾞｰｼﾞｮﾝ情報"));
    setWindowIcon(appIcon());
    setModal(false);
    // The client area's corner, not the frame's, stands at the given place.
    setGeometry(twipsRect(2340, 1935, 5760, 3465));
    // A fixed size keeps the user from stretching the box beyond its absolute layout.
    setFixedSize(px(5760), px(3465));

    // This runs before any control asks namedFont for a family.
    registerFontSubstitutions();

    createControls();
}

void AboutBox::createControls()
{
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picIcon"));
    picture->setGeometry(twipsRect(240, 240, 510, 510));
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(appIcon().pixmap(32, 32));

    const QFont minchoText = namedFont(MinchoFamily, 9.75);
    QLabel *title = addLabel(this, QStringLiteral("lblTitle"), twipsRect(960, 120, 4605, 345),
                             namedFont(MinchoFamily, 12));
    paintBlack(title);
    QLabel *exeName =
        addLabel(this, QStringLiteral("exename"), twipsRect(960, 480, 4575, 255), minchoText);
    QLabel *version =
        addLabel(this, QStringLiteral("lblVersion"), twipsRect(960, 840, 4605, 225), minchoText);
    QLabel *description = addLabel(this, QStringLiteral("lblDescription"),
                                   twipsRect(960, 1200, 4605, 1005), minchoText);
    description->setWordWrap(true);
    paintBlack(description);

    // An etched separator: a grey line on top of the upper half of a white one.
    addLine(this, QStringLiteral("Line1(0)"), QRect(px(120), px(2400), px(5669) - px(120) + 1, 2),
            Qt::white);
    // The grey line ends at px(5684), a little right of the white line's end at px(5669); the + 1
    // counts both end pixels.
    addLine(this, QStringLiteral("Line1(1)"), QRect(px(120), px(2400), px(5684) - px(120) + 1, 1),
            QColor(0x80, 0x80, 0x80));

    auto *contacts = new QTextEdit(this);
    contacts->setObjectName(QStringLiteral("Text1"));
    contacts->setGeometry(twipsRect(240, 2520, 4575, 855));
    contacts->setFont(minchoText);
    contacts->setFrameShape(QFrame::Box);
    contacts->setFrameShadow(QFrame::Plain);
    contacts->setAcceptRichText(false);
    // Read-only but selectable by mouse and keyboard, so the contact lines can be copied but not
    // edited.
    contacts->setReadOnly(true);
    contacts->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Tab moves to the next control instead of inserting a tab character.
    contacts->setTabChangesFocus(true);
    // With no wrapping and no scroll bars, a line longer than the box is cut off at its right
    // edge.
    contacts->setLineWrapMode(QTextEdit::NoWrap);
    contacts->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contacts->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contacts->document()->setDocumentMargin(1);

    auto *homePageButton = new QPushButton(QStringLiteral(u"作者HP"), this);
    homePageButton->setObjectName(QStringLiteral("Command1"));
    homePageButton->setGeometry(twipsRect(4920, 2520, 735, 375));
    homePageButton->setFont(namedFont(PGothicFamily, 8.25));

    auto *okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("cmdOK"));
    okButton->setGeometry(twipsRect(4920, 3000, 705, 345));
    // Enter presses it as the default button; Escape rejects the dialog, which closes it too.
    okButton->setDefault(true);

    // Tab goes from OK to the contact box, then to the home-page button.
    QWidget::setTabOrder(okButton, contacts);
    QWidget::setTabOrder(contacts, homePageButton);
    okButton->setFocus();

    // OK closes the box directly instead of accepting it.
    connect(okButton, &QPushButton::clicked, this, &QWidget::close);
    connect(homePageButton, &QPushButton::clicked, this, &AboutBox::openAuthorPage);

    // Set in the order the box has always set them.
    title->setText(ApplicationName);
    exeName->setText(QStringLiteral("(") + ApplicationName + QStringLiteral(".exe)"));
    description->setText(QStringLiteral(u"Ｐｉｎｒｏｌｌａ作成ツール") + QLatin1Char('\n') +
                         QStringLiteral(u"ボーリングスコアのＨＰを簡単に作成するのに､"
                                        u"大変便利なソフトです｡"));
    contacts->setPlainText(QStringLiteral(u"ホームページ：") + QLatin1Char('\n') + MakerHomePage +
                           QLatin1Char('\n') + QStringLiteral(u"Eメール：") + QLatin1Char('\n') +
                           MakerEmail);
    // The four contact lines fill a box laid out for a font with 13-pixel lines; the
    // stand-in font's 14 would push the last one out of sight.
    QTextCursor everything(contacts->document());
    everything.select(QTextCursor::Document);
    QTextBlockFormat lines;
    // A fixed 13-pixel height is set for every block after the text is in place, because
    // mergeBlockFormat only reaches blocks that already exist.
    lines.setLineHeight(13, QTextBlockFormat::FixedHeight);
    everything.mergeBlockFormat(lines);
    version->setText(QStringLiteral("Ver ") + ProgramVersion + QStringLiteral("  (") + ReleaseDate +
                     QStringLiteral(")"));
}

void AboutBox::openAuthorPage()
{
    const MessageBox::Answer answer =
        MessageBox::ask(this, texts::OnlineQuestion, texts::OnlineQuestionTitle);
    // Nothing happens unless the user answers Yes.
    if (answer != MessageBox::Answer::Yes)
        return;
    // Without a browser to start there is nothing more to do.
    openWebPage(MakerHomePage);
}

} // namespace pinrolla
