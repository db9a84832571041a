#pragma once

// How every benchmark of the main window starts: settings in a scratch folder, the
// application prepared as the program prepares it, and the window shown and active.

#include "ui/application.h"
#include "ui/mainwindow.h"

#include "benchutil.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace bench {

inline bool activate(QWidget *window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

class WindowBench
{
public:
    WindowBench(int &argc, char **argv) : m_scratch(useScratchSettings(m_config)), m_app(argc, argv)
    {
        pinrolla::prepareApplication();
    }

    QStringList arguments() const { return QApplication::arguments(); }

    // The main window, shown and active; null (with a line on standard error) when it
    // could not be started.
    pinrolla::MainWindow *window()
    {
        if (!m_window && m_scratch) {
            m_window = std::make_unique<pinrolla::MainWindow>();
            m_window->show();
            if (!activate(m_window.get())) {
                progress(QStringLiteral("the main window did not become active"));
                m_scratch = false;
            }
        }
        return m_scratch ? m_window.get() : nullptr;
    }

private:
    QTemporaryDir m_config;
    bool m_scratch;
    QApplication m_app;
    std::unique_ptr<pinrolla::MainWindow> m_window;
};

} // namespace bench
