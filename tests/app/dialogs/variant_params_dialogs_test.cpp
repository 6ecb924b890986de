// The Parameters dialogs of the continuous-model variants as a user meets
// them: each variant's resource and title with its own fields shown, the
// values it shows and reads back (the borrowed controls keep their usual
// meaning), the plot choices of c(s,f/f0) and the f/f0 grid checks.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include <string>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/model_flags_fixture.h"
#include "app/variant_values.h"
#include "distributions/distribution_state.h"
#include "fitting/model_params_transfer.h"
#include "state/association_params.h"
#include "state/continuous_model_settings.h"
#include "state/distribution_plot_axes.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace {

using platform::Transfer;
using platform::headless::Event;

// The tests share one pattern: Choose selects the variant, session.dialog or session.cancel queues
// the answer, and Command(212) opens the dialog and plays that answer. The queueing has to come
// first, because the dialog is answered while the command runs. logGrid_ is initialised when the
// fixture is constructed, before SetUp clears bLogGrid, so it holds the value the test found.
class VariantDialogs : public ModelWindowFixture {
  protected:
    void SetUp() override {
        ModelWindowFixture::SetUp();
        // Cleared after the base SetUp, so that nothing done there can leave noise fitting or the
        // log-spaced grid on when a test starts.
        FitControl.bFitTINoise = 0;
        bFitRINoise = 0;
        bLogGrid = 0;
    }
    void TearDown() override {
        bLogGrid = logGrid_;
        ModelWindowFixture::TearDown();
    }
    // The variant chosen by its command from c(s), without data.
    void Choose(int item) {
        // Set first so that 275 is given from the same starting model even when a test calls
        // Choose again, as the loops and the scaling-law test do.
        bModelDiscreteSpecies = 1;
        Command(275);
        // 888 is reached by setting its flag on top of c(s), not by a second command; 275 is c(s)
        // itself and needs nothing more.
        if (item == 888) {
            bModelFMScaling = 1;
        } else if (item != 275) {
            Command(item);
        }
        // Drops the events of the choosing commands, so that later counts such as "exactly one
        // dialog" cover just what the test itself opens.
        session.clearTranscript();
    }
    // Finds the first control with this id that the user can see and use, passing over a hidden or
    // disabled one with the same id. Gives null if there is none. The pointer leads into
    // d.controls, so d must outlive it.
    const platform::ControlTemplate* Shown(const platform::DialogTemplate& d, int id) const {
        for (const auto& c : d.controls) {
            if (c.id == id && !c.hidden && !c.disabled) {
                return &c;
            }
        }
        return nullptr;
    }
    std::vector<Event> Dialogs() const { return session.events(Event::Kind::Dialog); }

  private:
    std::uint8_t logGrid_ = bLogGrid;
    VariantValuesAtStart values_;
};

