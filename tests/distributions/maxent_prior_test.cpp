// The maximum-entropy prior: its abscissa by model, Gaussian and delta peaks
// against hand values and the centroid condition, the prior file and the
// f/f0 prior.
#include "distributions/maxent_prior.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "distributions/prior_settings.h"
#include "post_fixture.h"
#include "state/buffer_sed_params.h"

namespace distribution_test {
namespace {

class MaxEntPriorTest : public PostTest {
  protected:
    MaxEntPriorTest() { ClearPeaks(); }
    ~MaxEntPriorTest() override {
        ClearPeaks();
        szPriorFileName.clear();
        bPriorEnabled = bPriorFromPeaks = bQzPriorLoaded = bPriorFf0Enabled = 0;
        AllocImportedPrior(0);
    }
    static void ClearPeaks() {
        for (int k = 1; k <= nPriorPeaks; ++k) {
            pPriorPeakLocation[k] = pPriorPeakAmplitude[k] = 0;
            pPriorPeakWidth[k] = -1;
            pFf0GaussPosition[k] = pFf0GaussHalfWidth[k] = pFf0GaussEnhancement[k] = 0;
        }
    }
    static void Peak(int k, double location, double width, double amplitude) {
        pPriorPeakLocation[k] = location;
        pPriorPeakWidth[k] = width;
        pPriorPeakAmplitude[k] = amplitude;
    }
    // An even grid 1, 2, ..., n with zero values and the companion M = 1000 s.
    void EvenGrid(int n) {
        std::vector<float> x, c(std::size_t(n), 0.0f);
        for (int i = 1; i <= n; ++i) {
            x.push_back(float(i));
        }
        Lay(x, c);
        for (int i = 1; i <= n; ++i) {
            pContiGridAux[i] = 1000.0f * float(i);
        }
    }
    int Boxes(const std::string& text) const {
        int count = 0;
        for (const auto& e : session.transcript()) {
            count += e.kind == platform::headless::Event::Kind::Box &&
                     e.text.find(text) != std::string::npos;
        }
        return count;
    }
};

// Centroid of the piecewise-linear bump through (x_k, v_k), by fine
// trapezoids, independent of the closed form under test.
double BumpCentroid(const std::vector<double>& x, const std::vector<double>& v) {
    double area = 0, moment = 0;
    for (std::size_t s = 0; s + 1 < x.size(); ++s) {
        const int steps = 2000;
        for (int i = 0; i < steps; ++i) {
            const double t0 = double(i) / steps, t1 = double(i + 1) / steps;
            const double a = x[s] + t0 * (x[s + 1] - x[s]), b = x[s] + t1 * (x[s + 1] - x[s]);
            const double fa = v[s] + t0 * (v[s + 1] - v[s]), fb = v[s] + t1 * (v[s + 1] - v[s]);
            area += 0.5 * (fa + fb) * (b - a);
            moment += 0.5 * (a * fa + b * fb) * (b - a);
        }
    }
    return moment / area;
}

// The prior lies over the abscissa the distribution is shown and integrated
// on: the s grid for the s-type models (hybrid, linear rods and buffer
// mismatch among them) and the light-scattering I(Rh) kinds, the companion
// grid for the molar-mass models and I(D).
TEST_F(MaxEntPriorTest, AbscissaIsTheDistributionsForEveryModel) {
    struct Case {
        const char* name;
        std::uint8_t* flag;
        bool lightScattering;
        bool overCompanion;
    } cases[] = {{"plain c(s)", &bModelContinuousInS, false, false},
                 {"hybrid", &bModelHybrid, false, false},
                 {"linear rods", &bModelLinearRods, false, false},
                 {"buffer mismatch", &BufferSedParams.bBufferMismatchOn, false, false},
                 {"c(M) with power law", &bModelPowerLaw, false, true},
                 {"I(Rh,t)", &bModelDlsRhTime, true, false},
                 {"I(D)", &bModelDlsD, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bModelContinuousInS = 0;
        *c.flag = 1;
        bDlsData = c.lightScattering;
        EvenGrid(6);
        MakeMaxEntPrior();
        EXPECT_EQ(pMaxEntPriorX[4], c.overCompanion ? 4000.0 : 4.0);
        // Without the prior switched on the values stay at the set-up's 0.01.
        EXPECT_EQ(pMaxEntPrior[4], 0.01);
        *c.flag = 0;
        bDlsData = 0;
    }
}

TEST_F(MaxEntPriorTest, GaussianPeaksWithTheirNormalization) {
    EvenGrid(20);
    bPriorEnabled = 1;
    Peak(1, 10, 2, 3);
    // Skipped entries: location 0, amplitude 0, width -1, a negative width.
    Peak(2, 0, 1, 5);
    Peak(3, 5, 1, 0);
    Peak(4, 5, -1, 5);
    Peak(5, 5, -2, 5);
    MakeMaxEntPrior();
    EXPECT_NEAR(pMaxEntPrior[10], 0.001 + 3 / (2 * 1.772), 1e-12);
    EXPECT_NEAR(pMaxEntPrior[12], 0.001 + 3 * std::exp(-1.0) / (2 * 1.772), 1e-12);
    EXPECT_NEAR(pMaxEntPrior[5], 0.001 + 3 * std::exp(-25.0 / 4) / (2 * 1.772), 1e-12);
}

TEST_F(MaxEntPriorTest, DeltaPeakSplitsOverTwoPointsAtItsCentroid) {
    EvenGrid(20);
    bPriorEnabled = 1;
    Peak(1, 7.3, 0, 2);
    MakeMaxEntPrior();
    const double v7 = pMaxEntPrior[7] - 0.001, v8 = pMaxEntPrior[8] - 0.001;
    // m = 2 / spacing; the two values share 2m.
    EXPECT_NEAR(v7 + v8, 4.0, 1e-9);
    EXPECT_NEAR(BumpCentroid({6, 7, 8, 9}, {0, v7, v8, 0}), 7.3, 1e-4);
    for (int i = 1; i <= 20; ++i) {
        if (i != 7 && i != 8) {
            EXPECT_EQ(pMaxEntPrior[i], 0.001) << i;
        }
    }
}

TEST_F(MaxEntPriorTest, DeltaPeakPlacesByCell) {
    struct Case {
        double position;
        int first;     // grid point that receives a value, 0: none
        double value;  // what it receives; the next point gets 2m - value
    } cases[] = {
        {7.0, 7, 4.0},    // on a grid value: 2m there, nothing at the next
        {1.5, 0, 0},      // first interval
        {18.5, 0, 0},     // second-last interval
        {19.5, 0, 0},     // last interval
        {20.0, 0, 0},     // on the last grid value
        {17.5, 17, 2.0},  // the last cell that still has four grid values
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EvenGrid(20);
        bPriorEnabled = 1;
        Peak(1, c.position, 0, 2);
        MakeMaxEntPrior();
        double added = 0;
        for (int i = 1; i <= 20; ++i) {
            added += pMaxEntPrior[i] - 0.001;
        }
        if (c.first == 0) {
            EXPECT_NEAR(added, 0.0, 1e-12);
            continue;
        }
        EXPECT_NEAR(added, 4.0, 1e-9);
        EXPECT_NEAR(pMaxEntPrior[c.first] - 0.001, c.value, 1e-4);
    }
}

// A prior file that gives no prior switches the prior off after one box that
// names the file and why: not there, empty, a folder, or a value the reader
// refuses (whose own box is the only one).
TEST_F(MaxEntPriorTest, UnreadablePriorFileSwitchesThePriorOffAfterOneBoxNamingItAndWhy) {
    EvenGrid(8);
    const std::string folder = session.tempFolder();
    std::ofstream(folder + "/empty.dat").close();
    std::ofstream(folder + "/broken.dat") << "1 2\n3 4\n5 1\x01\x07\x1b[2J5\n";
    std::ofstream(folder + "/nan.dat") << "1 2\n3 nan\n";
    std::filesystem::create_directory(folder + "/folder.dat");
    const struct {
        std::string file, box;
    } cases[] = {
        {"/missing/prior.dat",
         "Could Not Open MaxEnt Prior File " + folder + "/missing/prior.dat: it is missing"},
        {"/empty.dat", "the MaxEnt prior file " + folder + "/empty.dat holds no values"},
        {"/folder.dat",
         "Could Not Open MaxEnt Prior File " + folder + "/folder.dat: it is a folder"},
        {"/broken.dat", folder + "/broken.dat, line 3: 1???[2J5 is not a number"},
        {"/nan.dat", folder + "/nan.dat, line 2: nan is not a finite number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        session.clearTranscript();
        bPriorEnabled = 1;
        szPriorFileName = folder + c.file;
        pMaxEntPrior[3] = 0.01;
        MakeMaxEntPrior();
        EXPECT_EQ(bPriorEnabled, 0);
        EXPECT_EQ(pMaxEntPrior[3], 0.01);
        MakeMaxEntPrior();
        EXPECT_EQ(Boxes(c.box), 1) << session.transcriptText();
        EXPECT_EQ(session.transcript().size(), 1u) << session.transcriptText();
    }
}

TEST_F(MaxEntPriorTest, PriorFileIsInterpolatedOntoTheGrid) {
    EvenGrid(8);
    const std::string path = session.tempFolder() + "/prior.dat";
    {
        std::ofstream file(path);
        for (int k = 0; k <= 18; ++k) {
            file << 0.5 * k << '\t' << 10 + k << '\n';  // value 10 + 2x
        }
    }
    szPriorFileName = path;
    bPriorEnabled = 1;
    MakeMaxEntPrior();
    EXPECT_EQ(bPriorEnabled, 1);
    for (int i = 1; i <= 8; ++i) {
        EXPECT_NEAR(pMaxEntPrior[i], 10 + 2.0 * i, 1e-5) << i;
    }
}

TEST_F(MaxEntPriorTest, Ff0PriorFromGaussians) {
    bModelContinuousInS = 0;
    bModelCsFf0 = 1;
    EvenGrid(4);
    nFf0Points = 3;
    Alloc2DArrays(12, 3);
    for (int k = 1; k <= 3; ++k) {
        p2DFf0Axis[k] = 1.0f + 0.5f * float(k - 1);
    }
    bPriorFf0Enabled = 1;
    pFf0GaussPosition[1] = 1.5;
    pFf0GaussHalfWidth[1] = 0.5;
    pFf0GaussEnhancement[1] = 2;
    // Incomplete Gaussians add nothing.
    pFf0GaussPosition[2] = 1.0;
    pFf0GaussEnhancement[2] = 5;
    MakeMaxEntPrior();
    EXPECT_NEAR(p2DFf0Prior[2], 0.001 + 2 / (0.5 * 1.772), 1e-6);
    EXPECT_NEAR(p2DFf0Prior[1], 0.001 + 2 * std::exp(-1.0) / (0.5 * 1.772), 1e-6);
}

}  // namespace
}  // namespace distribution_test
