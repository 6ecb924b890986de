// Handing the loaded data to the sibling analysis program: the experiment
// file (".xp", one value and its key per line) with the buffer, optics,
// fitting and noise settings, and for a c(s) analysis the program's model
// parameter file ("corvane_PAR") with a configuration file that ties the two
// together.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TXLAWindow;

// Peaks of a c(s) distribution converted into discrete species: s (S,
// experimental conditions) and M (g/mol), 1-based [1..n], n at most 10.
struct CsPeakSpeciesRecord {
    std::uint8_t bConverted = 0;
    std::vector<float> s{0.0f};
    std::vector<float> M{0.0f};
    int n = 0;
};

// What the model parameter file and the configuration file say of the c(s)
// analysis; the caller fills it from its model and solver settings.
struct CorvaneModelSettings {
    CsPeakSpeciesRecord peaks;
    float resolution = 100;  // grid points of the distribution
    float sMin = 0.1f, sMax = 20;
    bool logGrid = false;
    float ff0 = 1.2f;
    bool fitFf0 = false;
    float confidence = 0.68f;
    // The model's one discrete species ("c(s) with 1 discrete component").
    bool withDiscrete = false;
    float discreteM = 0, discreteS = 0;
    bool fitDiscreteM = false, fitDiscreteS = false;
    float algorithmSwitchS = 0;  // s threshold of the automatic solver choice
    int gridSize = 500;          // grid points of the Lamm-equation solver
    float dtIncrease = 1.2f;     // largest relative increase of the time step
};

// Writes the experiment file of the loaded scans, asking (unless in batch
// mode or while a series of generated sets is written) the buffer density, viscosity, partial
// specific volume, and for sedimentation data the path length and the rotor; the answers are kept
// in SolutionParams. False without scans, when the scans come from more than
// one folder (said in a box captioned "EXPORT", before any question; the file
// names one folder), or when the file cannot be created ("could not open %s").
bool ExportCorvaneExperiment(TXLAWindow* window, const char* path);
// Writes the model parameter file (the configuration path's folder and base
// name, extension "corvane_PAR") and the configuration file naming it and the
// experiment file. False when either cannot be created.
bool ExportCorvaneModelFile(TXLAWindow* window, const CorvaneModelSettings& settings,
                            const char* configPath, const char* experimentPath);
// The description as the experiment file carries it: the leading letters,
// digits, blanks and \ # _ / : , . of the text, at most 100; empty when fewer
// than two.
std::string ExperimentDescription(const char* text);
