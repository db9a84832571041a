/*
 * Window over a DirectoryChooser that holds the drive, directory, path text and file names. Each
 * user action passes its pick to the chooser, and showState() then brings every widget in line
 * with the chooser's values. Because showState() moves widgets whose signals also mean user picks,
 * m_showingState makes those handlers ignore them. The directory tree is a QFileSystemModel
 * narrowed to one volume by DirectoryTreeFilter. The file list is filled from the chooser's
 * fileNames(), not from the model.
 */
#include "chooserwindow.h"

#include "appicon.h"
#include "texts.h"
#include "twips.h"
#include "windowservices.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTreeView>

namespace pinrolla {

namespace {

void makeFlat(QFrame *frame)
{
    // A plain one-pixel box instead of the style's sunken frame.
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(1);
}

} // namespace

// Narrows the file system to one volume: its root with everything below it, and the
// folders above it so that the root itself can stand as the tree's one top item.
class DirectoryTreeFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setVolumeRoot(const QString &root)
    {
        // Stored with '/' separators, as QFileSystemModel::filePath returns them, so the two can
        // be compared. invalidateFilter() reruns the test on every row.
        m_root = QDir::fromNativeSeparators(root);
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override
    {
        const auto *fileSystem = static_cast<const QFileSystemModel *>(sourceModel());
        const QString path = fileSystem->filePath(fileSystem->index(sourceRow, 0, sourceParent));
        // The test runs in both orders, so the folders above the root pass as well as those at or
        // below it.
        return isAtOrBelow(path, m_root, u'/') || isAtOrBelow(m_root, path, u'/');
    }

private:
    QString m_root;
};

ChooserWindow::ChooserWindow(std::function<void(const QString &)> setBaseDirectory, QWidget *parent)
    : ChooserWindow(std::move(setBaseDirectory), nullptr, parent)
{}

ChooserWindow::ChooserWindow(std::function<void(const QString &)> setBaseDirectory,
                             std::unique_ptr<Volumes> volumes, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_setBaseDirectory(std::move(setBaseDirectory)), m_chooser(std::move(volumes))
{
    setObjectName(QStringLiteral("fm1"));
    setWindowTitle(QStringLiteral(u"ディレクトリ指定画面"));
    setWindowIcon(appIcon());
    // The size, like the twipsRect() geometries below, is given in the units px() converts.
    setFixedSize(px(7890), px(5250));

    createControls();
    showState();
    m_driveList->setFocus();
}

void ChooserWindow::createControls()
{
    m_pathBox = new QLineEdit(this);
    m_pathBox->setObjectName(QStringLiteral("Text1"));
    m_pathBox->setGeometry(twipsRect(120, 120, 7695, 270));
    m_pathBox->setFrame(false);
    m_pathBox->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid palette(shadow); }"));

    m_driveList = new QComboBox(this);
    m_driveList->setObjectName(QStringLiteral("Drive1"));
    m_driveList->setGeometry(twipsRect(120, 480, 7695, 300));
    m_driveList->setFrame(false);
    // Each item carries its root both as text and as data. pickDrive() and showState() go by the
    // data.
    for (const QString &root : m_chooser.volumeRoots())
        m_driveList->addItem(root, root);

    m_fileSystem = new QFileSystemModel(this);
    // Directories only, hidden ones included, with no "." or ".." entries.
    m_fileSystem->setFilter(QDir::AllDirs | QDir::Drives | QDir::Hidden | QDir::NoDotAndDotDot);
    m_fileSystem->setReadOnly(true);
    m_treeFilter = new DirectoryTreeFilter(this);
    m_treeFilter->setSourceModel(m_fileSystem);

    m_directoryList = new QTreeView(this);
    m_directoryList->setObjectName(QStringLiteral("Dir1"));
    m_directoryList->setGeometry(twipsRect(120, 840, 5175, 3870));
    makeFlat(m_directoryList);
    m_directoryList->setModel(m_treeFilter);
    m_directoryList->setHeaderHidden(true);
    // Only the name column stays visible; the file system model's other columns are hidden.
    for (int column = 1; column < m_fileSystem->columnCount(); ++column)
        m_directoryList->hideColumn(column);
    m_directoryList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_directoryList->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_fileList = new QListWidget(this);
    m_fileList->setObjectName(QStringLiteral("File1"));
    m_fileList->setGeometry(twipsRect(5400, 840, 2415, 3630));
    makeFlat(m_fileList);

    m_okButton = new QPushButton(QStringLiteral(u"Ｏ　Ｋ"), this);
    m_okButton->setObjectName(QStringLiteral("Command1"));
    m_okButton->setGeometry(twipsRect(5400, 4680, 1095, 495));

    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("Command2"));
    m_cancelButton->setGeometry(twipsRect(6720, 4680, 1095, 495));

