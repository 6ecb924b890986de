// The answers of "Sort Fluorescence Data To Disk", kept between runs of the
// command: each run offers the answers of the last.
#pragma once

// The cell of the fluorescence reference, left out unless another is named.
constexpr int kFluorescenceReferenceCell = 4;

struct FluorescenceSortSettings {
    float tMin = 0;
    float tMax = 0;
    int target = 100;
    int excludedCell = kFluorescenceReferenceCell;
    float rMin = 6.5f;
    float rMax = 7.0f;
    float minSignal = 0;
    float maxNoise = 100;
};
extern FluorescenceSortSettings SortSettings;
