// The cell and the model parameters as a command that changes them on its
// way (Generate places the cell of the set it makes, asks for association
// constants and opens Parameters; Parameters takes entries it may refuse)
// found them, so that a command that ends without its result leaves the
// loaded data's meniscus, bottom, fitting limits, variation ranges,
// parameters, the values the dialogs hold beside the parameter vector and the
// switches of the parameter dialogs as they were. The copy takes the C rows
// of the one list of the analysis (app/commands/analysis_list.h).
//
// The settings shared by every model that a model's selection writes beyond
// its own slots (the bottom the electrophoresis model derives from its
// column, the noise fits the equilibrium models switch on, ...) are parked
// the same way, one by one, just before the selection writes them, and given
// back when another model is chosen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "state/model_params.h"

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

    // The names of the globals the copy holds, in the order it takes them.
    static std::vector<std::string_view> Names();

  private:
    std::vector<std::function<void()>> putBack_;
};

// The marks that follow settings given back: the M and s parameterization's
// menu item and the noise buttons.
void MarkParametrizationAndNoise(TXLAWindow* window);

// Parks a shared setting as it is now, under its name, before the selected
// model's selection, dialog or Run writes it; the first value parked of a
// setting is the one given back, and parking it again does nothing. Fitting
// limits given back take the loaded scans' fitting indexes with them.
void ParkForTheNextModel(std::string_view name, FitParam& setting);
void ParkForTheNextModel(std::string_view name, float& setting);
void ParkForTheNextModel(std::string_view name, std::uint8_t& setting);
// The same under the setting's own name as written.
#define VELMOR_PARK_FOR_THE_NEXT_MODEL(setting) ParkForTheNextModel(#setting, setting)

// Parks the noise fits before a model that switches them writes them, with
// the linear baseline its Parameters and Run derive from them.
void ParkNoiseFitsForTheNextModel();
// Parks the linear solution of the loadings and switches it off, as a model
// whose loadings are part of its simulation is chosen (the self-associating,
// nonideal and reacting models): a linear fit would solve a factor on the
// simulated signal and write it where the model reads its loading, so that
// each Run would start from what the Run before it left. The user's choice
// comes back with the next model.
void LeaveTheLoadingsToTheModel();
// Parks the parameterization of the discrete species before a model's
// selection switches it; given back, the slots the model leaves are
// converted with it, so that M, or D, is what they hold again.
void ParkParametrizationForTheNextModel();
// Parks the confidence level of the regularization and the one the
// continuous models' dialogs show with its slot, before a model's set-up
// writes its own.
void ParkConfidenceLevelForTheNextModel();
// Parks the continuous models' grid resolution with its slot, before a
// model's set-up writes its own.
void ParkResolutionForTheNextModel();

// Keeps the discrete species and their slots as a continuous model entered
// from another model finds them, before it writes its grid there.
void KeepDiscreteSpeciesForAfterTheContinuousModels();
// Gives them back as a continuous model is left (the continuous models take
// theirs by the switch rule after it); nothing when none were kept.
void GiveBackDiscreteSpecies();

// Gives back every setting the selection of the model being left parked,
// with the noise buttons following the noise fits and the menu marks of the
// parameterization and the regularization following them; called as
// another model is chosen, by the reset of the model flags, the continuous
// models' base step and c(s) entered from c(M) or a c(s) variant by a change
// of flags, through one of which every model that parks a setting is left.
void GiveBackWhatTheModelMoved(TXLAWindow& window);

// At the end of a whole load: what the selected model's selection parked of
// the cell (the bottom and the fitting limits the electrophoresis column
// takes) becomes the cell of the data just loaded, as the load gives it
// without the model: the parked values where the scans can have them, the
// scans' own defaults for those not set or refused, the limits clamped to
// the scans. Leaving the model then gives back a cell of the data in place,
// never one of data loaded before. The model's own cell stays in force.
// After light-scattering records it is their lag window as their load set it.
void BringParkedCellToTheLoad();

// The names of the settings the selected model's selection parked, in the
// order it parked them.
std::vector<std::string> SettingsTheModelMoved();
