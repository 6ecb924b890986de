// The Parameters dialog of nonideal sedimentation of several species (892):
// the standard layout whose fields of species 1 and the constants' fields
// (slots 10, 11) keep their meaning, while controls of the other species and
// of the solver box show the ten further parameters (floated box and value)
// of slots 25-34, the synthetic-boundary switch and the signal per mg/ml.
// Each floated box, which names its value, stands beside its field: the
// species box shows the species in columns headed by their names, the
// boundaries' box the synthetic boundary, the solver's box the constants of
// the nonideality below the signal per mg/ml.
#pragma once

#include "platform/ui.h"

platform::DialogTemplate NonidealMultipleParamsDialog();

// The further parameters, the switch and the signal into the record filled
// by the standard filling.
void FillNonidealMultiple(platform::Transfer& record);
// The borrowed floated boxes back to their states in `standard` (the record
// as the standard filling left it), before the standard reading; the
// borrowed edits stay as entered.
void RestoreNonidealMultipleBoxes(platform::Transfer& record, const platform::Transfer& standard);
// After the standard reading: the further parameters into their record and
// slots 25-34, the switch and the signal from the record as the user left
// it; then the extinctions of the species that are loaded.
void ParseNonidealMultiple(const platform::Transfer& entered);