TEST_F(VariantDialogs, EachVariantGetsItsOwnDialogWithItsFields) {
    struct Case {
        // The command that chooses the variant and the id of the dialog it should get. They mostly
        // differ, as with 595 and 596, but 888 serves as both.
        int item;
        int resource;
        const char* title;
        std::vector<std::pair<int, const char*>> labels;  // shown controls
    };
    // Control ids are reused with other meanings: 412 is "f/f0 min" for 595, "second f/f0" for 548
    // and "discrete M (Da)" for 587. Cases 531, 587 and 585 share one title, so their resource and
    // labels are what tell them apart.
    const Case cases[] = {
        {595,
         596,
         "Continuous c(s,ff0)",
         {{412, "f/f0 min"}, {419, "2d reg"}, {445, "plot s-ff0"}}},
        {598,
         599,
         "Continuous c(s) with 1 discrete species",
         {{443, "discrete M (Da)"}, {427, "discrete s (S)"}, {446, "plot s-R"}}},
        {548, 340, "Continuous c(s) with Bimodal Frictional Ratio", {{412, "second f/f0"}}},
        {870,
         871,
         "Continuous c(s) with Bimodal Frictional Ratio and 1 Extra Discrete Species",
         {{443, "discrete M (Da)"}, {438, "discrete s (S)"}}},
        {950,
         951,
         "Hybrid c(s)/ls-g*(s) with/without 1 extra discrete species",
         {{412, "ls-g*(s) for s >"}, {411, "with extra discrete species"}}},
        {602, 604, "Continuous c(s) with fix f/f0 and floating vbar", {{419, "vbar (ml/g)"}}},
        {888,
         888,
         "c(M) for ideal sedimentation with general scaling law s=Ks*M^bs",
         {{419, "Ks"}, {428, "bs"}, {409, "no diffusional deconvolution (i.e., ls-g*(s))"}}},
        {872,
         873,
         "c(s) for ideal sedimentation with general scaling law s=Ks*M^bs",
         {{425, "fit bs"}}},
        {603, 605, "Continuous c(s) for worm-like chains", {{419, "persistence length (nm)"}}},
        {514, 329, "Continuous c(s) with Conformational Change", {{412, "M (Da)"}}},
        {531,
         337,
         "Sedimentation Coefficient Distribution c(s) with 1 discrete component",
         {{412, "discrete D (1e-7 cm^2/s)"}}},
        {587,
         588,
         "Sedimentation Coefficient Distribution c(s) with 1 discrete component",
         {{412, "discrete M (Da)"}, {414, "discrete s (S)"}}},
        {585,
         586,
         "Sedimentation Coefficient Distribution c(s) with 1 discrete component",
         {{443, "log10 ks"}, {427, "log10 kD"}}},
        {526, 336, "Continuous s Distribution c(s) with Prior D", {{419, "D (1e-7 cm^2/s)"}}},
        {521, 332, "Continuous c(s) for linear rods", {{419, "mass per length"}}},
        {288, 319, "least-squares g*(s)", {{406, "s min"}}},
        {539,
         538,
         "least-squares g*(s) with 1 discrete component",
         {{412, "discrete M (Da)"}, {414, "discrete s (S)"}}},
        {277, 321, "Continuous Buoyant Mass Distribution c(Mb) with Prior D", {{406, "Mb min"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Choose adds flags without clearing the others, so each case starts from none; otherwise
        // bModelFMScaling, set directly for 888, could still be on when 872 is chosen next.
        for (const NamedFlag& f : AllModelFlags()) {
            *f.flag = 0;
        }
        FitControl.bParamsAsM = 0;
        Choose(c.item);
        session.cancel();
        Command(212);
        const auto dialogs = Dialogs();
        // Must stop the test here, since dialogs[0] is read below. A failure also ends the loop,
        // leaving the later variants unchecked.
        ASSERT_EQ(dialogs.size(), 1u) << session.transcriptText();
        EXPECT_EQ(dialogs[0].dialog.id, c.resource);
        EXPECT_EQ(dialogs[0].caption, c.title);
        for (const auto& [id, label] : c.labels) {
            const platform::ControlTemplate* control = Shown(dialogs[0].dialog, id);
            ASSERT_NE(control, nullptr) << id;
            EXPECT_EQ(control->text, label);
        }
        // The shown controls stand in the distribution box.
        const std::vector<int> groups = platform::controlGroups(dialogs[0].dialog);
        // Control 406, the minimum of the distribution range, marks the box. groups runs parallel
        // to the controls, so the same index k serves both.
        int distributionBox = -1;
        for (std::size_t k = 0; k < dialogs[0].dialog.controls.size(); ++k) {
            if (dialogs[0].dialog.controls[k].id == 406) {
                distributionBox = groups[k];
            }
        }
        // Goes by id alone, without Shown, so a hidden control that shares a listed id is held to
        // the same box.
        for (std::size_t k = 0; k < dialogs[0].dialog.controls.size(); ++k) {
            for (const auto& [id, label] : c.labels) {
                if (dialogs[0].dialog.controls[k].id == id) {
                    EXPECT_EQ(groups[k], distributionBox) << id;
                }
            }
        }
    }
}

// c(s,f/f0) with its discrete component: the dialog shows the f/f0 grid, the
// 2-D regularization and the component, and reads them back without
// touching the hydration and the frictional ratio, whose controls it borrows.
TEST_F(VariantDialogs, SizeAndShapeWithADiscreteComponentFillsAndParses) {
    Choose(598);
    fRegWeight2D = 1;
    // Read before the dialog so the end of the test can tell whether the borrowed controls wrote
    // to their usual targets as well.
    const float hydration = ModelParams.pValue[4];
    const int ff0Floated = ModelParams.pFloated[11];
    // The checks run on the values as the dialog opens, before anything is typed; the 1.00000 in
    // 419 is the fRegWeight2D set above.
    session.dialog([](Transfer& r) {
        EXPECT_EQ(ParamsText(r, 412), "1.00000");
        EXPECT_EQ(ParamsText(r, 414), "2.00000");
        EXPECT_EQ(ParamsText(r, 428), "10.00000");
        EXPECT_EQ(ParamsText(r, 419), "1.00000");
        EXPECT_EQ(ParamsText(r, 443), "350.0");
        EXPECT_EQ(ParamsText(r, 427), "0.340");
        ParamsText(r, 412) = "1.1";
        ParamsText(r, 414) = "2.5";
        ParamsText(r, 428) = "8";
        ParamsText(r, 419) = "0.5";
        ParamsText(r, 443) = "12000";
        ParamsState(r, 416) = true;
        ParamsText(r, 427) = "1.2";
        ParamsState(r, 442) = true;
    });
    Command(212);
    EXPECT_EQ(bParamsDialogAccepted, 1);
    EXPECT_FLOAT_EQ(ModelParams.pValue[10], 1.1f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[6], 2.5f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[8], 8.0f);
    EXPECT_FLOAT_EQ(fRegWeight2D, 0.5f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[16], 12000.0f);
    EXPECT_EQ(ModelParams.pFloated[16], 1);
    EXPECT_FLOAT_EQ(ModelParams.pValue[17], 1.2f);
    // The component is kept twice, in slots 16 and 17 of the parameter vector and in these
    // globals, and both copies must follow the dialog.
    EXPECT_FLOAT_EQ(fDiscreteM, 12000.0f);
    EXPECT_FLOAT_EQ(fDiscreteS, 1.2f);
    EXPECT_EQ(b2DPlotMvsS, 1);
    EXPECT_FLOAT_EQ(ModelParams.pValue[4], hydration);
    EXPECT_EQ(ModelParams.pFloated[11], ff0Floated);

    // "plot s-ff0" clears the other plot choices.
    session.dialog([](Transfer& r) { ParamsState(r, 445) = true; });
    // The script leaves 442 as the dialog shows it and ticks just 445, so the earlier choice has
    // to be cleared by the dialog's own handling.
    Command(212);
    EXPECT_EQ(b2DPlotMvsS, 0);
}

// The f/f0 grid: each unusable setting is refused at OK, naming the field,
// and the dialog stays open for the user to correct it.
class VariantFf0Grid : public VariantDialogs,
                       public ::testing::WithParamInterface<std::array<const char*, 4>> {};

TEST_P(VariantFf0Grid, AnUnusableSettingIsRefusedAtOk) {
    const auto& setting = GetParam();
    const auto& message = setting[3];
    Choose(595);
    // The setting holds minimum, maximum, resolution and the expected message, in that order.
    session.dialog([&setting](Transfer& r) {
        ParamsText(r, 412) = setting[0];
        ParamsText(r, 414) = setting[1];
        ParamsText(r, 428) = setting[2];
    });
    // Answers the same dialog once the refusal box has been shown, which is why one dialog and one
    // box are expected below.
    session.dialog([](Transfer& r) {
        ParamsText(r, 412) = "1";
        ParamsText(r, 414) = "2";
        ParamsText(r, 428) = "10";
    });
    Command(212);
    const auto dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 1u) << session.transcriptText();
    EXPECT_EQ(dialogs[0].dialog.id, 596);
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, std::string("Invalid Entry\n") + message);
    // Exact equality works because 1 is exact in a float. A refused minimum of 2 or 0 would show
    // up here; the resolution case enters 1 itself, so there it proves less.
    EXPECT_EQ(ModelParams.pValue[10], 1.0f);
}

// Each setting breaks one limit: a maximum of 2 is not above a minimum of 2, a resolution of 1 is
// below 2, and a minimum of 0 is below 1.
INSTANTIATE_TEST_SUITE_P(
    MinMaxAndPoints, VariantFf0Grid,
    ::testing::Values(
        std::array<const char*, 4>{"2", "2", "10",
                                   "f/f0 max must be finite, above f/f0 min and at most 100"},
        std::array<const char*, 4>{"1", "2", "1",
                                   "f/f0 resolution must be finite, at least 2 and at most 10000"},
        std::array<const char*, 4>{"0", "2", "10",
                                   "f/f0 min must be finite, at least 1 and at most 100"}));

// A minimum below the sphere's f/f0 of 1 is refused at OK already, naming
// the field and its range; the dialog stays open.
TEST_F(VariantDialogs, AnFf0MinimumBelowTheSphereIsRefusedAtOk) {
    Choose(595);
    // 1e30 is still finite as a float, so it tries the upper limit of 100, while 0 and -1 try the
    // lower one.
    for (const char* min : {"0", "-1", "1e30"}) {
        SCOPED_TRACE(min);
        session.clearTranscript();
        session.dialog([&](Transfer& r) { ParamsText(r, 412) = min; });
        // Closes the dialog that the refusal left open; without a correction the OK never succeeds
        // and the model keeps its old minimum.
        session.cancel();
        Command(212);
        const auto boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(boxes[0].text,
                  "Invalid Entry\nf/f0 min must be finite, at least 1 and at most 100");
        EXPECT_EQ(bParamsDialogAccepted, 0);
        EXPECT_EQ(ModelParams.pValue[10], 1.0f) << "nothing reached the model";
    }
}

TEST_F(VariantDialogs, HybridReadsItsThresholdAndDiscreteComponent) {
    Choose(950);
    // Set after Choose and before the dialog, so that 412 must show this value, as "12.0", and not
    // a default.
    dHybridLsgThreshold = 12;
    session.dialog([](Transfer& r) {
        EXPECT_EQ(ParamsText(r, 412), "12.0");
        ParamsText(r, 412) = "15";
        ParamsState(r, 411) = true;
        ParamsText(r, 443) = "20000";
        ParamsState(r, 445) = true;
        ParamsText(r, 438) = "1.5";
    });
    Command(212);
    EXPECT_DOUBLE_EQ(dHybridLsgThreshold, 15.0);
    EXPECT_EQ(bHybridDiscreteComponent, 1);
    // The hybrid keeps M in slot 10 and s in slot 6, the slots that c(s,f/f0) uses for the minimum
    // and maximum f/f0, so their meaning depends on the chosen variant.
    EXPECT_FLOAT_EQ(ModelParams.pValue[10], 20000.0f);
    EXPECT_EQ(ModelParams.pFloated[10], 1);
    EXPECT_FLOAT_EQ(ModelParams.pValue[6], 1.5f);
    EXPECT_EQ(ModelParams.pFloated[6], 0);
}

TEST_F(VariantDialogs, ScalingLawAndEstimatesReadTheirExtraValues) {
    Choose(872);
    session.dialog([](Transfer& r) {
        EXPECT_EQ(ParamsText(r, 419), "3.000e-03");
        EXPECT_EQ(ParamsText(r, 428), "0.667");
        ParamsText(r, 428) = "0.55";
        ParamsState(r, 425) = true;
    });
    Command(212);
    // bs goes to slot 18 and to fScalingBs; a change that updates one and not the other fails
    // here.
    EXPECT_FLOAT_EQ(ModelParams.pValue[18], 0.55f);
    EXPECT_FLOAT_EQ(fScalingBs, 0.55f);

    Choose(585);
    session.dialog([](Transfer& r) {
        ParamsText(r, 443) = "-2.5";
        ParamsState(r, 410) = true;
        ParamsText(r, 427) = "-1.5";
    });
    // Reading this after queueing the script is still early enough, as the script does not run
    // until Command(212).
    const float hydration = ModelParams.pValue[4];
    Command(212);
    EXPECT_FLOAT_EQ(AssocParams.fLogKs, -2.5f);
    EXPECT_EQ(AssocParams.bLogKsFloated, 1);
    EXPECT_FLOAT_EQ(AssocParams.fLogKd, -1.5f);
    // The two logarithms are kept in AssocParams and again in slots 20 and 21. Hydration must stay
    // as it was, although this dialog borrows controls.
    EXPECT_FLOAT_EQ(ModelParams.pValue[20], -2.5f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[21], -1.5f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[4], hydration);
}

// A dialog whose entries were taken and then refused opens again; Cancel
// there puts back what the variants keep beside the parameter vector, as the
// first dialog found it. The refusal: a log-spaced grid from s = 0.
TEST_F(VariantDialogs, CancelAfterARefusalPutsBackTheVariantsOwnValues) {
    // enter types a variant's values into the dialog, and kept reads the globals that Cancel must
    // put back. Flags are turned into floats so that one vector comparison covers values and float
    // states together.
    const struct {
        const char* name;
        int item;
        std::function<void(Transfer&)> enter;
        std::function<std::vector<float>()> kept;
    } cases[] = {
        {"scaling law", 872,
         [](Transfer& r) {
             ParamsText(r, 428) = "0.55";
             ParamsState(r, 425) = true;
         },
         [] {
             return std::vector<float>{fScalingBs, float(bScalingBsFloated)};
         }},
        {"hybrid with its discrete species", 950,
         [](Transfer& r) {
             ParamsState(r, 411) = true;
             ParamsText(r, 443) = "20000";
             ParamsState(r, 445) = true;
             ParamsText(r, 438) = "1.5";
             ParamsState(r, 418) = true;
         },
         [] {
             return std::vector<float>{fDiscreteM, fDiscreteS, float(bDiscreteMFloated),
                                       float(bDiscreteSFloated)};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.item);
        // Both the range start and its slot in the parameter vector are zero, and a logarithmic
        // grid cannot start there, since log 0 is not finite.
        fContiMin = 0;
        ModelParams.pValue[1] = 0;
        // Taken after Choose, so that anything the choice itself changes is part of the state to
        // be restored.
        const std::vector<float> before = c.kept();
        // Ticking 424 asks for the log-spaced grid along with otherwise usable entries, so the
        // refusal comes after the entries have been taken.
        session.dialog([&](Transfer& r) {
            c.enter(r);
            ParamsState(r, 424) = true;
        });
        session.cancel();
        Command(212);
        // Two dialogs, unlike the f/f0 checks: here OK closes the first one before the refusal,
        // and the queued Cancel answers the second.
        ASSERT_EQ(Dialogs().size(), 2u) << session.transcriptText();
        EXPECT_EQ(bParamsDialogAccepted, 0);
        // Exact comparison is right because the values are put back, not recomputed. Restoring
        // what the second dialog found would fail, as that already holds entries such as bs =
        // 0.55.
        EXPECT_EQ(c.kept(), before);
    }
}

}  // namespace
