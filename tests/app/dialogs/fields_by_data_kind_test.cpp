// What a dialog field declares follows what it holds with the data loaded and
// the model selected, not its label alone: from the program's start-up, with
// velocity, equilibrium, light-scattering and fluorescence data (and the
// electrophoresis models among the velocity models), every dialog of every
// model of the Model menu and of the other commands is taken at OK as it
// opens, and takes the values real samples have: light-scattering lag times of
// 1e-7 to 1 s in the fields that hold the meniscus and bottom of scans, a
// diffusion coefficient of 0 where the Lamm equation solves it, a confidence
// level of 0 or 0.5 (no regularization), a species' loading a little below
// zero (as an equilibrium fit may leave it), one parameter of the planner's
// programme, molar masses of 100 Da to 1e9 Da, menisci of 5.8 to 6.9 cm and
// bottoms of 7.0 to 7.3 cm, columns of 3 mm, speeds of 1,000 to 60,000 rpm,
// temperatures of -5 to 37 C and negative baselines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "app/commands/loaded_data_kind.h"
#include "app/data_states_fixture.h"
#include "app/dialogs/checked_dialog.h"
#include "app/dialogs/entry_refusal.h"
#include "app/dialogs/model_menu_walk.h"
#include "app/dialogs/params_dialog.h"
#include "app/window/command_data_kinds.h"
#include "data/data_set.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "tests/support/lamm_options_guard.h"
#include "tests/support/model_globals_guard.h"

