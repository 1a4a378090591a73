/*
 * Gives the geoid's height at a place by interpolating a grid of which it stores just the blocks
 * asked for. Need and NeedTrack mark blocks, Fill fetches the nodes of the marked ones, and
 * SeparationAt then reads them. Marking and reading both find the cell through CellOf, so a place
 * marked earlier is looked up in the very same block. blocks_ carries the state of each block from
 * one step to the next.
 */
#include "track/geoid_table.h"

#include <cmath>
#include <limits>

#include "track/gps.h"

namespace velomar {

namespace {

// PROJ's factor from degrees to radians, and its bounds of angular input.
constexpr double kDegToRad = 0.017453292519943296;
constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kTwoPi = 6.2831853071795864769;
constexpr double kLatitudeSlack = 1e-12;
constexpr double kLongitudeLimit = 10;  // radians

// A longitude in radians brought into -pi..pi, letting it overshoot a little
// at the date line, as PROJ does before it looks a grid up.
double AdjustedLongitude(double lam) {
    // 190 degrees, 3.316 radians, becomes 6.458 after adding pi, loses one whole turn to 0.175 and
    // ends as -2.967, which is -170 degrees.
    if (std::fabs(lam) < kPi + 1e-12) return lam;
    lam += kPi;
    lam -= kTwoPi * std::floor(lam / kTwoPi);
    return lam - kPi;
}

}  // namespace

TGeoidTable::TGeoidTable(const TGeoidGridLayout& layout) : layout_(layout) {
    west_ = layout.West * kDegToRad;
    south_ = layout.South * kDegToRad;
    const double resX = layout.Step * kDegToRad;
    const double resY = layout.Step * kDegToRad;
    east_ = (layout.West + layout.Step * (layout.Columns - 1)) * kDegToRad;
    north_ = (layout.South + layout.Step * (layout.Rows - 1)) * kDegToRad;
    invResX_ = 1.0 / resX;
    invResY_ = 1.0 / resY;
    // One extra step is added because a grid ending one column short of its start still closes the
    // circle.
    fullWorld_ = east_ - west_ + resX >= 2 * kPi - 1e-10;
    // Rounded up so that a partly used block counts: 1441 columns give 91 blocks, 721 rows give
    // 46.
    blockColumns_ = (layout.Columns + kBlockCells - 1) / kBlockCells;
    blockRows_ = (layout.Rows + kBlockCells - 1) / kBlockCells;
    blocks_.assign(static_cast<std::size_t>(blockColumns_) * static_cast<std::size_t>(blockRows_), -1);
}

// The steps of PROJ's vertical grid shift from a place to its cell: the
// checks and the normalising of angular input, then the cell and the place
// within it.
bool TGeoidTable::CellOf(double lat, double lon, TCell& cell) const {
    // A NaN latitude would pass the next test, and fmax would then turn it into the south pole.
    if (!std::isfinite(lat) || !std::isfinite(lon)) return false;
    double phi = lat * kDegToRad;
    double lam = lon * kDegToRad;
    if (std::fabs(phi) - kHalfPi > kLatitudeSlack) return false;
    if (lam > kLongitudeLimit || lam < -kLongitudeLimit) return false;
    phi = std::fmin(std::fmax(phi, -kHalfPi), kHalfPi);
    lam = AdjustedLongitude(lam);
    if (!(phi >= south_ && phi <= north_)) return false;
    const double width = layout_.Columns;
    if (!fullWorld_) {
        double x = lam;
        // A grid may run past the date line: one from 170 to 190 degrees holds longitude -175 as
        // 185.
        if (x < west_) x += 2 * kPi;
        else if (x > east_) x -= 2 * kPi;
        if (!(x >= west_ && x <= east_)) return false;
    }
    double gridX = (lam - west_) * invResX_;
    if (lam < west_) {
        gridX = fullWorld_ ? std::fmod(std::fmod(gridX + width, width) + width, width)
                           : (lam + 2 * kPi - west_) * invResX_;
    } else if (lam > east_) {
        gridX = fullWorld_ ? std::fmod(std::fmod(gridX + width, width) + width, width)
                           : (lam - 2 * kPi - west_) * invResX_;
    }
    const double gridY = (phi - south_) * invResY_;
    const long column = std::lround(std::floor(gridX));
    const long row = std::lround(std::floor(gridY));
    if (column < 0 || column >= layout_.Columns || row < 0 || row >= layout_.Rows) return false;
    cell.Column = static_cast<int>(column);
    cell.Row = static_cast<int>(row);
    cell.X = gridX - static_cast<double>(column);
    cell.Y = gridY - static_cast<double>(row);
    return true;
}

int TGeoidTable::NodeColumn(int column) const {
    if (column < layout_.Columns) return column;
    // Right of the last column: the first again round the world, else the last.
    return fullWorld_ ? column - layout_.Columns : layout_.Columns - 1;
}

// Rows above the grid repeat the last one, as the top block may reach beyond it: with 721 rows it
// starts at row 720.
int TGeoidTable::NodeRow(int row) const { return row < layout_.Rows ? row : layout_.Rows - 1; }

void TGeoidTable::Need(double lat, double lon) {
    TCell cell;
    if (!CellOf(lat, lon, cell)) return;
    const int block = BlockOf(cell.Column, cell.Row);
    if (block == lastBlock_) return;
    lastBlock_ = block;
    std::int32_t& state = blocks_[static_cast<std::size_t>(block)];
    // A block already needed or filled is left alone, so needed_ counts it once.
    if (state != -1) return;
    state = -2;
    ++needed_;
}

bool TGeoidTable::NeedTrack(const TGPSPosList& track) {
    bool any = false;
    for (int i = 0; i < track.Count(); ++i) {
        const TGPSPos& p = *track.Get(i);
        if (p.GeoidSep != 0) continue;
        // Set before the place is checked, so a position off the grid counts as well.
        any = true;
        Need(p.Lat, p.Lon);
    }
    return any;
}

bool TGeoidTable::Fill(const TNodeSource& node) {
    constexpr std::size_t kCount = static_cast<std::size_t>(kBlockNodes) * kBlockNodes;
    std::vector<double> lon(kCount);
    std::vector<double> lat(kCount);
    std::vector<float> values(kCount);
    bool all = true;
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        // A block that failed keeps -2, so a later Fill asks for it again.
        if (blocks_[b] != -2) continue;
        // With 91 block columns, block 93 starts at column 32 and row 16.
        const int firstColumn = static_cast<int>(b % static_cast<std::size_t>(blockColumns_)) * kBlockCells;
        const int firstRow = static_cast<int>(b / static_cast<std::size_t>(blockColumns_)) * kBlockCells;
        for (int r = 0; r < kBlockNodes; ++r) {
            for (int c = 0; c < kBlockNodes; ++c) {
                const auto k = static_cast<std::size_t>(r * kBlockNodes + c);
                // Neighbouring blocks both store the nodes on their common edge, so a cell's four
                // corners lie in one block.
                lon[k] = layout_.West + layout_.Step * NodeColumn(firstColumn + c);
                lat[k] = layout_.South + layout_.Step * NodeRow(firstRow + r);
            }
        }
        bool ok = node(lon.data(), lat.data(), values.data(), kCount);
        for (std::size_t k = 0; ok && k < kCount; ++k) ok = std::isfinite(values[k]);
        if (!ok) {
            all = false;
            continue;
        }
        // An offset, not a pointer, because nodes_ moves as it grows.
        blocks_[b] = static_cast<std::int32_t>(nodes_.size());
        nodes_.insert(nodes_.end(), values.begin(), values.end());
        ++filled_;
    }
    return all;
}

