/*
 * Decides whether Windows would refuse a file name or read it as something else.
 * windowsRefusesFileName takes the last path component, rejects a trailing space or dot and any
 * forbidden character, and then asks isDeviceName, which isWindowsDeviceName also uses on its own.
 */
#include "windowsfilename.h"

#include <QStringList>

namespace pinrolla {

namespace {

bool isDriveLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

QString lastComponent(const QString &path)
{
    // Either separator counts and the later one wins: "a/b\c.txt" gives "c.txt". With no
    // separator, "C:nul" drops its drive and gives "nul".
    const qsizetype separator = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    if (separator >= 0)
        return path.mid(separator + 1);
    if (path.size() >= 2 && path[1] == u':' && isDriveLetter(path[0]))
        return path.mid(2);
    return path;
}

bool isRefusedCharacter(QChar c)
{
    return c.unicode() < 0x20 || QStringView(u"<>:\"/\\|?*").contains(c);
}

bool isDeviceName(const QString &name)
{
    // Everything from the first dot on, and the spaces before it, are ignored.
    QString base = name.left(name.indexOf(u'.'));
    while (base.endsWith(u' '))
        base.chop(1);
    base = base.toUpper();
    static const QStringList devices = {u"CON"_qs, u"PRN"_qs,    u"AUX"_qs,
                                        u"NUL"_qs, u"CONIN$"_qs, u"CONOUT$"_qs};
    if (devices.contains(base))
        return true;
    // Only four characters qualify, so "COM10" is an ordinary name.
    if (base.size() != 4 || !(base.startsWith(u"COM"_qs) || base.startsWith(u"LPT"_qs)))
        return false;
    // The ports count from 1; superscript one, two and three name the first three too.
    const QChar number = base[3];
    return (number >= u'1' && number <= u'9') || number == u'\u00b9' || number == u'\u00b2' ||
           number == u'\u00b3';
}

} // namespace

bool windowsRefusesFileName(const QString &path)
{
    const QString name = lastComponent(path);
    // A path that ends in a separator has an empty last component and is let through.
    if (name.isEmpty())
        return false;
    if (name.endsWith(u' ') || name.endsWith(u'.'))
        return true;
    for (const QChar c : name) {
        if (isRefusedCharacter(c))
            return true;
    }
    return isDeviceName(name);
}

bool isWindowsDeviceName(const QString &path)
{
    return isDeviceName(lastComponent(path));
}

QString windowsFileNameReason()
{
    return QStringLiteral("Windows ではこのファイル名は使えません。");
}

} // namespace pinrolla