namespace {

using modelmenu::AsksNothing;
using platform::ControlTemplate;
using platform::DialogTemplate;
using platform::IdCancel;
using platform::IdYes;
using platform::Transfer;
using platform::headless::Event;
using platform::headless::Session;

// The values real samples have, by the name a refusal gives the field; a
// field of an order is typed with its partner set to a value on its side.
struct Samples {
    std::string_view name;
    std::vector<const char*> values;
    std::string_view partner = {};
    const char* partnerValue = nullptr;
    // 0 is no sample of the quantity where the model needs it above 0: the
    // equilibrium exponential divides by D, and the concentration-dependent
    // solver of several nonideal species needs every species' diffusion.
    bool zeroOnlyWhereNotNeeded = false;
    // A value below 0 is no sample of a loading of a model whose s and D
    // follow the concentration (LoadingsOfADialog below).
    bool belowZeroOnlyWhereLinear = false;
};

const Samples kSamples[] = {
    {"meniscus (cm)", {"5.8", "6.5", "6.9"}, "bottom (cm)", "7.3"},
    {"bottom (cm)", {"7.0", "7.2", "7.3"}, "meniscus (cm)", "5.8"},
    {"first log10 lag time (s)", {"-7", "-6.5", "-5", "-1"}, "last log10 lag time (s)", "0"},
    {"last log10 lag time (s)", {"0", "-1", "-3"}, "first log10 lag time (s)", "-7"},
    {"column length (cm)", {"0.3", "0.4", "1.2"}},
    {"baseline", {"-0.05", "0", "0.1"}},
    {"c", {"-0.002", "0", "0.5", "1.2"}, {}, nullptr, false, true},
    {"I", {"0", "0.5", "100"}},
    {"I tot", {"0.5", "100"}},
    {"MW", {"100", "15000", "1e9"}},
    {"M (Da)", {"100", "15000", "1e9"}},
    {"discrete M (Da)", {"100", "15000", "1e9"}},
    {"D", {"0", "6.1", "230"}, {}, nullptr, true},
    {"s", {"-5", "0.1", "4.4", "1000"}},
    {"v", {"-3", "0", "0.5", "10"}},
    {"Rh (nm)", {"0.5", "5", "1000"}},
    {"s min", {"-5", "0", "0.1"}, "s max", "15"},
    {"s max", {"15", "50", "1000"}, "s min", "0.1"},
    {"M min", {"0", "100", "1000"}, "M max", "1e9"},
    {"M max", {"1e6", "1e9"}, "M min", "100"},
    {"Mb min", {"0", "100"}, "Mb max", "1e9"},
    {"Mb max", {"1e5", "1e9"}, "Mb min", "100"},
    {"Rh (nm) min", {"0.1", "1"}, "Rh (nm) max", "1000"},
    {"Rh (nm) max", {"100", "1000"}, "Rh (nm) min", "0.1"},
    {"D (1e-7 cm^2/s) min", {"0", "0.1"}, "D (1e-7 cm^2/s) max", "1000"},
    {"D (1e-7 cm^2/s) max", {"100", "1000"}, "D (1e-7 cm^2/s) min", "0.1"},
    {"v (um/s) min", {"-10", "0"}, "v (um/s) max", "10"},
    {"v (um/s) max", {"1", "10"}, "v (um/s) min", "-10"},
    {"resolution", {"50", "100", "300"}},
    {"confidence level (F-ratio)", {"0", "0.5", "0.68", "0.95", "1", "1.05"}},
    {"vbar (ml/g)", {"0.5", "0.73", "1.2"}},
    {"density (g/ml)", {"0.998", "1.9"}},
    {"viscosity (P)", {"0.0069", "0.01002", "0.6"}},
    {"frictional ratio f/f0", {"1", "1.2", "10"}},
    {"hydration (g/g)", {"0", "0.3"}},
    {"time window (min)", {"1", "30"}},
    {"mu1/q^2 = Dz (1e-7 cm^2/s)", {"4.3", "50"}},
    {"mu2/q^4 (1e-14 cm^4/s^2)", {"-5", "0", "5"}},
    {"lamella (cm)", {"0.01", "0.05"}},
    // The planner.
    {"# of parameters", {"1", "5", "7"}},
    {"meniscus (cm) or volume (ul) (12 mm CP)", {"5.8", "6.5", "6.9", "110"}},
    {"initial EQ at (rpm)", {"0", "1000", "60000"}},
    {"final EQ (rpm)", {"1000", "15000", "60000"}},
    {"temperature (C)", {"-5", "4", "20", "37"}},
    {"molar mass (Da)", {"100", "15000", "1e9"}},
    {"consider up to right fitting limit at (cm)", {"7.0", "7.2"}},
};

// The name a refusal gives the field: its own where it declares one, else
// what a person reads beside it.
std::string RefusalName(const DialogTemplate& dialog, const ControlTemplate& c) {
    return c.content.name.empty() ? FieldName(dialog, c.id) : c.content.name;
}

// A number field the user can type in.
bool Typed(const ControlTemplate& c) {
    return c.kind == platform::Ctl::Edit && !c.hidden && !c.disabled && !c.readOnly &&
           (c.content.holds == platform::Holds::Number ||
            c.content.holds == platform::Holds::AnyNumber);
}

// The position of the field's text in a record of the dialog.
std::size_t RecordField(const DialogTemplate& dialog, int id) {
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        if (dialog.controls[i].id == id) {
            return static_cast<std::size_t>(platform::transferField(dialog, i));
        }
    }
    throw std::out_of_range("no field " + std::to_string(id));
}

std::string& Text(const DialogTemplate& dialog, Transfer& record, int id) {
    return record.fields.at(RecordField(dialog, id)).text;
}

// The samples of a field by its name, or of a species column by its row
// ("c" of "c of species 1").
const Samples* SamplesOf(std::string_view name) {
    const std::string_view row = name.substr(0, name.find(" of "));
    for (const Samples& s : kSamples) {
        if (s.name == name || s.name == row) {
            return &s;
        }
    }
    return nullptr;
}

