/*
 * Finds and installs Qt's Japanese base translation file for the whole application. One
 * function-local guarded pointer remembers the translator it installed, so each call first removes
 * and deletes the previous one before searching the given folders in order.
 */
#include "qttranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace pinrolla {

namespace {

const QString FileName = QStringLiteral("qtbase_ja.qm");

QPointer<QTranslator> &installed()
{
    // QPointer becomes null if the translator is deleted elsewhere, such as with the application
    // object that parents it.
    static QPointer<QTranslator> translator;
    return translator;
}

} // namespace

QStringList qtTranslationFolders()
{
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
}

QString installQtTranslation(const QStringList &folders)
{
    // The previous translator is removed even when no folder below yields a new one, which leaves
    // Qt's built-in texts in use.
    if (QPointer<QTranslator> &old = installed()) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(FileName);
        // Only this file: QTranslator::load would also try shortened names.
        if (folder.isEmpty() || !QFileInfo(path).isFile())
            continue;
        // Parented to the application object; a translator that fails to load or install is
        // deleted at once.
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(path) && QCoreApplication::installTranslator(translator)) {
            installed() = translator;
            return path;
        }
        delete translator;
    }
    return {};
}

} // namespace pinrolla
