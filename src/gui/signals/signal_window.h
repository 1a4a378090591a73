#pragma once
// "Signalverlauf": a tool window that shows, for every satellite of the log,
// when it was reported, how strong its signal was and when it was used, along
// the profile graph's x axis. A vertical line follows the graph's cursor; a
// click or a drag moves the cursor (and with it the map and the sky view).
//
// The chart is kept as a picture of the visible part, drawn again only when
// the log, the graph's axis, the scroll position or the size changed; the
// cursor line is laid over it at every paint.

#include <QAbstractScrollArea>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui_events.h"
#include "signals/signal_layout.h"
#include "track/gps.h"
#include "track/satellite_stats.h"

namespace velomar {

class TfrmGraph;

// The scale of the cells and what their marks mean.
class TSignalLegend : public QWidget {
    Q_OBJECT
public:
    explicit TSignalLegend(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The scrolling chart; its mouse and paint go to the window.
class TSignalChartView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TSignalChartView(QWidget* parent = nullptr);

    std::function<void(QPainter&, const QRect&)> OnPaint;
    std::function<void(QMouseEvent*)> OnMouse;
    std::function<QString(QPoint)> OnToolTip;
    std::function<void()> OnScrolled;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
};

class TfrmSignals : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSignals(QWidget* parent = nullptr);
    ~TfrmSignals() override;

    // Set by the main window; only read here.
    const TVelomarList* Tracks = nullptr;
    // The graph whose x axis (points, time or distance, with its stretch) the columns follow.
    const TfrmGraph* Graph = nullptr;
    TVisibleChangedEvent OnVisibleChanged;
    // A click or drag on the cells asks for the graph's cursor at its picture column X.
    std::function<void(double x)> OnCursorWanted;

    // The cursor line at position Index of the first track. Cheap while the
    // window is hidden: the chart is brought up to date when it is painted.
    void ShowPosition(int index);
    // A log was loaded (or failed to): rows and columns anew.
    void DataChanged();
    // Brings rows, columns and the picture up to date (a paint does it when needed).
    void Refresh();

    // State, for the main window and tests.
    int CurrentIndex() const { return currentIndex_; }
    // The chart column of the cursor line; -1 when there is none.
    int CursorColumn() const { return cursorColumn_; }
    // The graph's picture column of chart column 0.
    int FirstGraphColumn() const { return firstGraphColumn_; }
    const TSignalSummary& Summary() const { return summary_; }
    const TSignalLayout& Layout() const { return layout_; }
    const std::vector<int>& Columns() const { return columns_; }
    // The picture of the visible part, without the cursor line.
    const QImage& Picture() const { return picture_; }
    // How often the rows, the columns and the picture were made.
    int RowBuilds() const { return rowBuilds_; }
    int ColumnBuilds() const { return columnBuilds_; }
    int PictureDraws() const { return pictureDraws_; }
    QPoint ScrollPosition() const;
    // The tooltip at a point of the view: a satellite's figures over the
    // labels, its report at a position over the cells; empty elsewhere.
    QString ToolTipAt(QPoint point) const;

    // Controls.
    TSignalLegend* panLegend = nullptr;
    TSignalChartView* imgSignals = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    const TGPSPosList* Track() const;
    void UpdateCursorColumn();
    void UpdateScrollBars();
    void KeepCursorInView();
    void Paint(QPainter& painter, const QRect& exposed);
    void Mouse(QMouseEvent* event);

    int currentIndex_ = 0;
    int cursorColumn_ = -1;
    int firstGraphColumn_ = 0;
    TSignalSummary summary_;
    TSignalLayout layout_;
    std::vector<int> columns_;
    QImage picture_;

    bool rowsDirty_ = true;
    bool columnsDirty_ = true;
    bool pictureDirty_ = true;
    std::uint64_t graphDrawCount_ = 0;
    int rowBuilds_ = 0;
    int columnBuilds_ = 0;
    int pictureDraws_ = 0;
};

}  // namespace velomar