    m_desktopButton = new QPushButton(QStringLiteral(u"ﾃﾞｨｽｸﾄｯﾌﾟ Dir"), this);
    m_desktopButton->setObjectName(QStringLiteral("Command3"));
    m_desktopButton->setGeometry(twipsRect(120, 4800, 1335, 375));

    // Enter presses the button that has the focus; with no default button, Enter
    // elsewhere and Escape press none.
    for (QPushButton *button : {m_okButton, m_cancelButton, m_desktopButton}) {
        button->setAutoDefault(true);
        button->setDefault(false);
    }

    QWidget::setTabOrder(m_driveList, m_directoryList);
    QWidget::setTabOrder(m_directoryList, m_pathBox);
    QWidget::setTabOrder(m_pathBox, m_fileList);
    QWidget::setTabOrder(m_fileList, m_okButton);
    QWidget::setTabOrder(m_okButton, m_cancelButton);
    QWidget::setTabOrder(m_cancelButton, m_desktopButton);

    // The file system model fills and sorts folders in the background, moving rows after
    // the shown directory was put in sight; it is put in sight again until the user takes
    // the tree in hand.
    connect(m_treeFilter, &QAbstractItemModel::rowsInserted, this,
            &ChooserWindow::bringShownDirectoryIntoSight);
    connect(m_treeFilter, &QAbstractItemModel::layoutChanged, this,
            &ChooserWindow::bringShownDirectoryIntoSight);
    // Expanding, collapsing and scrolling done by showState() itself are not counted as the
    // user's.
    const auto userTookTheTree = [this] {
        if (!m_showingState)
            m_keepShownInSight = false;
    };
    connect(m_directoryList, &QTreeView::expanded, this, userTookTheTree);
    connect(m_directoryList, &QTreeView::collapsed, this, userTookTheTree);
    connect(m_directoryList->verticalScrollBar(), &QScrollBar::actionTriggered, this,
            userTookTheTree);
    connect(m_driveList, &QComboBox::activated, this, &ChooserWindow::pickDrive);
    connect(m_directoryList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ChooserWindow::openDirectory);
    connect(m_pathBox, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_chooser.setPathText(text); });
    connect(m_pathBox, &QLineEdit::returnPressed, this, &ChooserWindow::goToTypedPath);
    connect(m_okButton, &QPushButton::clicked, this, &ChooserWindow::confirmClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_desktopButton, &QPushButton::clicked, this, &ChooserWindow::jumpToDesktop);
}

void ChooserWindow::pickDrive(int index)
{
    // The drive is read from the item's data, which is its volume root.
    m_chooser.setDrive(m_driveList->itemData(index).toString());
    showState();
}

void ChooserWindow::openDirectory(const QModelIndex &current)
{
    // Selection changes that showState() causes are ignored, otherwise each redraw would be taken
    // as a new pick.
    if (m_showingState || !current.isValid())
        return;
    const QModelIndex source = m_treeFilter->mapToSource(current);
    // The chooser is given native separators, so a tree path "C:/data" becomes "C:\data" on
    // Windows.
    m_chooser.setDirectory(QDir::toNativeSeparators(m_fileSystem->filePath(source)));
    showState();
}