// What the dialog says at OK when the field holds the text, the rest as it
// opened (the partner of an order on its side).
std::string RefusalOf(const Event& shown, int id, const Samples& samples, const char* text) {
    Transfer entered = shown.before;
    Text(shown.dialog, entered, id) = text;
    if (samples.partnerValue) {
        for (const ControlTemplate& c : shown.dialog.controls) {
            if (Typed(c) && RefusalName(shown.dialog, c) == samples.partner) {
                Text(shown.dialog, entered, c.id) = samples.partnerValue;
            }
        }
    }
    return DeclaredFieldsRefusal(shown.dialog, shown.before, entered);
}

// The data kinds, each with the models it is analysed with: the velocity
// models (and with them electrophoresis) for scans, the light-scattering
// models for light-scattering records; every model is tried with every kind.
const DataState kKinds[] = {DataState::Velocity, DataState::Equilibrium, DataState::LightScattering,
                            DataState::Fluorescence};

// The other commands that show a dialog of fields.
struct OtherDialog {
    const char* name;
    int command;
    std::function<void(Session&)> questions;
};

void ProceedWithoutFluorescence(Session& s) {
    if (!bFluorescenceData) {
        s.answer(IdYes, "this is intended for fluorescence data - proceed anyway?");
    }
}

const OtherDialog kOtherDialogs[] = {
    {"Lamm Equation Parameters", 611, AsksNothing},
    {"Corrections for Buffer Sedimentation", 552, AsksNothing},
    {"Inhomogeneous Solvent", 542, AsksNothing},
    {"Minimize Time to Equilibrium", 874, AsksNothing},
    {"FloTools", 915, ProceedWithoutFluorescence},
    {"Use Prior Probabilities", 529, AsksNothing},
};

// The dialogs a command shows, each cancelled, and the samples their fields
// take, from the program's start-up with the data loaded.
class DialogsWithData : public DataStatesFixture {
  protected:
    // The boxes of the transcript with the caption.
    std::vector<Event> CaptionedBoxes(std::string_view caption) const {
        std::vector<Event> boxes;
        for (const Event& e : session.events(Event::Kind::Box)) {
            if (e.caption == caption) {
                boxes.push_back(e);
            }
        }
        return boxes;
    }

    std::vector<Event> DialogsOf(int command, const std::function<void(Session&)>& questions) {
        session.clearTranscript();
        questions(session);
        for (int k = 0; k < 4; ++k) {
            session.dialog([](Transfer&) {}, IdCancel);
        }
        EXPECT_NO_THROW(Run(command)) << command;
        session.dropPendingAnswers();
        return session.events(Event::Kind::Dialog);
    }

    // Every number field of the dialog takes the values real samples have.
    // Returns the number of sample values tried.
    static int ExpectSamplesTaken(const Event& shown, const std::string& where) {
        int tried = 0;
        for (const ControlTemplate& c : shown.dialog.controls) {
            if (!Typed(c)) {
                continue;
            }
            const std::string name = RefusalName(shown.dialog, c);
            const Samples* samples = SamplesOf(name);
            if (!samples) {
                continue;
            }
            for (const char* value : samples->values) {
                if (samples->zeroOnlyWhereNotNeeded && (bModelSedEq[0] || bModelNonidealMultiple) &&
                    std::string_view(value) == "0") {
                    continue;
                }
                if (samples->belowZeroOnlyWhereLinear &&
                    (bModelNonidealSingle || bModelNonidealMultiple) && value[0] == '-') {
                    continue;
                }
                EXPECT_EQ(RefusalOf(shown, c.id, *samples, value), "")
                    << where << ": " << name << " = " << value;
                ++tried;
            }
        }
        return tried;
    }

  private:
    modeltest::LammOptionsGuard lamm_;
};

// A model of the Model menu, with the popup that holds it, and a data kind.
using ModelWithData = std::tuple<DataState, std::pair<int, std::string>>;

class ParametersByDataKind : public DialogsWithData,
                             public ::testing::WithParamInterface<ModelWithData> {};

