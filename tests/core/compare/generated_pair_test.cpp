// Pairs of logs of one drive with a known error (tools/gen_nmea.py --pair),
// loaded as the viewer loads them: the figures against their closed forms,
// and the ways a pair can go wrong. A static real receiver against its mean.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "compare/error_series.h"
#include "compare/error_stats.h"
#include "compare/reference.h"
#include "import/load_log.h"
#include "test_data.h"

namespace velomar {
namespace {

class TSilentProgress : public IProgress {
public:
    void SetStatus(std::string_view, int, int, int) override {}
    void SetPosition(int) override {}
    void SetErrorCount(int) override {}
    void AddLogLine(std::string_view, TFaultPlace) override {}
    void ClickDetails() override {}
    int ErrorCount() const override { return 0; }
};

// A folder of the generator's pairs, removed at the end.
class TPairFolder {
public:
    TPairFolder()
        : path_(std::filesystem::temp_directory_path() / ("velomar-pairs-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(path_);
    }
    ~TPairFolder() { std::filesystem::remove_all(path_); }
    // Writes the pair Name with the generator's Options; the folder it is in.
    std::string Make(const std::string& name, const std::string& options) const {
        const std::string dir = (path_ / name).string();
        const std::string command = "python3 '" VELOMAR_GEN_NMEA "' --pair '" + dir + "' " + options + " 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return dir;
    }

private:
    std::filesystem::path path_;
};

struct TLoaded {
    TLogLines Lines;
    TVelomarList Tracks;
    const TGPSPosList& Track() const { return *Tracks.Get(0); }
};

void Load(const std::string& file, TLoaded& loaded) {
    TSilentProgress progress;
    const TLoadResult result = LoadLogFile(file, loaded.Lines, loaded.Tracks, progress);
    ASSERT_TRUE(result.Ok) << file << ": " << result.Message;
}

// The figures of the receiver of pair Dir against its reference.
struct TPairFigures {
    TErrorSeries Series;
    TErrorStats Stats;
    TErrorStats Filtered;  // RTK fixed only
    int ReferenceMoments = 0;
};

TPairFigures FiguresOf(const std::string& dir) {
    TLoaded ref, rx;
    Load(dir + "/reference.nmea", ref);
    Load(dir + "/receiver.nmea", rx);
    const TReference reference = TReference::OfLog(ref.Track());
    TPairFigures f;
    f.Series = std::move(ComputeErrors(reference, {&rx.Track()})[0]);
    f.Stats = ErrorStatsOf(f.Series, reference);
    f.Filtered = ErrorStatsOf(f.Series, reference, TQualityFilter::RtkFixed());
    f.ReferenceMoments = static_cast<int>(reference.Moments().size());
    return f;
}

// Four standard errors of the nearest-rank P-quantile of N values whose
// density there is Density.
double QuantileTolerance(double p, int n, double density) { return 4 * std::sqrt(p * (1 - p) / n) / density; }

class GeneratedPair : public ::testing::Test {
protected:
    static void SetUpTestSuite() { folder_ = new TPairFolder; }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    static TPairFolder* folder_;
};
TPairFolder* GeneratedPair::folder_ = nullptr;

TEST_F(GeneratedPair, CircularGaussianNoiseGivesTheClosedForms) {
    // Noise of sigma 1.5 m east and north, 2.5 m up, 20,000 positions.
    constexpr double kSigma = 1.5, kSigmaUp = 2.5;
    constexpr int kN = 20000;
    const TPairFigures f = FiguresOf(folder_->Make("gauss", "--seconds 20000 --sigma 1.5 --sigma-up 2.5 --seed 7"));
    const TErrorStats& s = f.Stats;
    ASSERT_EQ(s.Compared, kN);
    EXPECT_DOUBLE_EQ(s.Availability, 1.0);
    // The horizontal error is Rayleigh distributed: F(r) = 1 - exp(-r² / 2σ²),
    // density r / σ² exp(-r² / 2σ²).
    const auto rayleighQuantile = [](double p) { return kSigma * std::sqrt(-2 * std::log(1 - p)); };
    const auto rayleighDensity = [](double r) { return r / (kSigma * kSigma) * std::exp(-r * r / (2 * kSigma * kSigma)); };
    const double cep50 = rayleighQuantile(0.5);  // 1.1774 σ
    const double cep95 = rayleighQuantile(0.95);  // 2.4477 σ
    EXPECT_NEAR(cep50 / kSigma, 1.1774, 1e-4);
    EXPECT_NEAR(s.Cep50, cep50, QuantileTolerance(0.5, kN, rayleighDensity(cep50)));
    EXPECT_NEAR(s.Cep95, cep95, QuantileTolerance(0.95, kN, rayleighDensity(cep95)));
    EXPECT_EQ(s.R95, s.Cep95);
    // 2DRMS = 2 sqrt(mean of r²); r² is exponential with mean 2σ², sd 2σ².
    const double drms2 = 2 * std::sqrt(2.0) * kSigma;
    EXPECT_NEAR(s.Drms2, drms2, drms2 * 4 / (2 * std::sqrt(kN)));
    // Means within four standard errors, deviations within four of theirs.
    EXPECT_NEAR(s.MeanEast, 0, 4 * kSigma / std::sqrt(kN));
    EXPECT_NEAR(s.MeanNorth, 0, 4 * kSigma / std::sqrt(kN));
    EXPECT_NEAR(s.MeanUp, 0, 4 * kSigmaUp / std::sqrt(kN));
    EXPECT_NEAR(s.StdEast, kSigma, 4 * kSigma / std::sqrt(2.0 * kN));
    EXPECT_NEAR(s.StdNorth, kSigma, 4 * kSigma / std::sqrt(2.0 * kN));
    EXPECT_NEAR(s.StdUp, kSigmaUp, 4 * kSigmaUp / std::sqrt(2.0 * kN));
    // |U| at 95 %: 1.959964 σ; its density there 2 φ(1.959964) / σ.
    const double v95 = 1.959964 * kSigmaUp;
    EXPECT_NEAR(s.Vertical95, v95, QuantileTolerance(0.95, kN, 2 * 0.0584451 / kSigmaUp));
    const double rms3 = std::sqrt(2 * kSigma * kSigma + kSigmaUp * kSigmaUp);
    EXPECT_NEAR(s.Rms3D, rms3, rms3 * 0.02);
    EXPECT_GT(s.MaxHorizontal, cep95);
    // The receiver's geoid separation differs from the reference's (47.3 m and
    // 46.8 m): ellipsoidal heights on both sides leave no bias of 0.5 m.
    EXPECT_LT(std::fabs(s.MeanUp), 0.1);
}

TEST_F(GeneratedPair, OffsetJumpDropoutAndAGapOfTheReference) {
    // 3,000 s; an offset of (2, -1, 0.5) m; a jump of (6, 8) m for 60 s from
    // 500 s (RTK float); no receiver positions for 100 s from 1000 s; no
    // reference positions for 30 s from 2000 s.
    constexpr int kN = 3000, kJump = 60, kDropout = 100, kGap = 30;
    constexpr double kSigma = 0.5;
    const TPairFigures f = FiguresOf(folder_->Make(
        "faults", "--seconds 3000 --sigma 0.5 --sigma-up 1 --offset 2,-1,0.5 --jump 500,60,6,8 --dropout 1000,100 "
                  "--reference-gap 2000,30 --seed 3"));
    EXPECT_EQ(f.ReferenceMoments, kN - kGap);
    EXPECT_EQ(f.Series.PositionCount(), kN - kDropout);
    // The gap leaves 30 of the receiver's positions without reference; the
    // edges of the gap (29 steps of 1 s then one of 31 s) take none in.
    EXPECT_EQ(f.Stats.WithoutReference, kGap);
    EXPECT_EQ(f.Stats.Compared, kN - kDropout - kGap);
    EXPECT_NEAR(f.Stats.Availability, double(kN - kGap - kDropout) / (kN - kGap), 1e-12);
    EXPECT_GT(f.Stats.MaxHorizontal, 9);  // the jump: 10 m from the truth, (8, 7) from the offset
    // RTK fixed only: the jump is left out, the offset is the bias.
    const TErrorStats& q = f.Filtered;
    EXPECT_EQ(q.Compared, kN - kDropout - kGap - kJump);
    EXPECT_NEAR(q.Availability, double(kN - kGap - kDropout - kJump) / (kN - kGap), 1e-12);
    const double n = q.Compared;
    EXPECT_NEAR(q.MeanEast, 2, 4 * kSigma / std::sqrt(n));
    EXPECT_NEAR(q.MeanNorth, -1, 4 * kSigma / std::sqrt(n));
    EXPECT_NEAR(q.MeanUp, 0.5, 4 * 1.0 / std::sqrt(n));
    EXPECT_NEAR(q.StdEast, kSigma, 4 * kSigma / std::sqrt(2 * n));
    EXPECT_LT(q.MaxHorizontal, 2.236 + 6 * kSigma);
}

TEST_F(GeneratedPair, RatesAndDatesThatDiffer) {
    struct TCase {
        const char* Name;
        const char* Options;
        int Compared;
        double Availability;
        TDayAlignment Alignment;
    };
    const TCase cases[] = {
        // A receiver of 1 Hz against a reference of 10 Hz: a tenth of its moments.
        {"slow", "--seconds 600 --reference-rate 10", 600, 0.1, TDayAlignment::Dates},
        // 10 Hz against 1 Hz: the nine after the reference's last moment have none.
        {"fast", "--seconds 600 --receiver-rate 10", 5991, 1.0, TDayAlignment::Dates},
        // Without dates: laid onto the reference's day by the time of day.
        {"undated", "--seconds 600 --no-date", 600, 1.0, TDayAlignment::LogOntoDates},
    };
    for (const TCase& c : cases) {
        const TPairFigures f = FiguresOf(folder_->Make(c.Name, std::string(c.Options) + " --sigma 1 --seed 5"));
        EXPECT_EQ(f.Stats.Compared, c.Compared) << c.Name;
        EXPECT_NEAR(f.Stats.Availability, c.Availability, 1e-9) << c.Name;
        EXPECT_EQ(f.Series.Alignment(), c.Alignment) << c.Name;
        EXPECT_NEAR(f.Stats.StdEast, 1, 0.15) << c.Name;
        EXPECT_NEAR(f.Stats.MeanNorth, 0, 0.25) << c.Name;
    }
}

TEST_F(GeneratedPair, NoCommonTimeGivesNoErrors) {
    const std::string a = folder_->Make("day1", "--seconds 100 --date 2023-06-30");
    const std::string b = folder_->Make("day2", "--seconds 100 --date 2023-07-01");
    TLoaded ref, rx;
    Load(b + "/reference.nmea", ref);
    Load(a + "/receiver.nmea", rx);
    const TReference reference = TReference::OfLog(ref.Track());
    const auto series = ComputeErrors(reference, {&rx.Track()});
    EXPECT_FALSE(series[0].Overlaps());
    EXPECT_EQ(series[0].ComparedCount(), 0);
    const TErrorStats s = ErrorStatsOf(series[0], reference);
    EXPECT_EQ(s.Valid, 100);
    EXPECT_EQ(s.WithoutReference, 100);
    EXPECT_EQ(s.Availability, 0);
    EXPECT_TRUE(std::isnan(s.Cep50));
}

TEST(StaticRealLog, BU353S4AgainstItsMean) {
    // A GlobalSat BU-353-S4 standing still for 25 s. Expected by
    //   /usr/bin/python3 tests/core/compare/expected_figures.py static tests/data/nmea/bu353s4.log
    // (PROJ's topocentric conversion about the mean latitude, longitude and
    // ellipsoidal height): n 25, mean -37.784794667 175.314898933 83.9080.
    const std::string file = test::DataFile("nmea/bu353s4.log");
    ASSERT_DATA_FILE(file);
    TLoaded log;
    Load(file, log);
    const std::optional<TReference> mean = TReference::MeanOf(log.Track());
    ASSERT_TRUE(mean.has_value());
    EXPECT_NEAR(mean->Lat(), -37.784794667, 1e-9);
    EXPECT_NEAR(mean->Lon(), 175.314898933, 1e-9);
    EXPECT_NEAR(mean->Height(), 83.9080, 1e-4);
    const TErrorStats s = ErrorStatsOf(ComputeErrors(*mean, {&log.Track()})[0], *mean);
    EXPECT_EQ(s.Compared, 25);
    const double expected[] = {0.4150, 0.2202, 0.2613, 0.3894, 0.8007, 0.9206, 0.9345, 0.4920, 0.5267};
    const double measured[] = {s.StdEast, s.StdNorth, s.StdUp, s.Cep50, s.Cep95, s.Drms2, s.MaxHorizontal,
                               s.Vertical95, s.Rms3D};
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_NEAR(measured[i], expected[i], 1e-4) << i;
    EXPECT_NEAR(s.MeanEast, 0, 1e-6);
    EXPECT_NEAR(s.MeanNorth, 0, 1e-6);
}

}  // namespace
}  // namespace velomar
