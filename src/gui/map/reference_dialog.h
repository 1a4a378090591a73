#pragma once
// "Referenzpunkte": the user clicks places on the map picture and gives their
// latitude and longitude (typed, or the position under the graph's cursor);
// from two points on, the calibration is fitted by least squares and each
// point's residual shown in metres, until the user takes the calibration over.
// The window stays open beside the map, which hands it its clicks meanwhile.

#include <QDialog>

#include <vector>

#include "map/geo_fit.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace velomar {

class TfrmMap;

class TfrmReferenzpunkte : public QDialog {
    Q_OBJECT
public:
    TfrmReferenzpunkte(TfrmMap* map, QWidget* parent = nullptr);
    ~TfrmReferenzpunkte() override;

    // Controls, named as their objectName.
    QLabel* labHinweis = nullptr;
    QTableWidget* gridPunkte = nullptr;
    QPushButton* pbGraphCursor = nullptr;
    QPushButton* pbLoeschen = nullptr;
    QLabel* labErgebnis = nullptr;
    QPushButton* pbUebernehmen = nullptr;
    QPushButton* pbAbbrechen = nullptr;

    // Columns of the grid.
    enum { colNr, colX, colY, colBreite, colLaenge, colAbweichung, colCount };

    // Shows the window for the map's picture (a warning when none is loaded);
    // the points of an earlier showing stay while the picture is the same.
    void Open();
    // A click on the map at surface pixel (X, Y): the current point gets the
    // pixel when it has none yet, otherwise a new point begins.
    void PickPixel(int x, int y);
    // The current point (a new one when there is none) takes the latitude and
    // longitude of the position under the graph's cursor.
    void TakeGraphCursor();
    void DeleteCurrentPoint();
    // Puts the fitted calibration into the map and closes.
    void Accept();

    // The points that are complete, in the grid's order, and the fit over them.
    std::vector<TReferencePoint> Points() const;
    const TReferenceFit& Fit() const { return fit_; }

protected:
    void done(int result) override;

private:
    void CreateControls();
    void PlaceBesideMainWindow();
    void ForgetOtherPicture();
    int AddRow();
    void SetCell(int row, int column, const QString& text, bool editable);
    // Fits anew and shows the residuals and the result.
    void Refit();
    void MarkOnMap();
    // The grid's row of a complete point, in Points() order.
    std::vector<int> CompleteRows() const;
    bool RowPoint(int row, TReferencePoint& point) const;

    TfrmMap* map_;
    QString pictureName_;  // the picture the points belong to
    TReferenceFit fit_;
    bool refitting_ = false;
    bool placed_ = false;
    bool modeBefore_ = false;  // the map's calibration mode before the window opened
};

}  // namespace velomar
