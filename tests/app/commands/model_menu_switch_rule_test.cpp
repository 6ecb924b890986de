// Every command of the Model menu, as the menu resource lists it (and the
// model commands without a menu item that the table of the continuous
// models names), from the program's start-up with data its models serve:
// scans of one species of known s and M, electrophoresis scans, or
// light-scattering measurements of one sphere. A command that selects a
// continuous model selects the model of its own row of the table and goes
// through the switch rule with that row:
// - from the start-up its range is the start's c(M) range taken over,
//   converted to s, or the row's default;
// - its range entered, another model of an unrelated quantity chosen: the
//   model left is recorded with that range, and chosen again the model
//   offers it (the row's own record);
// - left for a model of the same quantity, which takes the range over, and
//   chosen again from it: it takes that model's range, which is recorded.
// A model command added later without a row, or one that bypasses the rule,
// fails here.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/commands/conti_slot_meanings.h"
#include "app/one_species_at_startup.h"
#include "app/sigmoid_scans.h"
#include "app/window/menu_resource.h"
#include "data/scan_format.h"
#include "plot/main_plots.h"
#include "state/conti_models_left.h"
#include "state/continuous_model_settings.h"
#include "tests/support/dls_sphere_data.h"

namespace model_menu_switch_rule {

enum class Data { Sedimentation, Electrophoresis, LightScattering };

// The data a row's models serve.
Data DataOf(const ContiSlotMeaning& row) {
    switch (row.range) {
        case Quantity::Velocity:
            return Data::Electrophoresis;
        case Quantity::StokesRadius:
        case Quantity::Diffusion:
            return Data::LightScattering;
        default:
            return Data::Sedimentation;
    }
}

void CollectIds(const std::vector<platform::MenuItem>& items, std::set<int>& ids) {
    for (const platform::MenuItem& item : items) {
        if (item.id != 0) {
            ids.insert(item.id);
        }
        CollectIds(item.popup, ids);
    }
}

// The commands of the Model menu and the model commands of the table; not
// the van Holde-Weischet transform, whose range and slots are its own.
std::vector<int> ModelCommands() {
    std::set<int> ids;
    for (const platform::MenuItem& menu : MainMenu()) {
        if (menu.text == "M&odel") {
            CollectIds(menu.popup, ids);
        }
    }
    EXPECT_GT(ids.size(), 30u) << "the Model menu is found";
    for (const ContiSlotMeaning& row : ContiSlotMeanings()) {
        if (row.range != Quantity::Own) {
            ids.insert(row.item);
        }
    }
    return {ids.begin(), ids.end()};
}

struct Case {
    int item;
    Data data;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (int item : ModelCommands()) {
        const ContiSlotMeaning* row = FindContiSlotMeaning(item);
        if (row != nullptr) {
            cases.push_back({item, DataOf(*row)});
            continue;
        }
        // A command without a row is tried on every kind of data.
        for (Data data : {Data::Sedimentation, Data::Electrophoresis, Data::LightScattering}) {
            cases.push_back({item, data});
        }
    }
    return cases;
}

std::string NameOf(const Case& c) {
    const char* data[] = {"Sedimentation", "Electrophoresis", "LightScattering"};
    return std::to_string(c.item) + data[int(c.data)];
}

// A model of each quantity that the data serve, to leave for and come from.
int ModelOver(Quantity q, Data data, int not_) {
    for (const ContiSlotMeaning& row : ContiSlotMeanings()) {
        if (row.range == q && DataOf(row) == data && row.item != not_ && row.item != 278 &&
            row.item != 587) {
            return row.item;
        }
    }
    return 0;
}

// A model whose range can be neither taken over nor converted.
int UnrelatedModel(const ContiSlotMeaning& row) {
    switch (row.range) {
        case Quantity::S:
        case Quantity::MolarMass:
            return 277;
        case Quantity::BuoyantMass:
            return 275;
        case Quantity::Velocity:
            return 275;
        case Quantity::StokesRadius:
            return 502;
        default:
            return 503;
    }
}

class ModelMenuSwitchRule : public OneSpeciesAtStartup, public ::testing::WithParamInterface<Case> {
  protected:
    void TearDown() override {
        bAltScanFormat = 0;
        OneSpeciesAtStartup::TearDown();
    }
    void Load(Data data) {
        if (data == Data::Sedimentation) {
            LoadSpecies();
            return;
        }
        const std::string folder = session.programFolder() + "/data/";
        std::filesystem::create_directories(folder);
        if (data == Data::LightScattering) {
            dls_data::Load(folder, {{5.0, 1.0}}, 0.0);
            BuildDataPlots();
        } else {
            std::vector<std::string> paths;
            for (const std::string& name : WriteSigmoidScans(folder, 4)) {
                paths.push_back(folder + name);
            }
            bCheckTimeStamps = 0;
            session.choose(paths).enterShown();
            Run(290);
            ASSERT_EQ(bAltScanFormat, 1) << session.transcriptText();
        }
        session.clearTranscript();
    }
    // The command with the answers its questions ask for.
    void Select(int item) {
        if (item == 278) {
            session.enterShown().enterShown();
        } else if (item == 887) {
            session.answer(platform::IdNo, "enter new s(M) power-law calibration?");
        } else if (item == 279) {
            session.enterShown().enterShown().enterShown();
        }
        Run(item);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        session.clearTranscript();
    }
    // The model's command selects the model of its row.
    void SelectModel(int item) {
        ASSERT_NO_FATAL_FAILURE(Select(item));
        const ContiSlotMeaning* selected = SelectedContiModel();
        ASSERT_TRUE(selected) << item << " selects no continuous model";
        ASSERT_EQ(selected->item, item) << "the row of " << selected->name << " is selected";
    }
    static void ExpectRange(double min, double max) {
        EXPECT_NEAR(fContiMin, min, 1e-4 * std::max(1.0, std::fabs(min)));
        EXPECT_NEAR(fContiMax, max, 1e-4 * std::max(1.0, std::fabs(max)));
        EXPECT_EQ(ModelParams.pValue[1], fContiMin);
        EXPECT_EQ(ModelParams.pValue[5], fContiMax);
    }
    static void ExpectRecorded(int item, double min, double max) {
        const auto kept = ContiModelsLeft.kept.find(item);
        ASSERT_NE(kept, ContiModelsLeft.kept.end()) << item << " left unrecorded";
        EXPECT_NEAR(kept->second.min, min, 1e-4 * std::max(1.0, std::fabs(min))) << item;
        EXPECT_NEAR(kept->second.max, max, 1e-4 * std::max(1.0, std::fabs(max))) << item;
    }
};

TEST_P(ModelMenuSwitchRule, EntersAndLeavesWithItsOwnRow) {
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Load(c.data));
    const ContiSlotMeaning* row = FindContiSlotMeaning(c.item);
    if (row == nullptr) {
        // Not a continuous model: its first question (a value of a discrete
        // model) cancelled, none is selected.
        session.cancel();
        Run(c.item);
        session.dropPendingAnswers();
        const ContiSlotMeaning* selected = SelectedContiModel();
        EXPECT_EQ(selected, nullptr)
            << c.item << " selects " << selected->name << " without a row of its own";
        return;
    }
    ASSERT_NO_FATAL_FAILURE(Select(c.item));
    const ContiSlotMeaning* selected = SelectedContiModel();
    ASSERT_TRUE(selected) << session.transcriptText();
    ASSERT_EQ(selected->item, c.item) << "the row of " << selected->name << " is selected";