// The model is selected as the user selects it (a model not made for the
// data refuses, and the one before it stays); its Parameters dialog takes
// what samples have, and OK on it untouched is taken, by the declared ranges
// and by the dialog's own check of the floated values alike. With
// light-scattering records and a model of discrete species, Run and Fit then
// take the values the dialog took: neither refuses them, and the Fit moves
// no species' s.
TEST_P(ParametersByDataKind, TakeWhatTheyOfferAndWhatSamplesHave) {
    const auto& [kind, model] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Load(kind));
    DialogsOf(model.first, modelmenu::ModelQuestions(model.first));
    const std::vector<Event> dialogs = DialogsOf(212, AsksNothing);
    ASSERT_EQ(dialogs.size(), 1u) << session.transcriptText();
    ExpectSamplesTaken(dialogs[0], "\"" + dialogs[0].dialog.title + "\"");
    session.clearTranscript();
    session.dialog([](Transfer&) {}).dialog([](Transfer&) {}, IdCancel);
    EXPECT_NO_THROW(Run(212));
    session.dropPendingAnswers();
    EXPECT_TRUE(Refusals().empty()) << session.transcriptText();
    EXPECT_TRUE(CaptionedBoxes("Parameter Error").empty()) << session.transcriptText();
    EXPECT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
    EXPECT_EQ(session.events(Event::Kind::Dialog).size(), 1u) << session.transcriptText();
    if (kind != DataState::LightScattering || !bModelDiscreteSpecies) {
        return;
    }
    std::vector<float> s;
    for (int i = 1; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
        s.push_back(DiscreteSpecies.pS[i]);
    }
    for (const int command : {213, 215}) {
        session.clearTranscript();
        EXPECT_NO_THROW(Run(command));
        session.dropPendingAnswers();
        EXPECT_TRUE(CaptionedBoxes("Parameter Error").empty()) << command << '\n'
                                                               << session.transcriptText();
    }
    for (int i = 1; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
        EXPECT_EQ(DiscreteSpecies.pS[i], s[static_cast<std::size_t>(i - 1)]) << "species " << i;
    }
}

std::string ModelTestName(const ::testing::TestParamInfo<ModelWithData>& info) {
    return DataStateTestName(std::get<0>(info.param)) + "Model" +
           std::to_string(std::get<1>(info.param).first);
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, ParametersByDataKind,
                         ::testing::Combine(::testing::ValuesIn(kKinds),
                                            ::testing::ValuesIn(modelmenu::ModelMenuCommands())),
                         ModelTestName);

class OtherDialogsByDataKind : public DialogsWithData,
                               public ::testing::WithParamInterface<DataState> {};

