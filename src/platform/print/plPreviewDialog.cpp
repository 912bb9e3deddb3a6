/*
 * Shows one recorded page at a time as a sheet of paper inside a scroll area. Buttons, keys and
 * the zoom box change the page number or the zoom and then go through updateView, which refreshes
 * the label and buttons and hands the page and the computed scale to the page widget. The dialog
 * keeps only a pointer to the component, which must outlive it. Printing goes back through
 * PrintPages with the range set to the whole document.
 */
#include "plPreviewDialog.h"

#include "plOutput.h"
#include "plPrev.h"
#include "UserAction.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

class TplPageView : public QWidget {
public:
    TplPageView(TplPrev *pl, QWidget *parent) : QWidget(parent), m_pl(pl) {}
    // Fixes the widget at the scaled page plus a margin on both sides, which is what the scroll
    // area scrolls over. A page of 2100 x 2970 units at scale 0.3 gives 630 + 24 by 891 + 24, so
    // 654 x 915 pixels.
    void setPage(int page, double scale)
    {
        m_page = page;
        m_scale = scale;
        const QSizeF s = m_pl->PageSize(page) * scale;
        setFixedSize(qRound(s.width()) + 2 * kMargin, qRound(s.height()) + 2 * kMargin);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        const QSizeF s = m_pl->PageSize(m_page) * m_scale;
        const QRectF paper(kMargin, kMargin, s.width(), s.height());
        p.fillRect(paper.translated(3, 3), Qt::gray);
        p.fillRect(paper, Qt::white);
        p.save();
        // Page content reaching past the paper edge is cut off here instead of being painted over
        // the margin. The clip and the shifted origin end with restore().
        p.setClipRect(paper);
        p.translate(paper.topLeft());
        m_pl->paintPage(m_page, p, m_scale, 1.0);
        p.restore();
    }

private:
    static constexpr int kMargin = 12;
    TplPrev *m_pl;
    int m_page = 1;
    double m_scale = 0.3;
};

TplPreviewDialog::TplPreviewDialog(TplPrev *pl, QWidget *parent) : QDialog(parent), m_pl(pl)
{
    setWindowTitle(pl->Title().isEmpty() ? QStringLiteral("印刷プレビュー")
                                         : QStringLiteral("印刷プレビュー - ") + pl->Title());
    m_prev = new QPushButton(QStringLiteral("前のページ"), this);
    m_next = new QPushButton(QStringLiteral("次のページ"), this);
    m_pageLabel = new QLabel(this);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->addItem(QStringLiteral("ページ全体"), 0);
    m_zoomBox->addItem(QStringLiteral("ページ幅"), -1);
    for (int z : {50, 75, 100, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z);
    m_print = new QPushButton(QStringLiteral("印刷"), this);
    auto *close = new QPushButton(QStringLiteral("閉じる"), this);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_prev);
    bar->addWidget(m_pageLabel);
    bar->addWidget(m_next);
    bar->addSpacing(12);
    bar->addWidget(m_zoomBox);
    bar->addStretch();
    bar->addWidget(m_print);
    bar->addWidget(close);

    m_view = new TplPageView(pl, this);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The viewport, not the scroll area, is watched because its size is what Scale() measures.
    m_scroll->viewport()->installEventFilter(this);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(bar);
    lay->addWidget(m_scroll, 1);

    useraction::connect(m_prev, &QPushButton::clicked, this, &TplPreviewDialog::PreviousPage);
    useraction::connect(m_next, &QPushButton::clicked, this, &TplPreviewDialog::NextPage);
    useraction::connect(m_print, &QPushButton::clicked, this, &TplPreviewDialog::printAll);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the entries are added, since adding the first one already changes the
    // current index and would call SetZoom before the view exists.
    useraction::connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
            [this](int i) { SetZoom(m_zoomBox->itemData(i).toInt()); });

    QSize avail(1000, 800);
    if (QScreen *scr = screen())
        avail = scr->availableSize();
    resize(qMin(900, avail.width() - 40), qMin(1000, avail.height() - 60));
    updateView();
}

// Clamps the number to the recorded pages, so NextPage on the last page and PreviousPage on the
// first stay where they are. Without pages the number stays 1.
void TplPreviewDialog::SetPage(int page)
{
    const int count = m_pl->PageCount();
    m_page = qBound(1, page, qMax(1, count));
    updateView();
}

// Takes zooms that are not in the list too: 125 is applied, while the box goes on showing its
// former entry.
void TplPreviewDialog::SetZoom(int zoom)
{
    m_zoom = zoom;
    const int i = m_zoomBox->findData(zoom);
    if (i >= 0 && i != m_zoomBox->currentIndex()) {
        // Without the blocker the index change would call SetZoom again through the connected
        // lambda.
        QSignalBlocker block(m_zoomBox);
        m_zoomBox->setCurrentIndex(i);
    }
    updateView();
}

double TplPreviewDialog::Scale() const
{
    const QSizeF page = m_pl->PageSize(m_page);
    // The 30 pixels cover the two 12-pixel margins of the page widget and leave 6 spare, so a
    // fitted page does not bring up scroll bars.
    const QSize vp = m_scroll->viewport()->size() - QSize(30, 30);
    if (m_zoom == 0)
        return qMax(0.05, qMin(vp.width() / page.width(), vp.height() / page.height()));
    if (m_zoom < 0)
        return qMax(0.05, vp.width() / page.width());
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    // An inch is 254 tenths of a millimetre. At 96 dpi and 100 percent the scale is about 0.378,
    // which makes a page 2100 units wide about 794 pixels wide.
    return dpi / 254.0 * m_zoom / 100.0;
}

void TplPreviewDialog::updateView()
{
    const int count = m_pl->PageCount();
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(m_page).arg(count));
    m_prev->setEnabled(m_page > 1);
    m_next->setEnabled(m_page < count);
    m_print->setEnabled(count > 0);
    m_view->setPage(m_page, Scale());
}

// Overwrites the print range stored in the component, and the full range stays there after the
// dialog closes.
void TplPreviewDialog::printAll()
{
    m_pl->SetPrintFromPage(1);
    m_pl->SetPrintToPage(m_pl->PageCount());
    PrintPages(*m_pl);
}

// The four paging keys stop here. Other keys go to QDialog, which keeps Escape closing the window.
void TplPreviewDialog::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_PageDown: NextPage(); return;
    case Qt::Key_PageUp: PreviousPage(); return;
    case Qt::Key_Home: SetPage(1); return;
    case Qt::Key_End: SetPage(m_pl->PageCount()); return;
    default: QDialog::keyPressEvent(e);
    }
}

// Only observes the resize and passes the event on. Fixed percentages do not depend on the
// viewport size, so they need no update.
bool TplPreviewDialog::eventFilter(QObject *watched, QEvent *e)
{
    // Whole-page and page-width zooms follow the size of the view.
    if (watched == m_scroll->viewport() && e->type() == QEvent::Resize && m_zoom <= 0)
        updateView();
    return QDialog::eventFilter(watched, e);
}
