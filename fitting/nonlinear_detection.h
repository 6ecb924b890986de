// Nonlinear detection of fluorescence data: a signal y above the baseline b
// is linearized by T(y) = (y - b)^p + b. Two versions of the loaded data and
// of the fits are kept side by side, as measured and linearized; one of them
// is shown in ppData and ppFit, every new fit is mapped into the other, and
// the rmsd of both is kept. The settings are NonlinearDetectionState.
#pragma once

#include <cstdint>
#include <vector>

// Per scan [1..nScans], each row [1..points of the scan]; row 0 and entry 0
// are unused.
using DetectionCopy = std::vector<std::vector<float>>;

struct NonlinearDetectionCopiesRecord {
    std::uint8_t bTransformedShown = 0;  // ppData and ppFit hold the linearized version
    double dAppliedPower = 1.0;          // p and b the linearized copies were made with
    double dAppliedBaseline = 0;
    DetectionCopy ppNLDData;   // data as measured
    DetectionCopy ppNLDFit;    // fit as measured
    DetectionCopy ppNLDDataT;  // data linearized
    DetectionCopy ppNLDFitT;   // fit linearized
    float fRmsdTransformed = 0;
    float fRmsdUntransformed = 0;
    std::uint8_t bNLDKeepGrid = 0;    // while set, a transform leaves the grid alone
    std::uint8_t bNLDReapplying = 0;  // while set, RefreshNonlinearDetection does nothing
};
extern NonlinearDetectionCopiesRecord NonlinearDetectionCopies;

// T(y) = (y - b)^p + b above the baseline; y itself at or below it.
double DetectionTransform(double y, double p, double b);
// T^-1(y) = (y - b)^(1/p) + b above the baseline, with 1/p taken as 0 for
// p <= 0; y itself at or below it.
double DetectionInverse(double y, double p, double b);

// The smallest power the fits and the dialog let through: a power at or
// below 0 maps every point above the baseline to b + 1 or blows up near it.
constexpr float kLeastDetectionPower = 0.01f;

// Brings the four copies up to date with the arrays (see
// UpdateNonlinearDetectionCopies) without changing p or b; false without
// scans or with the option off.
bool AllocNonlinearDetectionCopies();
void FreeNonlinearDetectionCopies();

// The copies without the display: the values shown in ppData and ppFit go
// back into their version first (as they are, or through T^-1) and the other
// version follows, rows remade where a scan's point count changed or a scan
// was added; then the linearized version is made again for p and b when they
// differ from those applied, the chosen version is put into ppData and ppFit
// and both rmsd values are computed. False, nothing changed, without scans or
// with the option off.
bool UpdateNonlinearDetectionCopies(double p, double b, bool show);
// UpdateNonlinearDetectionCopies, then the grid follows the shown values
// (its rows and means; the fitted noise is kept) unless bNLDKeepGrid is set,
// and the data plot, the residuals, their histogram and the rmsd are
// brought up to date.
bool SetNonlinearDetection(double p, double b, bool show);
// SetNonlinearDetection with bNLDReapplying set; returns whether the option
// is on.
bool ReapplyNonlinearDetection(double p, double b, bool show);
// Maps the fit just written into ppFit into both versions (it belongs to the
// version shown) and recomputes both rmsd values; false without scans, with
// the option off or without fit copies.
bool TransformFitForNonlinearDetection();
// Re-applies the applied p and b with the user's show choice; the grid is
// left to the caller when rebuildGrid is false. False without scans, with
// the option off, or while a re-application is under way.
bool RefreshNonlinearDetection(bool rebuildGrid);

// Switches the option off: when the linearized version is shown, the
// measured one is put back first; the show, fit and on flags are cleared
// and the copies freed.
void SwitchNonlinearDetectionOff();

// rmsd between two versions over the scans and points the fit's rmsd counts,
// accumulated in double; 0 when no point counts.
float NonlinearDetectionRmsd(const DetectionCopy& u, const DetectionCopy& v);
// The rmsd as measured: what the fits minimize while the option is on.
float GetNonlinearDetectionRmsd();

// True while the option is on and measured copies exist: the fits then
// compare the measured versions.
bool MeasuredCopiesInUse();
// The measured data and fit of scan i: the copies while they are in use,
// else the shown arrays.
const float* MeasuredDataRow(int i);
const float* MeasuredFitRow(int i);
// The rmsd a fit minimizes: the measured one while the option is on (then
// also stored in FitControl.fRmsd), else CalculateRmsd's.
float FitObjectiveRmsd();

// For its lifetime, ppData, ppFit and ppResiduals hold the measured version
// (for the savers); the linearized version is shown again at its end. With
// gridFollows the grid rows and means follow both changes (for a saver that
// writes the grid mean); the fitted noise stays as it is.
class MeasuredVersionShown {
  public:
    explicit MeasuredVersionShown(bool gridFollows = false);
    ~MeasuredVersionShown();
    MeasuredVersionShown(const MeasuredVersionShown&) = delete;
    MeasuredVersionShown& operator=(const MeasuredVersionShown&) = delete;

  private:
    bool swapped_ = false;
    bool gridFollows_ = false;
    std::vector<std::vector<float>> residuals_;  // the linearized residuals, to put back
};
