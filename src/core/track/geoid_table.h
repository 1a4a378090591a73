#pragma once
// The geoid's height above the WGS 84 ellipsoid (what an NMEA GGA sentence
// calls the geoid separation) at the places of the tracks shown. The nodes of
// a grid of the whole world are kept in blocks, only for the blocks the
// positions lie in, and a position's value is interpolated between the four
// nodes about it exactly as PROJ's vertical grid shift (vgridshift) does.
// Once filled the table is only read: any thread may look values up.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace velomar {

class TGPSPosList;

// The nodes of a grid: column 0 at West, row 0 at South, Step degrees apart
// both ways. The default is EGM96's grid of 15 minutes (egm96_15.gtx).
struct TGeoidGridLayout {
    double West = -180;
    double South = -90;
    double Step = 0.25;
    int Columns = 1441;
    int Rows = 721;
};

class TGeoidTable {
public:
    // A block is 16 x 16 cells; it keeps the 17 x 17 nodes of their corners.
    static constexpr int kBlockCells = 16;
    static constexpr int kBlockNodes = kBlockCells + 1;

    explicit TGeoidTable(const TGeoidGridLayout& layout = {});

    // Marks the block of the cell a position lies in as needed; a place off
    // the grid (a latitude beyond the poles, not a number) needs none.
    void Need(double lat, double lon);
    // Marks the blocks of the track's positions whose log gives no geoid
    // separation (GeoidSep 0); false when there is none.
    bool NeedTrack(const TGPSPosList& track);
    std::size_t NeededBlocks() const { return needed_; }

    // The values of a block's nodes, each at (longitude, latitude) in
    // degrees, as Node gives them; Node answers false where it has none.
    using TNodeSource = std::function<bool(const double* lon, const double* lat, float* values, std::size_t count)>;
    // Fills every needed block from Node; a block Node fails for stays empty
    // (its places get no value). False when any block failed.
    bool Fill(const TNodeSource& node);
    std::size_t FilledBlocks() const { return filled_; }

    // The geoid's height above the ellipsoid at a place, m; NaN where the
    // table holds no value (off the grid, or a block not filled).
    double SeparationAt(double lat, double lon) const;

private:
    struct TCell {
        int Column = 0;
        int Row = 0;
        double X = 0;  // within the cell, 0 to 1
        double Y = 0;
    };
    // The cell of a place, as PROJ finds it; false off the grid.
    bool CellOf(double lat, double lon, TCell& cell) const;
    int BlockOf(int column, int row) const { return (row / kBlockCells) * blockColumns_ + column / kBlockCells; }
    // The grid's column and row of a block's node, as PROJ takes the node
    // right of or above the last ones.
    int NodeColumn(int column) const;
    int NodeRow(int row) const;

    TGeoidGridLayout layout_;
    bool fullWorld_ = false;
    // Radians, as PROJ keeps a grid's extent.
    double west_ = 0;
    double south_ = 0;
    double east_ = 0;
    double north_ = 0;
    double invResX_ = 0;
    double invResY_ = 0;
    int blockColumns_ = 0;
    int blockRows_ = 0;
    // For each block: -1 not needed, -2 needed and not filled, else the first
    // of its nodes in Nodes_.
    std::vector<std::int32_t> blocks_;
    std::vector<float> nodes_;
    std::size_t needed_ = 0;
    std::size_t filled_ = 0;
    int lastBlock_ = -1;  // of the last place Need marked
};

}  // namespace velomar
