// The preview window of the print-preview component: one page at a time,
// zoom, previous/next page and printing on the component's printer.
#pragma once

#include <QDialog>

class TplPrev;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

class TplPageView;

class TplPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit TplPreviewDialog(TplPrev *pl, QWidget *parent = nullptr);

    int CurrentPage() const { return m_page; }
    void SetPage(int page);
    void NextPage() { SetPage(m_page + 1); }
    void PreviousPage() { SetPage(m_page - 1); }
    // Zoom in percent of the real size; 0 = whole page, -1 = page width.
    void SetZoom(int zoom);
    double Scale() const;   // screen pixels per 0.1 mm

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void updateView();
    void printAll();

    TplPrev *m_pl;
    int m_page = 1;
    int m_zoom = 0;
    TplPageView *m_view;
    QScrollArea *m_scroll;
    QComboBox *m_zoomBox;
    QLabel *m_pageLabel;
    QPushButton *m_prev;
    QPushButton *m_next;
    QPushButton *m_print;
};
