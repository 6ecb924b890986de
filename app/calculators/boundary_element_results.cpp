/*
 * Turns the text output of a boundary-element program into pairs of triangle count and D,
 * extrapolates D to 1/N = 0 and converts the intercept into an s-value and a report.
 * ParseBoundaryElementOutput sorts the finest model first, and ExtrapolateDiffusion relies on that
 * order, because it drops the coarsest models from the end of its arrays. BoundaryElementReport
 * compares the number of models fitted with the number read to choose its wording. The functions
 * share no mutable state; everything passes through arguments and return values.
 */
#include "app/calculators/boundary_element_results.h"

#include <algorithm>
#include <cmath>

#include "app/commands/solvent_standard_conditions.h"
#include "data/time_stamp_files.h"
#include "numerics/refused_value.h"
#include "numerics/straight_line.h"

namespace {

constexpr std::string_view kPatchesMark = "Number of Surface Patches";
constexpr std::string_view kDiffusionMark = "DTT(EXACT) =";
constexpr int kMaxRecords = 100;
// No surface model has more triangles; beyond, 1/N would be too fine for the
// single-precision fit to tell the models apart.
constexpr float kMaxTriangles = 1e9f;
// Drop the coarsest model while the fit without it has less than this
// fraction of the residual sum with it.
constexpr float kDropRatio = 0.3f;
// Dropping stops at three models: a line through two different 1/N values leaves no residual, so a
// further step would compare against a meaningless perfect fit.
constexpr int kFewestDropped = 3;
constexpr double kInverseRT20 = 4.102734765389717e-11;  // 1 / (R T), R in erg/(mol K), T = 293.15 K
constexpr double kSvedberg = 1e13;

// The first word from the position on as a number; 0 when the whole word is
// no finite number, which leaves the model unusable.
float NumberAfter(std::string_view text, std::size_t at) {
    // The position may equal the text's length when the mark ends the file; substr then gives an
    // empty view, not an exception.
    const FieldNumber number = ReadFieldNumber(FirstWord(text.substr(at)));
    return number.why().empty() ? static_cast<float>(number.value) : 0.0f;
}

bool Usable(const BoundaryElementModel& m) {
    // The lower bound on the count also keeps the later 1/N finite, and a NaN fails these
    // comparisons.
    return m.triangles >= 1 && m.triangles <= kMaxTriangles && m.diffusion > 0 && m.diffusion < 1;
}

// Why a record cannot be extrapolated, its triangle count and D as the file
// writes them.
std::string LeftOutRecord(int record, std::string_view triangles, std::string_view diffusion) {
    return FormatText("record %d (triangles %s, D %s): ", record, ShownValue(triangles).c_str(),
                      ShownValue(diffusion).c_str()) +
           "no triangle count from 1 to 1e9 or no D between 0 and 1 cm^2/s";
}

}  // namespace

std::vector<BoundaryElementModel> ParseBoundaryElementOutput(std::string_view text,
                                                             std::vector<std::string>* leftOut) {
    std::vector<BoundaryElementModel> models;
    std::size_t from = 0;
    for (int record = 0; record < kMaxRecords; ++record) {
        const std::size_t patches = text.find(kPatchesMark, from);
        if (patches == std::string_view::npos) {
            break;
        }
        const std::size_t diffusion = text.find(kDiffusionMark, patches + kPatchesMark.size());
        // A file that ends before the record's D stops the reading; that record is neither
        // returned nor listed in leftOut.
        if (diffusion == std::string_view::npos) {
            break;
        }
        const std::size_t trianglesAt = patches + kPatchesMark.size();
        const std::size_t diffusionAt = diffusion + kDiffusionMark.size();
        const BoundaryElementModel m{NumberAfter(text, trianglesAt),
                                     NumberAfter(text, diffusionAt)};
        if (Usable(m)) {
            models.push_back(m);
        } else if (leftOut) {
            // The number given is the record's place in the file, counted from 1 and including
            // unusable records.
            leftOut->push_back(LeftOutRecord(record + 1, FirstWord(text.substr(trianglesAt)),
                                             FirstWord(text.substr(diffusionAt))));
        }
        from = diffusion + kDiffusionMark.size();
    }
    // Stable, so models with equal triangle counts keep their order in the file.
    std::stable_sort(models.begin(), models.end(),
                     [](const BoundaryElementModel& a, const BoundaryElementModel& b) {
                         return a.triangles > b.triangles;
                     });
    return models;
}

DiffusionExtrapolation ExtrapolateDiffusion(const std::vector<BoundaryElementModel>& models) {
    const int n = static_cast<int>(models.size());
    if (n < 1) {
        return {};
    }
    // Filled from index 1, as the fit is given them; element 0 is unused. x rises with the index,
    // so the last point is the coarsest model.
    std::vector<float> x(n + 1), d(n + 1);
    for (int i = 1; i <= n; ++i) {
        x[i] = 1.0f / models[i - 1].triangles;
        d[i] = models[i - 1].diffusion;
    }
    int m = n;
    StraightLine line = FitStraightLine(x.data(), d.data(), m);
    // With residual sums of 10 for five models, 2 for four and 1 for three, the fifth goes (2 < 3)
    // but the fourth stays (1 is not below 0.6). A perfect fit stops at once, since 0 < 0 is
    // false.
    while (m > kFewestDropped) {
        const StraightLine smaller = FitStraightLine(x.data(), d.data(), m - 1);
        if (!(smaller.residualSum < kDropRatio * line.residualSum)) {
            break;
        }
        --m;
        line = smaller;
    }
    return {line.intercept, line.slope, m};
}

double StandardSValue(double molarMass, double vbar, double diffusion) {
    // For 100000 Da, 0.73 ml/g, D = 6e-7 and water near 0.998 g/ml this gives about 6.7 S.
    return molarMass * kSvedberg * diffusion * (1.0 - vbar * kWaterDensity20) * kInverseRT20;
}

std::string BoundaryElementReport(const std::string& path,
                                  const std::vector<BoundaryElementModel>& models,
                                  const DiffusionExtrapolation& fit, double molarMass, double vbar,
                                  double s) {
    std::string text = FormatText("reading %s\nfound %d D-values:\n", path.c_str(),
                                  static_cast<int>(models.size()));
    for (const BoundaryElementModel& m : models) {
        text += FormatText("%.0f triangles - D = %e\n", double(m.triangles), double(m.diffusion));
    }
    if (fit.used == static_cast<int>(models.size())) {
        text += FormatText("\nextrapolation to 1/N = 0 gives D = %e cm^2/sec\n", double(fit.d0));
    } else {
        text +=
            FormatText("\nextrapolation of %d largest models to 1/N = 0 gives D = %e cm^2/sec\n",
                       fit.used, double(fit.d0));
    }
    text += FormatText(
        "\nunder standard conditions, with Mw = %f Da and vbar = %f ml/g, this results in an "
        "s-value of %f S",
        molarMass, vbar, s);
    return text + "\n\n show extrapolation plot?";
}