TEST_P(OtherDialogsByDataKind, TakeWhatSamplesHave) {
    ASSERT_NO_FATAL_FAILURE(Load(GetParam()));
    for (const OtherDialog& d : kOtherDialogs) {
        // A command that is not for the data loaded (the sedimentation
        // settings with light-scattering records) refuses them in one box.
        const bool forTheData = (*DeclaredDataKinds(d.command) & LoadedDataKind()) != 0;
        const std::vector<Event> dialogs = DialogsOf(d.command, d.questions);
        if (!forTheData) {
            EXPECT_TRUE(dialogs.empty()) << d.name;
            EXPECT_EQ(session.events(Event::Kind::Box).size(), 1u) << session.transcriptText();
            continue;
        }
        EXPECT_FALSE(dialogs.empty()) << d.name << '\n' << session.transcriptText();
        for (const Event& shown : dialogs) {
            ExpectSamplesTaken(shown, std::string(d.name) + ", \"" + shown.dialog.title + "\"");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, OtherDialogsByDataKind, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return DataStateTestName(info.param); });

// The fields that hold another quantity than their label names, typed as a
// user types them and taken or refused at OK.
class FieldsHoldingOtherQuantities : public DialogsWithData {
  protected:
    // Parameters answered OK after edit; the refusals it met (a refused
    // dialog is cancelled).
    std::vector<Event> ParametersOk(const std::function<void(Transfer&)>& edit) {
        session.clearTranscript();
        session.dialog(edit).dialog([](Transfer&) {}, IdCancel);
        EXPECT_NO_THROW(Run(212));
        session.dropPendingAnswers();
        return Refusals();
    }
    void Select(int model) { DialogsOf(model, modelmenu::ModelQuestions(model)); }
};

// With light-scattering records the meniscus and bottom fields show the
// first and last log10 lag time (s) of the records' measured range, and are
// labelled so, in every model made for those records: they take no typing,
// so that OK keeps the measured window whatever their text, out of range or
// out of order alike, and refuses nothing for them.
TEST_F(FieldsHoldingOtherQuantities, LightScatteringLagTimes) {
    for (const int model : {503, 502, 522, 536, 890}) {
        SCOPED_TRACE(model);
        ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
        Select(model);
        const std::vector<Event> shown = DialogsOf(212, AsksNothing);
        ASSERT_EQ(shown.size(), 1u) << session.transcriptText();
        EXPECT_EQ(FieldName(shown[0].dialog, 435), "first log10 lag time (s)");
        EXPECT_EQ(FieldName(shown[0].dialog, 437), "last log10 lag time (s)");
        for (const platform::ControlTemplate& c : shown[0].dialog.controls) {
            if (c.id == 435 || c.id == 437) {
                EXPECT_TRUE(c.readOnly) << c.id;
            }
        }
        const float first = Meniscus.fValue;
        const float last = Bottom.fValue;
        ASSERT_LT(first, last);
        const struct {
            const char* first;
            const char* last;
        } texts[] = {{"-6.5", "-0.5"}, {"-11", "0"}, {"-7", "1e30"}, {"0", "-7"}};
        for (const auto& t : texts) {
            SCOPED_TRACE(std::string(t.first) + " " + t.last);
            EXPECT_TRUE(ParametersOk([&t](Transfer& record) {
                            ParamsText(record, 435) = t.first;
                            ParamsText(record, 437) = t.last;
                        }).empty())
                << session.transcriptText();
            EXPECT_EQ(Meniscus.fValue, first);
            EXPECT_EQ(Bottom.fValue, last);
        }
        FreeDataSet();
    }
}

// A species without diffusion, by D: the Lamm equation's closed form, which
// a Run draws as the sharp boundary it is. The equilibrium exponential from
// s and D divides by D and refuses 0.
TEST_F(FieldsHoldingOtherQuantities, NoDiffusionByD) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    Run(217);
    ASSERT_EQ(FitControl.bParamsAsM, 0);
    EXPECT_TRUE(ParametersOk([](Transfer& r) {
                    ParamsText(r, 405) = "0.9";
                    ParamsText(r, 406) = "0";
                }).empty())
        << session.transcriptText();
    EXPECT_EQ(DiscreteSpecies.pMOrD[1], 0.0f);
    EXPECT_GT(DiscreteSpecies.pS[1], 0.0f);
    session.clearTranscript();
    Run(213);
    for (const Event& box : session.events(Event::Kind::Box)) {
        EXPECT_EQ(box.caption, "Help Wizard") << session.transcriptText();
    }
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
    // Each scan's fit is finite and steps from the depleted meniscus to the
    // plateau of the boundary.
    for (int i = 1; i <= nScans; ++i) {
        float low = ppFit[i][1];
        float high = ppFit[i][1];
        for (int k = 1; k <= pnPoints[i]; ++k) {
            ASSERT_TRUE(std::isfinite(ppFit[i][k])) << i << ' ' << k;
            low = std::min(low, ppFit[i][k]);
            high = std::max(high, ppFit[i][k]);
        }
        EXPECT_GT(high - low, 0.5f) << i;
    }

    Run(284);
    ASSERT_EQ(bModelSedEq[0], 1);
    const std::vector<Event> refusals = ParametersOk([](Transfer& r) { ParamsText(r, 406) = "0"; });
    ASSERT_EQ(refusals.size(), 1u) << session.transcriptText();
    EXPECT_EQ(refusals[0].text,
              "Invalid Entry\nD of species 1 must be finite, above 0 and at most 100000");
}

