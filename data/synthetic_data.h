// Synthetic sedimentation data: a new data set of absorbance scans at chosen
// times and rotor speed, the current model simulated for it, Gaussian noise
// added, every scan written as a scan file "%05d.ra0" and left loaded like
// measured data. The simulations belong to later subsystems and are reached
// through hooks their owners install; without the discrete simulation the
// model signal stays 0 and the scans hold the noise alone.
#pragma once

#include <functional>
#include <optional>
#include <string>

class TXLAWindow;

struct SyntheticDataHookTable {
    // Model simulation: every loaded scan's model signal into ppFit.
    std::function<void(TXLAWindow*)> runDiscreteSed;
    // Continuous distributions: the path of the synthetic distribution file,
    // whether it can be read as a distribution (said in a box when not; it
    // changes nothing), reading it as the distribution grid (true on
    // success), and the forward simulation of that distribution into ppFit.
    std::function<std::string()> distributionFilePath;
    std::function<bool(const std::string&)> distributionReadable;
    std::function<bool(const std::string&)> loadDistributionAsGrid;
    std::function<void(TXLAWindow*)> runContiSed;
    // Model fits: the rmsd of the residuals.
    std::function<float()> calculateRmsd;
    // Extended models: the total loading signal of the selected
    // self-association model (monomer-dimer, 1-2-4, 1-4-8); nothing for the
    // other models.
    std::function<std::optional<float>()> associationLoadingSignal;
};

extern SyntheticDataHookTable SyntheticDataHooks;

// Generates n scans of points dr apart from meniscus to bottom at rpm (with
// an acceleration phase when acceleration > 0), scan i at start + (i-1)
// interval (i interval when start is 0), with noise of standard deviation
// noise, written into the folder of path. Returns without changing the data
// when n < 1, dr does not advance a radius, or the meniscus lies beyond the
// bottom, and says why ("no data generated: ..."). When files of the set's
// names exist it asks once "overwrite <N>
// existing scan files in <folder>?"; on No nothing is written. The files are
// written as one set: all of them replace their targets, or none does, and
// every earlier file stays byte-identical. A set refused before the loaded
// set gives way (a target that cannot be written or no room for the set, a
// continuous model's distribution that cannot be read, each said in a box)
// changes nothing, so the window keeps showing the loaded set and its
// results. A set that fails after that (a write or the final renaming, said
// in a box) puts the loaded set back and has the window painted again at
// once. The linear part of the fits (loadings, baseline and noise solved
// against the data) is off for the simulation and as the user set it after
// it. A simulation stopped before its last scan (by a key, or by a solver
// that failed) writes nothing and leaves bAbortComputation set; outside a
// series it is said in a box. True when the set was made and written.
// The simulation runs interactive (shown as it goes); bInteractiveRun is
// given back after it.
bool GenerateSyntheticData(TXLAWindow* window, float dr, float rpm, float acceleration, float noise,
                           float interval, float start, int n, const std::string& path);
