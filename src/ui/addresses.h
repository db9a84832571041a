#pragma once

#include <QString>

namespace pinrolla {

// Fixed addresses the windows show or fill in.
inline const QString MakerHomePage = QStringLiteral("https://pinrolla.example/");
inline const QString MakerEmail = QStringLiteral("pinrolla@pinrolla.example");
inline const QString ExampleImageAddress =
    QStringLiteral("http://pinrolla.example/images/back.gif");
inline const QString ExampleBackLink = QStringLiteral("http://pinrolla.example/~bowler/");

} // namespace pinrolla
