#pragma once
// Which position each picture column of the profile graph stands for, for the
// views that show one position per column along the graph's x axis (the
// signal chart, the satellite bands under the graph's curve).

#include <vector>

#include "track/gps.h"

namespace velomar {

// For the columns FirstColumn .. FirstColumn + ColumnCount - 1 of a picture
// whose points lie at the x pixels Xs (pixel centres on whole numbers, so a
// point at 10.4 lies in column 10): the list position of the point that the
// column shows, or -1.
//
// A column shows the point nearest its centre, of equally near points the
// later one, as the graph's cursor chooses. A column in which no point lies
// shows one only when it lies between two points no more than MaxGap pixels
// apart; left of the first point, right of the last and inside a wider gap it
// shows none. Points that are no numbers are left out.
std::vector<int> PlotColumns(const std::vector<double>& xs, int firstColumn, int columnCount, double maxGap);

// Over time a pause of the log is a gap of its own: the columns bridge at most
// kGapFactor times the median step between consecutive points (steps of 0 left
// out), and never less than kMinGap pixels. Over points and distance every gap
// is bridged (infinity).
inline constexpr double kGapFactor = 4.0;
inline constexpr double kMinGap = 2.0;
double ColumnGapLimit(TValueKind xKind, const std::vector<double>& xs);
// The median of the steps between consecutive values of Xs (steps of 0 and
// those that are no numbers left out); 0 when there is none.
double MedianStep(const std::vector<double>& xs);
// ColumnGapLimit of points whose median step is MedianStep(values) and which
// lie XScale pixels a unit apart: time gaps cost nothing more to find per drawing.
double ColumnGapLimitOfStep(double medianStep, double xScale);

}  // namespace velomar
