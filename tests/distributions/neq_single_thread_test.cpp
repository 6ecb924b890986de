// The normal equations on the window's thread beyond what they share with the
// threaded build: the fixed-amplitude component against its independently
// projected problem and against a fit with explicit noise unknowns, the
// empty equations a key press leaves, the progress text, and the debug
// tables.
#include "distributions/neq_single_thread.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "distributions/grid_arrays.h"
#include "distributions/neq_export.h"
#include "neq_fixture.h"
#include "platform/system.h"

namespace {

using distribution_test::Dense;
using distribution_test::DirectSolve;
using distribution_test::MaxRelativeDifference;
using distribution_test::NEQTest;
using distribution_test::Projection;

class SingleThreadNEQ : public NEQTest {
  protected:
    static Result ProjectedEquations(NEQVariant variant, int n, int first, int last);
    static void ExpectEquations(const Result& built, const Result& expected, int m);
};

// The normal equations, in long double, of the projected problem over the
// components first..last.
NEQTest::Result SingleThreadNEQ::ProjectedEquations(NEQVariant variant, int n, int first,
                                                    int last) {
    const Projection projected(variant, n);
    const int m = last - first + 1;
    Result result{Dense(m, std::vector<double>(m)), std::vector<double>(m), 0};
    long double q = 0;
    for (int s = 1; s <= nScans; ++s) {
        for (int k = iGridFitFirst; k <= iGridFitLast; ++k) {
            for (int i = first; i <= last; ++i) {
                for (int j = first; j <= last; ++j) {
                    result.m[i - first][j - first] +=
                        double(projected(i, s, k) * projected(j, s, k));
                }
                result.r[i - first] += double(projected(i, s, k) * projected(0, s, k));
            }
            q += projected(0, s, k) * projected(0, s, k);
        }
    }
    result.q = double(q);
    return result;
}

void SingleThreadNEQ::ExpectEquations(const Result& built, const Result& expected, int m) {
    for (int i = 0; i < m; ++i) {
        const std::vector<double> row(built.m[i].begin(), built.m[i].begin() + m);
        EXPECT_LT(MaxRelativeDifference(row, expected.m[i]), 1e-5) << "row " << i + 1;
    }
    const std::vector<double> r(built.r.begin(), built.r.begin() + m);
    EXPECT_LT(MaxRelativeDifference(r, expected.r), 1e-5);
    EXPECT_NEAR(built.q, expected.q, 1e-5 * expected.q);
}

// Component 1 has a fixed amplitude already in its kernel: the equations are
// those of the data less component 1, both noises projected off, over
// components 2..n; the flag and the amplitude are recorded and the data come
// back unchanged.
TEST_F(SingleThreadNEQ, FixedComponentIsSubtractedWithUnitWeight) {
    const int n = 6;
    Build(n, 7, 40, 4, 35);
    const std::vector<float> before = Snapshot();
    CalcNormalEquationsFixedBuffer(0.37);
    const auto built = Current();
    EXPECT_EQ(bFixedBufferComponent, 1);
    EXPECT_EQ(dFixedBufferAmplitude, 0.37);
    EXPECT_EQ(Snapshot(), before);

    for (int s = 1; s <= nScans; ++s) {
        for (int k = 1; k <= nGridPoints; ++k) {
            rows[s][k] -= ContiKernel[1][s][k];
        }
    }
    const auto expected = ProjectedEquations(NEQVariant::BothNoises, n, 2, n);
    ExpectEquations(built, expected, n - 1);
    for (int i = 0; i < n - 1; ++i) {
        for (int j = 0; j < n - 1; ++j) {
            EXPECT_EQ(built.m[i][j], built.m[j][i]);
        }
    }
}

// The amplitudes of the reduced fixed-component system equal those of a fit
// of the data with component 1 at unit weight, explicit offsets per scan and
// values per grid point (5 well separated free components).
TEST_F(SingleThreadNEQ, FixedComponentGivesTheFitWithExplicitNoise) {
    const int n = 6;
    Build(n, 6, 30, 3, 26);
    CalcNormalEquationsFixedBuffer(1);
    const auto built = Current();
    const int m = n - 1;
    Dense reducedMatrix(m, std::vector<double>(m));
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < m; ++j) {
            reducedMatrix[i][j] = built.m[i][j];
        }
    }
    const std::vector<double> reduced =
        DirectSolve(reducedMatrix, std::vector<double>(built.r.begin(), built.r.begin() + m));

    const int points = iGridFitLast - iGridFitFirst + 1;
    const int unknowns = m + points + nScans - 1;
    Dense a(unknowns, std::vector<double>(unknowns));
    std::vector<double> b(unknowns);
    std::vector<double> column(unknowns);
    for (int s = 1; s <= nScans; ++s) {
        for (int k = iGridFitFirst; k <= iGridFitLast; ++k) {
            std::fill(column.begin(), column.end(), 0);
            for (int c = 2; c <= n; ++c) {
                column[c - 2] = ContiKernel[c][s][k];
            }
            column[m + k - iGridFitFirst] = 1;
            if (s < nScans) {
                column[m + points + s - 1] = 1;
            }
            const double y = double(ppGridData[s][k]) - ContiKernel[1][s][k];
            for (int i = 0; i < unknowns; ++i) {
                for (int j = 0; j < unknowns; ++j) {
                    a[i][j] += column[i] * column[j];
                }
                b[i] += column[i] * y;
            }
        }
    }
    const std::vector<double> full = DirectSolve(a, b);
    EXPECT_LT(MaxRelativeDifference(reduced, std::vector<double>(full.begin(), full.begin() + m)),
              1e-4);
}

