// The loaded data set set aside while a new one is built in its place, so
// that a new set that fails (its simulation found nothing to simulate, its
// files could not be written) gives way to the set the user had, as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "data/parked_analysis.h"

class ParkedDataSet {
  public:
    // Whether the measured initial profile goes with the scans: a generated
    // set brings its own, a loaded one keeps the profile in use.
    enum class Parks { ScansAndInitialProfile, ScansOnly };
    // Takes the loaded scans, their measured initial profile (unless
    // ScansOnly), their common grid with its noise vectors, fitting limits,
    // kind of data and the distribution shown with them out of the globals,
    // which are left as after FreeDataSet and FreeInitialProfile.
    explicit ParkedDataSet(Parks parks = Parks::ScansAndInitialProfile);
    // Frees the parked set unless it was put back.
    ~ParkedDataSet();
    ParkedDataSet(const ParkedDataSet&) = delete;
    ParkedDataSet& operator=(const ParkedDataSet&) = delete;

    // Frees whatever set was built since and puts the parked one back, with
    // its plots built again and its distribution shown as it was.
    void PutBack();

  private:
    void Swap();

    int nScans_ = 0;
    std::vector<ScanHeader> headers_;
    std::vector<int> points_;
    std::vector<float*> radius_, data_, third_, fit_, component_, residuals_;
    std::vector<int> order_, fitFirst_, fitLast_;
    std::vector<std::string> names_;
    std::vector<std::string> paths_;
    std::vector<DlsHeader> dlsHeaders_;
    std::vector<std::unique_ptr<CVector>> radiusVectors_, dataVectors_, thirdVectors_, fitVectors_,
        residualVectors_;
    std::vector<std::unique_ptr<CCurve>> dataCurves_, thirdCurves_, fitCurves_, residualCurves_;
    double signalPerConc_ = 1.0;
    std::uint8_t dataChanged_ = 0, dlsData_ = 0, altScanFormat_ = 0;
    std::uint8_t absorbance_ = 0, interference_ = 0, intensity_ = 0, fluorescence_ = 0;
    std::string folder_, tmpParams_, notes_, sdist_;
    // The measured initial profile.
    int initialPoints_ = 0;
    float *initialRadius_ = nullptr, *initialData_ = nullptr, *initialMeasured_ = nullptr,
          *initialThird_ = nullptr;
    ScanHeader initialHeader_;
    // The common grid and what the noise fits found on it.
    float *gridRadius_ = nullptr, *gridMean_ = nullptr, *scanMean_ = nullptr;
    std::vector<float*> gridData_;
    float *tiNoise_ = nullptr, *tiNoiseRemoved_ = nullptr, *riNoise_ = nullptr;
    int gridPoints_ = 0, gridFitFirst_ = 0, gridFitLast_ = 0;
    float gridMeanSum_ = 0, gridMeanCount_ = 0;
    std::uint8_t ownGrid_ = 0;
    float fitLeft_ = 0, fitRight_ = 0, rt_ = 0, temperature_ = 0;
    std::unique_ptr<ParkedAnalysis> analysis_;
    bool parked_ = false;
    bool initialProfile_ = true;
};
