#pragma once

#include "settings/chooser.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListWidget;
class QModelIndex;
class QPushButton;
class QTreeView;

namespace pinrolla {

class DirectoryTreeFilter;

// The base directory chooser: a drive list, a directory tree and a file list that follow
// each other, a path box, a desktop jump, "Ｏ　Ｋ" and "Cancel". The widgets only show a
// DirectoryChooser and hand it the user's picks.
class ChooserWindow : public QWidget
{
    Q_OBJECT

public:
    // "Ｏ　Ｋ" hands the chosen path to `setBaseDirectory`, stores the base directory and
    // closes the window.
    explicit ChooserWindow(std::function<void(const QString &)> setBaseDirectory,
                           QWidget *parent = nullptr);
    // The same on a given set of volumes instead of the system's.
    ChooserWindow(std::function<void(const QString &)> setBaseDirectory,
                  std::unique_ptr<Volumes> volumes, QWidget *parent);

private:
    void createControls();
    void pickDrive(int index);
    void openDirectory(const QModelIndex &current);
    void goToTypedPath();
    void confirmClicked();
    void jumpToDesktop();
    // Brings every widget in line with the chooser's current values.
    void showState();
    void showTreeRoot(const QString &root);
    void bringShownDirectoryIntoSight();
    QModelIndex treeIndex(const QString &path) const;

    std::function<void(const QString &)> m_setBaseDirectory;
    DirectoryChooser m_chooser;

    QLineEdit *m_pathBox = nullptr;
    QComboBox *m_driveList = nullptr;
    QTreeView *m_directoryList = nullptr;
    QListWidget *m_fileList = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_desktopButton = nullptr;

    QFileSystemModel *m_fileSystem = nullptr;
    DirectoryTreeFilter *m_treeFilter = nullptr;
    QString m_shownTreeRoot;
    QStringList m_shownFileNames;
    // Set while showState() moves widgets, so their change signals are not taken for picks.
    bool m_showingState = false;
    // Until the user scrolls, opens or closes a folder of the tree himself.
    bool m_keepShownInSight = true;
};

} // namespace pinrolla
