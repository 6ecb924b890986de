// The result files of an approach-to-equilibrium simulation: deviation
// tables, simulated scans, the speed-step table with its rpm(t) course and
// the instrument method file.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/scan_file.h"
#include "data/scan_file_set.h"
#include "equilibrium/approach_to_eq_sim.h"
#include "numerics/error_box.h"
#include "numerics/write_failure.h"

namespace {

// Formats the results of a simulation as text in memory and passes each text to a writer that puts
// it on disk whole. The arrays are 1-based, so the loops skip element 0, and they must have been
// filled before: the deviation curves by Evaluate, the scans by Solve, the steps by SetSpeedSteps.
// Most names are derived from the path the caller gives, either by taking its folder or by
// changing its file name, so one chosen path places a group of related files together.
std::filesystem::path FolderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path();
}

void SayNotOpened(const std::string& path) {
    ErrorBox(("\n\aAttention: could not open " + path).c_str(), 0);
}

// Writes the text whole; says so and returns false when it cannot.
bool WriteText(const std::string& path, const std::string& text) {
    return WriteFileWhole(path, text);
}

// The format must take exactly two floating-point values, since nothing checks it against the
// arguments. snprintf cuts a line that is too long instead of overrunning the buffer.
std::string ApproachLine(const char* format, double a, double b) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The path with the suffix appended to the file name, same extension.
std::string WithSuffix(const std::string& path, const char* suffix) {
    const std::filesystem::path p(path);
    // Stem and extension are split so that the suffix lands between them: "out/run.txt" with
    // "_rpmtimecourse" gives "out/run_rpmtimecourse.txt".
    std::filesystem::path name = p.stem();
    name += suffix;
    name += p.extension();
    return (p.parent_path() / name).string();
}

}  // namespace

bool CApproachToEqSim::SaveDeltaEq(const std::string& path, const char* name) const {
    // Any folder in name is dropped, so the table lands beside path: "out/run.txt" and "x/dev.txt"
    // give "out/dev.txt".
    const std::string file = (FolderOf(path) / std::filesystem::path(name).filename()).string();
    std::string text;
    for (int i = 1; i < scanCount; ++i) {
        char line[128];
        std::snprintf(line, sizeof line, "%f\t%f\t%f\n", scanTimeHours[i], rmsdCurve[i],
                      maxDevCurve[i]);
        text += line;
    }
    return WriteText(file, text);
}

void CApproachToEqSim::SaveSimulatedScans(const std::string& path) {
    const std::filesystem::path folder = FolderOf(path);
    std::vector<ScanSetFile> files;
    // The text is made at once and only collected here; the whole set is written by the single
    // call at the end. That also lets the name buffer be reused for the next file.
    const auto add = [&](const std::string& name, std::vector<float>& values,
                         const char* description, const ScanHeader& header) {
        files.push_back(
            {(folder / name).string(),
             ScanFileText(pointCount, radii.data(), values.data(), nullptr, description, 1, header),
             nullptr});
    };
    char name[64];
    for (int i = 1; i <= scanCount; ++i) {
        // Scan 7 becomes "00007.R00"; from scan 1000 on the name grows by a digit, as %03d sets
        // only a minimum width.
        std::snprintf(name, sizeof name, "00%03d.R00", i);
        add(name, cTotal[i], " simulated approach to equilibrium", scanHeaders[i]);
    }
    if (scanCount > 0) {
        // The equilibrium profile has no time of its own and borrows the header of the last scan.
        add("eq.R00", cEq, " simulated approach to equilibrium", scanHeaders[scanCount]);
    }
    if (!initialProfiles.empty()) {
        for (int j = 1; j <= speciesCount; ++j) {
            std::snprintf(name, sizeof name, "initial%d.R00", j);
            add(name, initialProfiles[j], " initial for approach to equilibrium", initialHeader);
        }
        if (historyCopy && historyCopy->nSteps > 0) {
            files.push_back(
                {(folder / "initial_speedsteps.txt").string(), historyCopy->StepsText(), nullptr});
        }
    }
    WriteScanFileSet(std::move(files), {.caption = "Error", .noun = "file"});
}

bool CApproachToEqSim::SaveRpmTimeCourse(const std::string& path) const {
    std::vector<float> t, r;
    std::string text;
    if (GetProgrammeCurve(t, r)) {
        // Every vertex but the final hold, the last one without a line end.
        const std::size_t last = t.size() - 2;
        // For n steps the curve has 2n + 2 entries including the unused entry 0, so last is 2n.
        // One step gives size 4 and writes vertices 1 and 2, leaving out the hold at 3. Without
        // steps an empty file is written.
        for (std::size_t k = 1; k <= last; ++k) {
            text += ApproachLine(k == last ? "%f\t%f" : "%f\t%f\n", t[k], r[k]);
        }
    }
    return WriteText(path, text);
}

bool CApproachToEqSim::SaveSpeedSteps(const std::string& path, const std::string& paramFile) const {
    if (stepCount < 1) {
        return false;
    }
    std::string text;
    for (int i = 1; i <= stepCount; ++i) {
        char line[160];
        std::snprintf(line, sizeof line, i == stepCount ? "%f\t%f\t%f" : "%f\t%f\t%f\n",
                      stepStart[i], stepRpm[i], stepAcc[i]);
        text += line;
    }
    // Only this result is returned; trouble with the time course or the parameter copy does not
    // change it.
    const bool written = WriteText(path, text);
    SaveRpmTimeCourse(WithSuffix(path, "_rpmtimecourse"));
    // The copy takes the extension of path: "out/run.txt" leads to "out/simparams.txt".
    const std::filesystem::path copy =
        FolderOf(path) / ("simparams" + std::filesystem::path(path).extension().string());
    std::ifstream in(paramFile, std::ios::binary);
    if (!in) {
        SayNotOpened(paramFile);
    } else {
        std::stringstream contents;
        contents << in.rdbuf();
        WriteText(copy.string(), contents.str());
    }
    return written;
}

bool CApproachToEqSim::SaveEquMethod(const std::string& path, float cycle, int temp, int finals,
                                     int perStep) const {
    if (stepCount < 1) {
        return false;
    }
    CRotorSpeedProfile profile;
    profile.SetSteps(stepCount, stepStart.data(), stepRpm.data(), stepAcc.data());
    // The extension is replaced and not appended, so "run.txt" becomes "run.EQU".
    const std::string equ = std::filesystem::path(path).replace_extension("EQU").string();
    return profile.WriteEquMethodFile(equ.c_str(), cycle, temp, finals, perStep, true);
}
