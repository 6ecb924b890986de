// The cell and the model parameters as a command that changes them on its
// way (Generate places the cell of the set it makes, asks for association
// constants and opens Parameters; Parameters takes entries it may refuse)
// found them, so that a command that ends without its result leaves the
// loaded data's meniscus, bottom, fitting limits, variation ranges,
// parameters and the switches of the parameter dialogs as they were.
#pragma once

#include <cstdint>
#include <vector>

#include "state/association_params.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

class TXLAWindow;

class ParkedModelSettings {
  public:
    // Takes a copy of the settings as they are now.
    ParkedModelSettings();

    // Gives the copy back, with the menu mark of the M and s
    // parameterization, the noise buttons and the loaded scans' fitting
    // indexes following it, and has the window painted again with the cell
    // it shows.
    void PutBack(TXLAWindow& window) const;

  private:
    FitParam meniscus_, bottom_, baseline_;
    float fitLeft_, fitRight_;
    std::uint8_t rangesUserSet_;
    ModelParamsRecord params_;
    DiscreteSpeciesRecord species_;
    ExtraPair slot20_, slot21_, slot22_, lamella_;
    ExtraPair extraParams_[11];
    float extraValue_[5];
    std::int32_t extraFloated_[5];
    float startTime_;
    std::uint8_t fitStartTime_;
    AssociationParamsRecord association_;
    FitControlRecord fitControl_;
    SolutionParamsRecord solution_;
    std::uint8_t linearAmplitudes_, linearBaseline_, riNoise_, localConc_;
    float contiMin_, contiMax_, contiResolution_, contiConfidence_, confidence_, contiFf0_;
    int contiFf0Floated_;
    // The dialogs' switches and the values they hold beside the parameter
    // vector.
    std::vector<std::uint8_t> switches_;
    double signalPerConc_, hybridThreshold_;
    float regWeight2D_, electrophoresisLength_;
    float extinction_[4];
};
