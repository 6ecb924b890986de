// Each row of the command table holds its command whole: a caption for its
// refusals, the kinds of data it takes with words that are said, and, for a
// model's command, the kinds its model runs on, recognized among the models
// the flags select.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/commands/loaded_data_kind.h"
#include "app/commands/model_data_kinds.h"
#include "app/dialogs/model_menu_walk.h"
#include "app/window/command_table.h"

// Named, so that its file-local names stay apart from those of the test
// files built with it in one unit.
namespace command_rows_test {

// The Model menu's own analyses beside the models: the time offset options
// and the fit of time-dependent s and M, which select no model.
constexpr int kModelMenuAnalyses[] = {255, 256, 266};

TEST(CommandRows, EveryRowHoldsACaptionAndTheKindsItTakes) {
    for (const CommandRow& row : CommandTable()) {
        SCOPED_TRACE("command " + std::to_string(row.id));
        ASSERT_NE(row.text, nullptr);
        EXPECT_FALSE(CommandCaption(row.id).empty());
        // A row without kinds would refuse the command with any data.
        EXPECT_NE(row.takes.kinds, 0u);
        EXPECT_EQ(row.takes.kinds & ~kAnyState, 0u);
        for (const KindRefusal& said : {row.takes.said, row.takes.alsoSaid}) {
            if (!said.why) {
                EXPECT_EQ(said.kinds, 0u);
                EXPECT_EQ(said.caption, nullptr);
                continue;
            }
            // Words for kinds the command takes only are never said.
            EXPECT_NE(said.kinds & ~row.takes.kinds, 0u) << said.why;
            EXPECT_EQ(said.kinds & ~kAnyState, 0u) << said.why;
        }
    }
}

// A model's command selects it with the data it runs on loaded: the model
// chosen, Run and Fit meet those data.
TEST(CommandRows, AModelRunsOnlyOnDataItsCommandTakes) {
    for (const CommandRow& row : CommandTable()) {
        SCOPED_TRACE("command " + std::to_string(row.id));
        EXPECT_EQ(row.model.kinds & ~kAnyData, 0u);
        EXPECT_EQ(row.model.kinds & ~row.takes.kinds, 0u);
        if (row.model.name) {
            EXPECT_NE(row.model.kinds, 0u) << "a name for no model";
        }
    }
}

// The flags recognize every model of the rows, once each, and only those:
// a model left out could never be the one selected, and its engines would
// run on any data.
TEST(CommandRows, EveryModelIsRecognizedOnceAmongTheSelectedModels) {
    std::set<int> recognized;
    for (const CommandRow* model : ModelsInOrderOfRecognition()) {
        ASSERT_NE(model, nullptr) << "a recognized model whose row has no model kinds";
        EXPECT_TRUE(recognized.insert(model->id).second) << "twice: " << model->id;
        EXPECT_FALSE(ModelName(*model).empty()) << model->id;
    }
    for (const CommandRow& row : CommandTable()) {
        EXPECT_EQ(recognized.contains(row.id), row.model.kinds != 0) << row.id;
    }
}

TEST(CommandRows, EveryItemOfTheModelMenuButItsAnalysesSelectsAModel) {
    const auto commands = modelmenu::ModelMenuCommands();
    ASSERT_FALSE(commands.empty());
    for (const auto& [id, popup] : commands) {
        const CommandRow* row = FindCommand(id);
        ASSERT_NE(row, nullptr) << id;
        const bool analysis = std::ranges::count(kModelMenuAnalyses, id) > 0;
        EXPECT_EQ(row->model.kinds != 0, !analysis) << "command " << id;
    }
}

// One caption names one command: ids that share it (an item and the key
// that issues its command) share the handler.
TEST(CommandRows, RowsThatShareACaptionShareTheHandler) {
    std::map<std::string, const CommandRow*> byCaption;
    for (const CommandRow& row : CommandTable()) {
        const auto [first, added] = byCaption.emplace(CommandCaption(row.id), &row);
        if (!added) {
            EXPECT_TRUE(first->second->handler == row.handler)
                << first->first << ": " << first->second->id << " and " << row.id;
        }
    }
}

}  // namespace command_rows_test