// Electrophoresis by M shows the standard dialog by M: its bottom field holds
// the column length and its s fields the drift velocities, and says so; a
// meniscus typed there moves the column with it.
TEST_F(FieldsHoldingOtherQuantities, ElectrophoresisByMass) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    Select(291);
    Run(217);
    ASSERT_EQ(FitControl.bParamsAsM, 1);
    const std::vector<Event> shown = DialogsOf(212, AsksNothing);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(FieldName(shown[0].dialog, 437), "column length (cm)");
    EXPECT_EQ(FieldName(shown[0].dialog, 407), "v of species 1");
    const float length = fElectrophoresisLength;
    EXPECT_TRUE(ParametersOk([](Transfer& r) {
                    ParamsText(r, 435) = "5.8";
                    ParamsText(r, 407) = "2.5";
                }).empty())
        << session.transcriptText();
    EXPECT_FLOAT_EQ(Meniscus.fValue, 5.8f);
    EXPECT_FLOAT_EQ(Bottom.fValue, 5.8f + length);
    const std::vector<Event> refusals =
        ParametersOk([](Transfer& r) { ParamsText(r, 407) = "1e5"; });
    ASSERT_EQ(refusals.size(), 1u) << session.transcriptText();
    EXPECT_EQ(refusals[0].text,
              "Invalid Entry\nv of species 1 must be finite, at least -10000 and at most 10000");
}

// Every loading field of a dialog treats a loading a little below zero
// alike: the models whose simulation is linear in the loading take it in
// each, the concentration-dependent models refuse it in each, saying why, and
// take a small loading above zero.
TEST_F(FieldsHoldingOtherQuantities, LoadingsOfADialog) {
    const std::string kWhy =
        ": the s and D of a concentration-dependent model follow the concentration, which "
        "cannot be below 0";
    const struct {
        int model;
        std::vector<std::string> loadings;
        bool refusedBelowZero;
    } cases[] = {
        {198, {"c of species 1", "c of species 2", "c of species 3"}, false},
        {227, {"loading conc."}, true},
        {893, {"c of species 1", "cload 2 (weight)", "cload 3 (weight)"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
        Select(c.model);
        const std::vector<Event> shown = DialogsOf(212, AsksNothing);
        ASSERT_EQ(shown.size(), 1u) << session.transcriptText();
        const DialogTemplate& dialog = shown[0].dialog;
        std::vector<std::string> found;
        for (const ControlTemplate& field : dialog.controls) {
            const std::string name = RefusalName(dialog, field);
            const bool loading = name.starts_with("c of species ") || name == "loading conc." ||
                                 name.starts_with("cload ");
            if (!Typed(field) || !loading) {
                continue;
            }
            found.push_back(name);
            // Typed with the field's species ticked as the dialog opened, so
            // that the field counts and is the one field typed.
            Transfer opened = shown[0].before;
            if (field.content.onlyWith >= 0) {
                opened.fields.at(RecordField(dialog, field.content.onlyWith)).checked = true;
            }
            const auto refusal = [&](const char* text) {
                Transfer entered = opened;
                Text(dialog, entered, field.id) = text;
                return DeclaredFieldsRefusal(dialog, opened, entered);
            };
            EXPECT_EQ(refusal("-0.002"),
                      c.refusedBelowZero
                          ? name + " must be finite, at least 0 and at most 1e+07" + kWhy
                          : "")
                << name;
            EXPECT_EQ(refusal("0.002"), "") << name;
        }
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.loadings);
        FreeDataSet();
    }
}

}  // namespace
