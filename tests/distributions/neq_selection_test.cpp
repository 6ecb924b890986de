// The normal equations a run forms: the build chosen by the model, the buffer
// component and the noise switches (each equal to calling that build), the
// refused fixed-buffer case, the export, and the time window of the I(Rh,t)
// model against the baseline problem of its data sets alone.
#include "distributions/neq_selection.h"

#include <filesystem>

#include "distributions/grid_arrays.h"
#include "distributions/neq_single_thread.h"
#include "neq_fixture.h"
#include "platform/system.h"
#include "state/buffer_sed_params.h"

namespace {

using distribution_test::NEQTest;

class NEQSelection : public NEQTest {
  protected:
    ~NEQSelection() override {
        bUseMultipleThreads = savedThreads_;
        bExportMatrices = 0;
        bModelDlsRhTime = 0;
        BufferSedParams = BufferSedParamsRecord{};
    }

    void Switches(bool ti, bool ri, bool baseline) {
        FitControl.bFitTINoise = ti;
        bFitRINoise = ri;
        bLinearBaseline = baseline;
    }

  private:
    std::uint8_t savedThreads_ = bUseMultipleThreads;
};

// Every noise setting, on one thread and on workers, forms exactly the
// equations of its own build; a fixed buffer with both noises forms those of
// the fixed-buffer build with the relative concentration.
TEST_F(NEQSelection, EachSettingFormsTheEquationsOfItsBuild) {
    const struct {
        bool ti, ri, baseline, fixedBuffer;
        void (*build)();
    } cases[] = {
        {true, true, false, false, CalcNormalEquationsTIRI},
        {true, false, true, false, CalcNormalEquationsTI},
        {false, true, false, false, CalcNormalEquationsRI},
        {false, false, true, false, CalcNormalEquationsBaseline},
        {false, false, false, false, CalcNormalEquations},
        {true, true, false, true, [] { CalcNormalEquationsFixedBuffer(0.8); }},
    };
    Build(6, 5, 30, 3, 27);
    for (const auto& c : cases) {
        for (bool threads : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.ti << c.ri << c.baseline << c.fixedBuffer << " threads " << threads);
            Switches(c.ti, c.ri, c.baseline);
            BufferSedParams.bBufferMismatchOn = c.fixedBuffer;
            BufferSedParams.dRelativeConc = 0.8;
            // Elements a build leaves alone (the last row and column of the
            // fixed-buffer build) hold the same marks in both.
            const auto mark = [] {
                for (int i = 1; i <= nKernelComponents; ++i) {
                    for (int j = 1; j <= nKernelComponents; ++j) {
                        ppNormalMatrix[i][j] = -1;
                    }
                    pNormalRhs[i] = -1;
                }
            };
            mark();
            c.build();
            const Result expected = Current();
            const std::uint8_t expectedFlag = bFixedBufferComponent;
            mark();
            bFixedBufferComponent = c.fixedBuffer ? 0 : 1;
            bUseMultipleThreads = threads;
            nNEQThreads = 3;
            EXPECT_TRUE(CalcNormalEquationsOfRun(nullptr));
            const Result built = Current();
            EXPECT_EQ(bFixedBufferComponent, expectedFlag);
            if (threads && !c.fixedBuffer) {
                // The workers sum the same products in the same order per row;
                // only the sum of squares gathers them in another order.
                EXPECT_EQ(built.m, expected.m);
                EXPECT_EQ(built.r, expected.r);
                EXPECT_NEAR(built.q, expected.q, 1e-12 * expected.q);
            } else {
                EXPECT_EQ(built, expected);
            }
        }
    }
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty());
}

// A fixed buffer concentration without both noises is refused with its box and
// forms nothing; a floated concentration takes the ordinary build.
TEST_F(NEQSelection, FixedBufferNeedsBothNoises) {
    Build(4, 3, 20, 1, 20);
    BufferSedParams.bBufferMismatchOn = 1;
    Switches(true, false, false);
    bFixedBufferComponent = 1;
    EXPECT_FALSE(CalcNormalEquationsOfRun(nullptr));
    EXPECT_TRUE(session.shownBox(
        "buffer mismatch with fixed concentration not implemented in c(s) for this noise "
        "model\n(need RI+TI noise)"));
    EXPECT_EQ(session.events(platform::headless::Event::Kind::Box).back().caption, "ERROR");
    EXPECT_EQ(bFixedBufferComponent, 0);
    EXPECT_EQ(pNormalRhs[1], 0);

    BufferSedParams.bFloatRelativeConc = 1;
    EXPECT_TRUE(CalcNormalEquationsOfRun(nullptr));
    EXPECT_NE(pNormalRhs[1], 0);
    EXPECT_EQ(session.events(platform::headless::Event::Kind::Box).size(), 1u);
}

// The export follows every build but the time window's.
TEST_F(NEQSelection, ExportAfterTheBuildButNotForTheTimeWindow) {
    Build(3, 3, 12, 1, 12);
    AllocGridArrays(3);
    const std::string matrix = platform::tempFolder() + "/matrix.txt";
    std::filesystem::remove(matrix);
    bExportMatrices = 1;
    bModelDlsRhTime = 1;
    iSubsetFirst = iSubsetLast = 2;
    EXPECT_TRUE(CalcNormalEquationsOfRun(nullptr));
    EXPECT_FALSE(std::filesystem::exists(matrix));
    bModelDlsRhTime = 0;
    EXPECT_TRUE(CalcNormalEquationsOfRun(nullptr));
    EXPECT_TRUE(std::filesystem::exists(matrix));
    FreeGridArrays();
}

// The time window's equations are the baseline equations of its data sets
// alone: the same as a data set that holds only those scans.
TEST_F(NEQSelection, TimeWindowIsTheBaselineProblemOfItsDataSets) {
    const int n = 5;
    Build(n, 6, 30, 4, 26);
    bModelDlsRhTime = 1;
    iSubsetFirst = 2;
    iSubsetLast = 4;
    const std::vector<float> before = Snapshot();
    EXPECT_TRUE(CalcNormalEquationsOfRun(nullptr));
    const Result window = Current();
    EXPECT_EQ(Snapshot(), before);

    // The same scans moved to the front of a three-scan data set.
    std::vector<float*> data = ppGridData;
    std::vector<std::vector<float*>> kernels(n + 1);
    for (int c = 1; c <= n; ++c) {
        kernels[c].assign(ContiKernel[c], ContiKernel[c] + nScans + 1);
        for (int s = 1; s <= 3; ++s) {
            ContiKernel[c][s] = kernels[c][s + 1];
        }
    }
    for (int s = 1; s <= 3; ++s) {
        ppGridData[s] = data[s + 1];
    }
    const int savedScans = nScans;
    nScans = 3;
    CalcNormalEquationsBaseline();
    const Result alone = Current();
    nScans = savedScans;
    ppGridData = data;
    for (int c = 1; c <= n; ++c) {
        std::copy(kernels[c].begin(), kernels[c].end(), ContiKernel[c]);
    }
    EXPECT_EQ(window, alone);
    EXPECT_GT(window.q, 0);
}

}  // namespace
