#pragma once

#include <QLabel>
#include <QList>
#include <QWidget>

class QTabBar;

namespace pinrolla {

// A label with the click and double-click events the windows need.
class ClickableLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClickableLabel)

public:
    explicit ClickableLabel(const QString &text, QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// Label looks shared by the windows.
void setCellLook(QLabel *label, Qt::Alignment alignment = Qt::AlignCenter);
void setCaptionLook(QLabel *label, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// A tab control whose pages cover the whole control, tab header included, so that
// controls keep positions measured from the control's own top-left corner. Only the
// selected page is shown.
class TabControl : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabControl)

public:
    explicit TabControl(QWidget *parent = nullptr);

    QWidget *addPage(const QString &caption);
    QWidget *page(int index) const { return m_pages.value(index); }
    int currentIndex() const;
    void setCurrentIndex(int index);
    QTabBar *tabBar() const { return m_tabBar; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showPage(int index);

    QTabBar *m_tabBar = nullptr;
    QList<QWidget *> m_pages;
};

} // namespace pinrolla