    // From the start-up: c(M)'s range of 10000 to 500000 g/mol.
    if (row->range == Quantity::MolarMass) {
        ExpectRange(10000, 500000);
    } else if (row->range == Quantity::S) {
        EXPECT_NEAR(fContiMin, one_species::SOfMass(10000), 0.002 * one_species::SOfMass(10000));
        EXPECT_NEAR(fContiMax, one_species::SOfMass(500000), 0.002 * one_species::SOfMass(500000));
    } else {
        ExpectRange(row->defaultMin, row->defaultMax);
    }

    // Its range entered; another model of an unrelated quantity chosen, and
    // the model again.
    // (As the dialog keeps them: a tenth of an S, D or um/s, whole g/mol.)
    const double min = fContiMin + 0.125 * (fContiMax - fContiMin);
    const double max = fContiMin + 0.75 * (fContiMax - fContiMin);
    char minText[32], maxText[32];
    std::snprintf(minText, sizeof minText, "%.1f", min);
    std::snprintf(maxText, sizeof maxText, "%.1f", max);
    ASSERT_NO_FATAL_FAILURE(EnterParameters([&](platform::Transfer& record) {
        ParamsText(record, 406) = minText;
        ParamsText(record, 407) = maxText;
    }));
    const double entered[2] = {std::stod(minText), std::stod(maxText)};
    ASSERT_NO_FATAL_FAILURE(SelectModel(UnrelatedModel(*row)));
    ExpectRecorded(c.item, entered[0], entered[1]);
    ASSERT_NO_FATAL_FAILURE(SelectModel(c.item));
    ExpectRange(entered[0], entered[1]);

    // Left for a model of the same quantity, which takes the range over, and
    // chosen again from it with that model's range.
    const int same = ModelOver(row->range, c.data, c.item);
    if (same == 0) {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(SelectModel(same));
    ExpectRecorded(c.item, entered[0], entered[1]);
    ExpectRange(entered[0], entered[1]);
    std::snprintf(maxText, sizeof maxText, "%.1f", 0.9 * entered[1]);
    ASSERT_NO_FATAL_FAILURE(
        EnterParameters([&](platform::Transfer& record) { ParamsText(record, 407) = maxText; }));
    const double otherMax = std::stod(maxText);
    ASSERT_NO_FATAL_FAILURE(SelectModel(c.item));
    ExpectRecorded(same, entered[0], otherMax);
    ExpectRange(entered[0], otherMax);
}

// The area extrapolation of ls-g*(s) is a transform of its own, not one of
// the continuous models: a continuous model chosen after it selects its own
// row, with nothing of the extrapolation left selected or checked. (The
// extrapolation is not offered for light-scattering data.)
TEST_P(ModelMenuSwitchRule, LeavesTheAreaExtrapolationOfLsgStar) {
    const Case& c = GetParam();
    if (FindContiSlotMeaning(c.item) == nullptr || c.data == Data::LightScattering) {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(Load(c.data));
    session.answer(platform::IdNo, "show plot with extrapolation");
    Run(293);
    ASSERT_EQ(bLsgAreaExtrapolation, 1) << session.transcriptText();
    ASSERT_TRUE(menu().isChecked(293));
    session.clearTranscript();

    ASSERT_NO_FATAL_FAILURE(SelectModel(c.item));
    EXPECT_EQ(bLsgAreaExtrapolation, 0);
    EXPECT_EQ(bModelVanHoldeWeischet, 0);
    EXPECT_FALSE(menu().isChecked(293));
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, ModelMenuSwitchRule, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace model_menu_switch_rule