// One component with a fixed amplitude leaves no unknowns: no row is formed,
// and the flag is still set.
TEST_F(SingleThreadNEQ, FixedComponentAloneFormsNoRows) {
    Build(1, 3, 10, 1, 10);
    ppNormalMatrix[1][1] = -7;
    pNormalRhs[1] = -7;
    CalcNormalEquationsFixedBuffer(0.5);
    EXPECT_EQ(ppNormalMatrix[1][1], -7);
    EXPECT_EQ(pNormalRhs[1], -7);
    EXPECT_EQ(dDataSumOfSquares, 0);
    EXPECT_EQ(bFixedBufferComponent, 1);
    EXPECT_EQ(dFixedBufferAmplitude, 0.5);
}

platform::Message SingleThreadKey(platform::Msg kind) {
    platform::Message message;
    message.kind = kind;
    message.code = platform::KeyEscape;
    return message;
}

// A key arriving after the first, a middle or the last-but-one panel: the
// stop flag is set, the equations are zero and data and kernel are bit for
// bit as before; each build polls the keyboard before every panel.
TEST_F(SingleThreadNEQ, KeyDuringTheBuildLeavesTheEquationsZero) {
    const int n = 7, scans = 4;
    // 4 scans of 279 points: a group of rows (and a panel) per scan.
    const struct {
        void (*build)();
        const char* name;
    } builds[] = {{CalcNormalEquations, "plain"},
                  {CalcNormalEquationsTI, "time-invariant"},
                  {CalcNormalEquationsRI, "radial-invariant"},
                  {CalcNormalEquationsTIRI, "both noises"}};
    for (const auto& b : builds) {
        Build(n, scans, 300, 2, 280);
        const std::vector<float> before = Snapshot();
        const int polls = session.pollCount();
        b.build();
        const int panels = session.pollCount() - polls;
        ASSERT_GE(panels, scans);
        for (int after : {1, panels / 2, panels - 1}) {
            bAbortComputation = 0;
            session.postAfterPolls(after, SingleThreadKey(platform::Msg::KeyDown));
            session.postAfterPolls(after, SingleThreadKey(platform::Msg::KeyUp));
            b.build();
            SCOPED_TRACE(testing::Message() << b.name << ", key after " << after << " polls");
            EXPECT_EQ(bAbortComputation, 1);
            const auto stopped = Current();
            for (int i = 0; i < n; ++i) {
                for (int l = 0; l < n; ++l) {
                    EXPECT_EQ(stopped.m[i][l], 0);
                }
                EXPECT_EQ(stopped.r[i], 0);
            }
            EXPECT_EQ(stopped.q, 0);
            EXPECT_EQ(Snapshot(), before);
            while (session.queuedMessages() > 0) {
                platform::takeMessage(platform::Take::Any, 0);
            }
        }
        bAbortComputation = 0;
    }
}

