#pragma once
// "Genauigkeit": the horizontal errors of the logs against their reference as
// a scatter plot (east and north in metres around the reference, one scale
// for both, a metric grid, the circles of CEP50, CEP95 and 2DRMS of the main
// log, the points coloured by fix quality or by log) and a table of the
// accuracy figures of each log. The fix-quality filter applies to both.

#include <QImage>
#include <QString>
#include <QWidget>

#include <vector>

#include "compare/error_series.h"
#include "compare/error_stats.h"
#include "compare/reference.h"
#include "platform/colour32.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace velomar {

struct TAccuracyLog {
    QString Name;
    TColor32 Colour = 0;
    const TErrorSeries* Errors = nullptr;  // null: the reference itself, or no reference
    bool Main = false;  // its circles are drawn (else those of the first log with errors)
};

// How the scatter plot colours its points.
enum class TScatterColouring { ByQuality, ByLog };

// The colour of a fix quality in the plot and its legend.
TColor32 QualityColour(int quality);

// The scatter plot: draws into a picture of its size.
class TScatterPlot : public QWidget {
    Q_OBJECT
public:
    explicit TScatterPlot(QWidget* parent = nullptr);
    void SetData(const std::vector<TAccuracyLog>* logs, TQualityFilter filter, TScatterColouring colouring,
                 const TErrorStats* circles);
    // The picture of Size as the screen shows it.
    QImage Render(QSize size) const;
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Redraw();
    const std::vector<TAccuracyLog>* logs_ = nullptr;
    TQualityFilter filter_ = TQualityFilter::All();
    TScatterColouring colouring_ = TScatterColouring::ByQuality;
    TErrorStats circles_;
    bool hasCircles_ = false;
    QImage picture_;
};

class TfrmAccuracy : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAccuracy(QWidget* parent = nullptr);

    QComboBox* cbFilter = nullptr;
    QComboBox* cbFarbe = nullptr;
    TScatterPlot* pbStreuung = nullptr;
    QTableWidget* tvKennzahlen = nullptr;
    QLabel* labHinweis = nullptr;

    // The logs in the order of the window "Logs"; the main log gives the circles when it has errors.
    void SetLogs(std::vector<TAccuracyLog> logs, const TReference* reference);
    TQualityFilter Filter() const;
    const std::vector<TErrorStats>& Stats() const { return stats_; }
    void Refresh();

private:
    std::vector<TAccuracyLog> logs_;
    const TReference* reference_ = nullptr;
    std::vector<TErrorStats> stats_;
};

}  // namespace velomar
