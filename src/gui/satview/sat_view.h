#pragma once
// The satellite view: a small always-on-top tool window with the sky chart of
// the position that the profile graph selects.

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

#include "platform/ui_events.h"
#include "track/gps.h"

class QAction;
class QCloseEvent;
class QPaintEvent;
class QResizeEvent;
class QShowEvent;

namespace velomar {

class TSkyCells;

// Shows its bitmap 1:1 at the top left (in pixels: a bitmap of pixel ratio 2
// is drawn at half its device size); the rest of the area stays empty.
class TSatImageView : public QWidget {
    Q_OBJECT
public:
    explicit TSatImageView(QWidget* parent = nullptr);

    // What the view shows; null until the first chart is drawn.
    QImage Bitmap;
    // Called, after the paint, when the bitmap's pixel ratio is not the screen's.
    std::function<void()> OnRatioChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TfrmSatView : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSatView(QWidget* parent = nullptr);
    ~TfrmSatView() override;

    // Fills the client area.
    TSatImageView* imgSatView = nullptr;

    // The shared tracks; set by the main window, only read here.
    const TVelomarList* Tracks = nullptr;
    // True when the window is shown, false when it is closed.
    TVisibleChangedEvent OnVisibleChanged;

    // Draws the satellites of position Index of the first track. Without
    // tracks nothing happens; an index that names no position is remembered
    // for the next resize but leaves the picture as it is. Works while the
    // window is hidden too.
    void ShowPosition(int index);

    // "Ganzes Log": instead of one position's satellites, every report of the
    // log gathered in cells of 5 x 5 degrees (the position's satellites only
    // as small rings over them). Off, the chart is the position's as ever.
    QAction* acGanzesLog = nullptr;
    bool WholeLog() const;
    void SetWholeLog(bool on);
    // A log was loaded (or failed to): the cells of the whole log anew.
    void DataChanged();
    // The cells of the whole log, gathered when first needed; null before.
    const TSkyCells* Cells() const { return cells_.get(); }
    // How often the cells were gathered.
    int CellBuilds() const { return cellBuilds_; }

    int CurrentIndex() const { return currentIndex_; }
    // The picture the view shows.
    const QImage& Picture() const { return imgSatView->Bitmap; }
    const QImage& Background() const { return background_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void WholeLogToggled(bool on);
    const TSkyCells& GatherCells();

    int currentIndex_ = 0;
    std::unique_ptr<TSkyCells> cells_;
    int cellBuilds_ = 0;
    QImage wholeLogBase_;  // the chart with the cells of the whole log, at the view's size
    QImage chartBase_;   // the chart without satellites, at the view's size
    QImage surface_;     // the chart is composed here
    QImage background_;  // the Earth under the chart
};

}  // namespace velomar