// The progress text at (10, 50) after every task (one per scan of 300 points)
// with the fraction of the tasks done, none while a fit runs.
TEST_F(SingleThreadNEQ, ProgressTextPerTask) {
    const auto texts = [this] {
        std::vector<std::string> seen;
        for (const auto& picture : session.window().directDrawing()) {
            for (const auto& op : picture->ops()) {
                if (const auto* text = std::get_if<platform::op::TextOut>(&op)) {
                    EXPECT_EQ(text->p.x, 10);
                    EXPECT_EQ(text->p.y, 50);
                    seen.push_back(text->text);
                }
            }
        }
        return seen;
    };
    Build(4, 2, 300, 1, 300);
    CalcNormalEquationsTI();
    std::vector<std::string> expected;
    for (const char* percent : {"50", "100"}) {
        expected.push_back(std::string("calculating normal equations (") + percent +
                           " percent done - hit any key to interrupt...)");
    }
    EXPECT_EQ(texts(), expected);

    const std::size_t shown = session.window().directDrawing().size();
    FitControl.bFitRunning = 1;
    CalcNormalEquationsTI();
    FitControl.bFitRunning = 0;
    EXPECT_EQ(session.window().directDrawing().size(), shown);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The seven debug tables in their formats; a table that cannot be opened is
// told once and the rest are skipped.
TEST_F(SingleThreadNEQ, ExportWritesTheSevenTables) {
    Build(2, 3, 10, 2, 9);
    CalcNormalEquations();
    AllocGridArrays(2);
    ContiArrays[0][1] = 1.5f;
    ContiArrays[0][2] = 2.5f;
    ppNormalMatrix[1][1] = 1;
    ppNormalMatrix[1][2] = ppNormalMatrix[2][1] = 0.5;
    ppNormalMatrix[2][2] = 2;
    pNormalRhs[1] = 3;
    pNormalRhs[2] = -4;
    dDataSumOfSquares = 12.25;
    ExportNormalEquations();
    const std::string folder = platform::tempFolder() + "/";
    EXPECT_EQ(ReadFile(folder + "grid.txt"), "1.500000e+00\n2.500000e+00\n");
    EXPECT_EQ(ReadFile(folder + "dim.txt"), "1 \n");
    EXPECT_EQ(ReadFile(folder + "npoints.txt"), "24.000000 \n");
    EXPECT_EQ(ReadFile(folder + "ngrid.txt"), "2 \n");
    EXPECT_EQ(ReadFile(folder + "sumsquaredata.txt"), "1.225000e+01 \n");
    EXPECT_EQ(ReadFile(folder + "vector.txt"), "3.000000e+00 \n-4.000000e+00 \n");
    EXPECT_EQ(ReadFile(folder + "matrix.txt"),
              "1.000000e+00 5.000000e-01 \n5.000000e-01 2.000000e+00 \n");
    ContiArrays[1][1] = 0.25f;
    ExportContiSolution();
    EXPECT_EQ(ReadFile(folder + "VELMORsolution.txt"), "2.500000e-01 \n0.000000e+00 \n");
    EXPECT_FALSE(session.shownBox("could not open"));

    for (const char* name : {"grid.txt", "dim.txt", "npoints.txt", "ngrid.txt", "sumsquaredata.txt",
                             "vector.txt", "matrix.txt"}) {
        std::filesystem::remove(folder + name);
    }
    std::filesystem::create_directory(folder + "ngrid.txt");
    ExportNormalEquations();
    EXPECT_TRUE(session.shownBox("\n\aAttention: could not open " + folder + "ngrid.txt"));
    EXPECT_EQ(session.events(platform::headless::Event::Kind::Box).size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder + "npoints.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder + "sumsquaredata.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder + "matrix.txt"));
    FreeGridArrays();
}

}  // namespace
