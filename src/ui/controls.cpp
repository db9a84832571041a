/*
 * Shared widgets for the windows: a label that signals clicks, two helpers that give labels a cell
 * or caption look, and a tab control. The tab control keeps its own QTabBar above page widgets
 * that each cover the whole control. It shows only the selected page, and paints the tab frame
 * itself below the bar.
 */
#include "controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

namespace pinrolla {

ClickableLabel::ClickableLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {}

void ClickableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A click counts only when the left button is released inside the label, so dragging off
    // cancels it. QLabel still gets the event afterwards.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

void setCellLook(QLabel *label, Qt::Alignment alignment)
{
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Base);
    label->setForegroundRole(QPalette::Text);
    label->setAlignment(alignment);
}

void setCaptionLook(QLabel *label, Qt::Alignment alignment)
{
    label->setFrameStyle(QFrame::NoFrame);
    label->setAutoFillBackground(false);
    label->setAlignment(alignment);
}

TabControl::TabControl(QWidget *parent) : QWidget(parent), m_tabBar(new QTabBar(this))
{
    m_tabBar->setDrawBase(false);
    m_tabBar->setExpanding(false);
    connect(m_tabBar, &QTabBar::currentChanged, this, &TabControl::showPage);
}

QWidget *TabControl::addPage(const QString &caption)
{
    auto *pageWidget = new QWidget(this);
    // The page covers the header too. Raising the tab bar keeps the tabs above every page.
    pageWidget->setGeometry(rect());
    m_pages.append(pageWidget);
    m_tabBar->addTab(caption);
    m_tabBar->raise();
    showPage(m_tabBar->currentIndex());
    return pageWidget;
}

int TabControl::currentIndex() const
{
    return m_tabBar->currentIndex();
}

void TabControl::setCurrentIndex(int index)
{
    // QTabBar emits nothing when the index does not change, so the page is shown here directly as
    // well.
    m_tabBar->setCurrentIndex(index);
    showPage(index);
}

void TabControl::showPage(int index)
{
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setVisible(i == index);
    m_tabBar->raise();
}

void TabControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The bar spans the full width at its preferred height, and every page is stretched over the
    // whole control again.
    m_tabBar->setGeometry(0, 0, width(), m_tabBar->sizeHint().height());
    for (QWidget *pageWidget : m_pages)
        pageWidget->setGeometry(rect());
}

void TabControl::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    const int top = m_tabBar->sizeHint().height();
    // The frame starts one pixel above the bottom of the tab bar, so the tabs join its top edge.
    frame.rect = rect().adjusted(0, top - 1, 0, 0);
    frame.tabBarSize = m_tabBar->sizeHint();
    frame.shape = QTabBar::RoundedNorth;
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

} // namespace pinrolla
