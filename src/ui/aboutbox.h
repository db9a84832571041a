#pragma once

#include <QDialog>

namespace pinrolla {

// The about box: the program's name, file name, version, a description and the maker's
// addresses, with a button that offers to open the maker's home page.
class AboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit AboutBox(QWidget *parent = nullptr);

private:
    void createControls();
    // "作者HP": asks whether the user is on line, and if so opens the maker's home page.
    void openAuthorPage();
};

} // namespace pinrolla
