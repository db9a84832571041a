#pragma once

// Keying the benchmark game into a window the way the keypad does.

#include <QString>
#include <QTest>
#include <QWidget>

namespace bench {

// The worked example's keystrokes, Enter last.
inline const QString WorkedExampleKeys = QStringLiteral(".7.90..08816...7.\r");

// The keystroke of one character as the keypad gives it.
inline void keypadClick(QWidget *target, QChar c)
{
    if (c == u'\r')
        QTest::keyClick(target, Qt::Key_Return);
    else if (c == u'.')
        QTest::keyClick(target, Qt::Key_Period, Qt::KeypadModifier);
    else
        QTest::keyClick(target, Qt::Key(Qt::Key_0 + c.digitValue()), Qt::KeypadModifier);
}

} // namespace bench