void ChooserWindow::goToTypedPath()
{
    // The chooser gets the box's current text before it tries the path. If the path is refused the
    // widgets are not redrawn, and the typed text stays.
    m_chooser.setPathText(m_pathBox->text());
    if (m_chooser.goToTypedPath())
        showState();
}

void ChooserWindow::confirmClicked()
{
    m_chooser.setPathText(m_pathBox->text());
    // Widgets are redrawn even when confirming fails. The window then stays open with a message;
    // it closes only on success.
    const bool confirmed = m_chooser.confirm(m_setBaseDirectory);
    showState();
    if (!confirmed) {
        MessageBox::inform(this, texts::DirectoryNotFound);
        return;
    }
    close();
}

void ChooserWindow::jumpToDesktop()
{
    // If there is no desktop to jump to, only a message is shown and the widgets keep their state.
    if (!m_chooser.jumpToDesktop()) {
        MessageBox::inform(this, texts::DesktopNotFound);
        return;
    }
    showState();
}

void ChooserWindow::showState()
{
    // Sets m_showingState for the whole method and restores it on every way out.
    const QScopedValueRollback guard(m_showingState, true);

    // findData() gives -1 when the chooser's drive is not in the list, which leaves the combo box
    // with no current item.
    m_driveList->setCurrentIndex(m_driveList->findData(m_chooser.drive()));

    showTreeRoot(m_chooser.treeRoot());
    const QModelIndex current = treeIndex(m_chooser.directory());
    if (current.isValid()) {
        m_directoryList->setCurrentIndex(current);
        m_directoryList->expand(current);
        m_directoryList->scrollTo(current);
    }
    // Programmatic moves are finished, so later rows loaded in the background bring the directory
    // back into sight.
    m_keepShownInSight = true;

    // The list is refilled only when the names differ, so an unchanged list keeps its selection
    // and scroll position.
    if (m_shownFileNames != m_chooser.fileNames()) {
        m_shownFileNames = m_chooser.fileNames();
        m_fileList->clear();
        m_fileList->addItems(m_shownFileNames);
    }

    if (m_pathBox->text() != m_chooser.pathText())
        m_pathBox->setText(m_chooser.pathText());
}

void ChooserWindow::showTreeRoot(const QString &root)
{
    // An unchanged root returns at once, so the model's root path and the filter are not reset on
    // every redraw.
    if (root == m_shownTreeRoot)
        return;
    m_shownTreeRoot = root;
    m_fileSystem->setRootPath(QDir::fromNativeSeparators(root));
    // The filter must take the new root before treeIndex(), because the mapping from source to
    // tree depends on which rows it accepts.
    m_treeFilter->setVolumeRoot(root);
    const QModelIndex top = treeIndex(root);
    // Setting the parent as the view's root makes the volume root the one top item shown.
    m_directoryList->setRootIndex(top.parent());
    m_directoryList->expand(top);
}

void ChooserWindow::bringShownDirectoryIntoSight()
{
    // Once the user has taken the tree in hand, rows that arrive later no longer scroll it.
    if (!m_keepShownInSight)
        return;
    const QModelIndex current = treeIndex(m_chooser.directory());
    if (current.isValid())
        m_directoryList->scrollTo(current);
}

QModelIndex ChooserWindow::treeIndex(const QString &path) const
{
    // An empty path gives an invalid index, and callers skip invalid indexes.
    if (path.isEmpty())
        return {};
    // mapFromSource() gives an invalid index for paths the filter rejects, such as those on
    // another volume.
    return m_treeFilter->mapFromSource(m_fileSystem->index(QDir::fromNativeSeparators(path)));
}

} // namespace pinrolla
