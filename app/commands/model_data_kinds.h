// The kinds of data each model runs on, declared once for every model of the
// Model menu (and the models reached without a menu item), beside the flags
// that select it. Run, Fit, Generate and the Monte-Carlo series ask here
// before they choose their engine, so that no engine runs on data it is not
// for: the model chosen for one kind of data may still be selected when data
// of another kind are loaded.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/commands/loaded_data_kind.h"

struct ModelDataKinds {
    int id;              // the model's command
    unsigned kinds;      // DataKind bits of the data the model's engines run on
    bool (*selected)();  // the model flags say that this model is selected
    // The name of a model whose command has no menu item; the others are
    // named by their menu text.
    const char* unlistedName = nullptr;
};

// Every model with its kinds, in the order in which the selected one is
// recognized (the first row whose flags are set).
std::span<const ModelDataKinds> ModelDataKindTable();

// The model's name as the boxes name it: its menu text, or its own name.
std::string ModelName(const ModelDataKinds& model);

// The row of the model the flags select; null when no model is selected.
const ModelDataKinds* SelectedModel();
// The kinds of data the selected model runs on; with no model selected,
// every kind (no engine of a model runs then).
unsigned SelectedModelDataKinds();
// Whether the model of command id runs on data of the kind; nothing loaded
// suits every model, which may be chosen before its data are loaded. False
// for an id that is no model.
bool ModelRunsOnDataKind(int id, DataKind kind);

// True when the selected model runs on data of the kind; otherwise one box,
// captioned with the command's name, names the model, the kind and the
// kinds the model runs on, and the command computes nothing.
bool SelectedModelRunsOn(DataKind kind, std::string_view command);
// The same for the data loaded.
bool SelectedModelRunsOnLoadedData(std::string_view command);
