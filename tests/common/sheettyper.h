#pragma once

#include "work/session.h"

namespace fixtures {

// Types keys into a sheet through a session's own key dispatch, the one the window's
// keys go through: each key goes to the control with the focus, and a key that passes
// is typed at the end of the box that received it.
class SheetTyper
{
public:
    explicit SheetTyper(pinrolla::ScoreSheet &sheet) : m_sheet(sheet) {}

    void press(int keyCode)
    {
        run([keyCode](pinrolla::Session &session) { session.type(keyCode); });
    }
    void type(QStringView keys)
    {
        run([keys](pinrolla::Session &session) { session.type(keys); });
    }

private:
    template <typename Keys> void run(Keys keys)
    {
        pinrolla::Session session;
        pinrolla::Work work;
        work.sheet = m_sheet;
        session.showWork(work);
        session.setFocus(m_sheet.focus);
        keys(session);
        m_sheet = session.sheet();
    }

    pinrolla::ScoreSheet &m_sheet;
};

} // namespace fixtures
