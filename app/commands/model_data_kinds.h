// Which model the model flags select, and whether it runs on the data: the
// kinds of data each model runs on are held by its command's row in the
// command table (beside the kinds the command takes); the flags that select
// each model are recognized here, in the order of the engine choice. Run,
// Fit, Generate and the Monte-Carlo series ask here before they choose their
// engine, so that no engine runs on data it is not for: the model chosen for
// one kind of data may still be selected when data of another kind are
// loaded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/commands/loaded_data_kind.h"
#include "app/window/command_table.h"
#include "state/model_flags.h"

// The rows of every model's command, in the order in which the selected one
// is recognized (the first whose flags are set).
std::vector<const CommandRow*> ModelsInOrderOfRecognition();

// The model's name as the boxes name it: its own name, or else its
// command's caption.
std::string ModelName(const CommandRow& model);

// Whether the command id selects one of the continuous models' distributions
// (the flags set bModelContinuous for it, with the variant's own flag).
bool IsContinuousModel(int id);

// The row of the model the flags as read select (the first of the order of
// recognition whose flags are on); null when they select none. A saved
// analysis is recognized by the flags its read would leave.
const CommandRow* ModelSelectedBy(const ModelFlagReader& on);
// The row of the model the flags select; null when no model is selected.
const CommandRow* SelectedModel();
// The kinds of data the selected model runs on; with no model selected,
// every kind (no engine of a model runs then).
unsigned SelectedModelDataKinds();
// Whether the model of command id runs on data of the kind; nothing loaded
// suits every model, which may be chosen before its data are loaded. False
// for an id that selects no model.
bool ModelRunsOnDataKind(int id, DataKind kind);

// True when the selected model runs on data of the kind; otherwise one box,
// captioned with the command's name, names the model, the kind and the
// kinds the model runs on, and the command computes nothing.
bool SelectedModelRunsOn(DataKind kind, std::string_view command);
// The same for the data loaded.
bool SelectedModelRunsOnLoadedData(std::string_view command);
