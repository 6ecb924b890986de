// Editing tools that change the loaded scans in memory: sign, radial
// calibration, recorded times, added model signal, mirror image, scaling and
// noise, a subtracted blank scan and an excluded region. Those that change
// radii or values rebuild the common grid; saving is the caller's step.
// The tools marked so refuse light-scattering data ("not implemented for DLS
// data") and set bDataChanged even when they then change nothing.
#pragma once

#include <string>

// data := factor * data. Refuses light-scattering data.
void InvertRawData(float factor);
// radius := a * radius + b. Refuses light-scattering data.
void CorrectRadialCalibration(float a, float b);
// Every header's recorded time += dt (s) and w^2t += dw2t; the elapsed time in
// use (dTime) is not touched. No grid rebuild.
void AddTimeOffset(float dt, float dw2t);
// data := data + sign * fit. Refuses light-scattering data.
void AddSimulatedData(float sign);
// radius := r1 + r2 - radius, data negated when upsideDown, then the points
// (radius, data and third column) reversed so that radii ascend. Refuses
// light-scattering data.
void MirrorData(float r1, float r2, bool upsideDown);
// Nothing when noise < 0; else data := scale * data + a normal deviate of
// standard deviation noise, new for every point.
void ScaleOrAddNoise(float noise, float scale);
// Subtracts the scan file at path, interpolated onto each scan's radii. An
// unreadable file shows its path (caption "LOAD ERROR") and changes nothing.
// Refuses light-scattering data. True when the blank was subtracted.
bool SubtractBlankScan(const char* path);
// The points a region exclusion removed, and the region clipped to the
// radii of the data (the displayed region may reach beyond them).
struct ExcludedRegion {
    int points = 0;
    float from = 0, to = 0;
};

// Why the region cannot be excluded: no point lies in it, or it would leave
// a scan with fewer than two points (naming the scan); empty when it can.
std::string RegionExclusionRefusal(float from, float to);

// Removes the points with from <= radius <= to from every scan (and record),
// then rebuilds the grid and applies the fitting limits again. A region in
// which no point lies, or that would leave a scan with fewer than two
// points, is said in a box and removes nothing (points 0); nothing is
// marked changed then.
ExcludedRegion ExcludeRegion(float from, float to);
