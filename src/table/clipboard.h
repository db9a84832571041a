#pragma once

#include <QString>

namespace pinrolla {

// The two clipboard operations the table needs. The window layer supplies the system
// clipboard; tests supply a fake. Either call may fail (a clipboard that cannot be
// reached) and then reports false.
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual bool clear() = 0;
    virtual bool setText(const QString &text) = 0;
};

} // namespace pinrolla