// PROJ's bilinear interpolation of a vertical grid, term by term in its
// order, so that the value is the very double PROJ answers.
double TGeoidTable::SeparationAt(double lat, double lon) const {
    TCell cell;
    if (!CellOf(lat, lon, cell)) return std::numeric_limits<double>::quiet_NaN();
    const std::int32_t first = blocks_[static_cast<std::size_t>(BlockOf(cell.Column, cell.Row))];
    if (first < 0) return std::numeric_limits<double>::quiet_NaN();
    // Column 18 and row 35 give 3 * 17 + 2 = 53 nodes past the block's first.
    const float* a = nodes_.data() + first + (cell.Row % kBlockCells) * kBlockNodes + cell.Column % kBlockCells;
    const float valueA = a[0];
    const float valueB = a[1];
    const float valueC = a[kBlockNodes];
    const float valueD = a[kBlockNodes + 1];
    const double x = cell.X;
    const double y = cell.Y;
    const double xy = x * y;
    // At x 0.25 and y 0.5 the four weights are 0.375, 0.125, 0.375 and 0.125, which add up to 1.
    double value = valueA * (1.0 - x - y + xy);
    value += valueB * (x - xy);
    value += valueC * (y - xy);
    value += valueD * xy;
    return value;
}

}  // namespace velomar
