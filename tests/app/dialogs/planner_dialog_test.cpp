#include "app/dialogs/planner_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "equilibrium/planner_params.h"
#include "tests/app/shell_fixture.h"
#include "tests/equilibrium/planner_sample.h"

namespace {

using platform::headless::Event;

class PlannerDialog : public ShellFixture {
  protected:
    void TearDown() override { TimeToEqParams = TimeToEqParamsRecord{}; }

    static TimeToEqParamsRecord FilledParams() {
        TimeToEqParamsRecord p;
        p.density = 0.99823f;
        p.viscosity = 0.001002f;
        p.vbar = p.vbar2 = 0.73f;
        return p;
    }
    platform::Transfer Filled() {
        platform::Transfer r;
        FillTimeToEQPBoxTransfer(FilledParams(), r);
        return r;
    }

    // The planner's dialog opened over FilledParams, changed by held, and
    // answered OK after edit: the text of the box that refuses the entries,
    // or empty when the dialog closes.
    std::string RefusalOnOk(const std::function<void(platform::Transfer&)>& edit,
                            const std::function<void(TimeToEqParamsRecord&)>& held = {}) {
        TXLAWindow& w = window ? *window : MakeWindow();
        TimeToEqParams = FilledParams();
        if (held) {
            held(TimeToEqParams);
        }
        session.clearTranscript();
        session.dialog(edit).cancel();
        RunTimeToEqParamsDialog(&w, w.TimeToEQPBoxTransfer);
        session.dropPendingAnswers();
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        return boxes.empty() ? "" : boxes.front().text;
    }
};

TEST_F(PlannerDialog, RecordHoldsEveryParameterInItsFormat) {
    const platform::Transfer r = Filled();
    ASSERT_EQ(r.fields.size(), static_cast<std::size_t>(kTimeToEqFields));
    const std::pair<int, const char*> texts[] = {
        {628, "7.200"},    {627, "6.750"},    {616, "7.150"},  {407, "0.000"},
        {612, "0"},        {639, "15000"},    {421, "0"},      {629, "20"},
        {834, "0.998230"}, {835, "0.010020"},  // poise: 10 x the record's Pa s
        {412, "4.310"},    {428, "65000"},    {426, "0.730"},  {413, "1.40"},
        {406, "0.00"},     {405, "6.500"},    {414, "130000"}, {420, "0.730"},
        {427, "1.40"},     {614, "1.50"},     {617, "0.0010"}, {643, "8.33"},
        {619, "5"},        {618, "1"}};
    for (const auto& [id, text] : texts) {
        EXPECT_EQ(TimeToEqField(r, id).text, text) << id;
    }
    const std::pair<int, bool> checks[] = {{832, true},  {924, false}, {621, false}, {620, true},
                                           {615, false}, {624, false}, {625, true},  {626, true},
                                           {623, true},  {833, true},  {640, false}};
    for (const auto& [id, on] : checks) {
        EXPECT_EQ(TimeToEqField(r, id).checked, on) << id;
    }
    // Every bound control of the template has its field, and only those.
    int bound = 0;
    for (const platform::ControlTemplate& c : TimeToEqDialog().controls) {
        bound += c.bound ? 1 : 0;
    }
    EXPECT_EQ(bound, kTimeToEqFields);
    EXPECT_EQ(TimeToEqDialog().title, "Parameters For Optimizing Time To Equilibrium");
}

// Each entry is read into its own parameter, in the record's unit (the
// viscosity is shown in poise, the overspeed time in hours): a swap of two
// fields or a lost conversion shows as a wrong value.
TEST_F(PlannerDialog, EachEntryIsReadIntoItsOwnParameter) {
    using P = TimeToEqParamsRecord;
    struct Entry {
        int id;
        float P::*value;
        float typed;
    };
    // The solution column, the run and the criteria; the two species.
    const Entry run[] = {
        {628, &P::bottom, 7.3f},          {627, &P::meniscus, 6.8f},
        {616, &P::rightLimit, 7.1f},      {407, &P::initialStepRadius, 6.9f},
        {612, &P::initialRpm, 8000},      {639, &P::finalRpm, 42000},
        {421, &P::historyDuration, 1234}, {629, &P::temperature, 4},
        {834, &P::density, 1.01f},        {614, &P::maxOverConc, 2.5f},
        {617, &P::targetRmsd, 0.002f},
    };
    const Entry species[] = {
        {412, &P::s1, 3.25f},   {428, &P::m1, 70000},        {426, &P::vbar, 0.74f},
        {413, &P::ff0_1, 1.3f}, {406, &P::fraction2, 0.25f}, {405, &P::s2, 7.5f},
        {414, &P::m2, 150000},  {420, &P::vbar2, 0.71f},     {427, &P::ff0_2, 1.6f},
    };
    const std::span<const Entry> tables[] = {run, species};
    platform::Transfer r = Filled();
    for (std::span<const Entry> table : tables) {
        for (const Entry& e : table) {
            TimeToEqField(r, e.id).text = std::to_string(e.typed);
        }
    }
    TimeToEqField(r, 835).text = "0.0150";
    TimeToEqField(r, 643).text = "2.5";
    TimeToEqField(r, 619).text = "7";
    TimeToEqField(r, 618).text = "3";
    // The switches turned from what Filled shows, species 2 kept at f/f0:
    // s for species 1, the second species on, the options the other way round.
    for (int id : {621, 620, 615, 626, 623, 833, 640}) {
        TimeToEqField(r, id).checked = !TimeToEqField(r, id).checked;
    }
    TimeToEqParamsRecord p;
    ReadTimeToEQPBoxTransfer(r, Filled(), p);
    for (std::span<const Entry> table : tables) {
        for (const Entry& e : table) {
            EXPECT_FLOAT_EQ(p.*e.value, e.typed) << e.id;
        }
    }
    EXPECT_FLOAT_EQ(p.viscosity, 0.0015f);
    EXPECT_FLOAT_EQ(p.programmeDuration, 9000);
    EXPECT_FLOAT_EQ(p.leftLimit, 6.82f);
    EXPECT_EQ(p.profileParamCount, 7);
    EXPECT_EQ(p.repeats, 3);
    EXPECT_EQ(p.continueHistory, 0);  // the initial equilibrium is chosen
    EXPECT_EQ(p.useFf0_1, 0);
    EXPECT_EQ(p.useFf0_2, 1);
    EXPECT_EQ(p.secondSpecies, 1);
    EXPECT_EQ(p.exponentialProfile, 0);
    EXPECT_EQ(p.saveScans, 0);
    EXPECT_EQ(p.saveEquMethod, 0);
    EXPECT_EQ(p.runSpeedFile, 1);
    // Continuing the run history instead reads it, and no initial speed.
    TimeToEqField(r, 832).checked = false;
    TimeToEqField(r, 924).checked = true;
    TimeToEqParamsRecord continued;
    ReadTimeToEQPBoxTransfer(r, Filled(), continued);
    EXPECT_EQ(continued.continueHistory, 1);
    EXPECT_FLOAT_EQ(continued.initialRpm, TimeToEqParamsRecord{}.initialRpm);
}

TEST_F(PlannerDialog, RefusesEntriesThatCannotRun) {
    EXPECT_EQ(TimeToEQPBoxProblem(Filled()), "");
    struct Case {
        const char* what;
        int id;
        const char* text;
    };
    const Case cases[] = {
        {"not a number", 628, "abc"},
        {"negative bottom", 628, "-7.2"},
        {"final speed 0", 639, "0"},
        {"molar mass 0", 428, "0"},
        {"f/f0 0 in use", 413, "0"},
        {"epsilon 0", 617, "0"},
        {"volume too large", 627, "100000"},
        {"meniscus at the bottom", 627, "7.18"},
        {"right limit inside", 616, "6.77"},
        {"no parameter", 619, "0"},
        {"no repeats", 618, "0"},
        {"step outside the column", 407, "7.5"},
        {"step inside the meniscus", 407, "6.5"},
        {"overspeed time too long", 643, "20000"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(RefusalOnOk([&](platform::Transfer& r) { TimeToEqField(r, c.id).text = c.text; }),
                  "")
            << c.what;
    }
    // A programme of one segment has one parameter.
    EXPECT_EQ(RefusalOnOk([](platform::Transfer& r) { TimeToEqField(r, 619).text = "1"; }), "");
    // f/f0 0 is fine while s is given; a second molar mass only counts with
    // the second species.
    const auto sGiven = [](platform::Transfer& r) {
        TimeToEqField(r, 413).text = "0";
        TimeToEqField(r, 620).checked = false;
        TimeToEqField(r, 621).checked = true;
        TimeToEqField(r, 414).text = "0";
    };
    EXPECT_EQ(RefusalOnOk(sGiven), "");
    EXPECT_NE(RefusalOnOk([&](platform::Transfer& r) {
                  sGiven(r);
                  TimeToEqField(r, 615).checked = true;
              }),
              "");
    // On OK the refusal of entries that do not fit the column together beeps
    // and says it in "Input Error".
    platform::Transfer r = Filled();
    TimeToEqField(r, 627).text = "7.18";
    session.clearTranscript();
    EXPECT_FALSE(TimeToEQPBoxCanClose(r));
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Input Error");
    EXPECT_EQ(boxes[0].text.rfind("Invalid Entry", 0), 0u);
    EXPECT_EQ(session.events(Event::Kind::Beep).size(), 1u);
}

// Values the dialog did not show as they are (rounded, or beyond what a user
// may type, as a parameter file can hold them) are kept exactly by OK when
// the user leaves their fields alone, and refused only when typed.
TEST_F(PlannerDialog, OkKeepsUntouchedValuesExactly) {
    const auto held = [](TimeToEqParamsRecord& p) {
        p.viscosity = 0.0010023457f;
        p.targetRmsd = 0.00123457f;
        p.maxOverConc = 2e6f;
        p.programmeDuration = 1234.5f;
        p.meniscus = 6.7512346f;
    };
    EXPECT_EQ(
        RefusalOnOk([](platform::Transfer& r) { TimeToEqField(r, 639).text = "42000"; }, held), "");
    TimeToEqParamsRecord expected = FilledParams();
    held(expected);
    const TimeToEqParamsRecord& p = TimeToEqParams;
    EXPECT_EQ(p.finalRpm, 42000.0f);
    using P = TimeToEqParamsRecord;
    for (float P::*kept : {&P::viscosity, &P::targetRmsd, &P::maxOverConc, &P::programmeDuration,
                           &P::meniscus, &P::density}) {
        EXPECT_EQ(p.*kept, expected.*kept);
    }

    EXPECT_EQ(RefusalOnOk([](platform::Transfer& r) { TimeToEqField(r, 614).text = "2e6"; }, held),
              "Invalid Entry\nmax overconc at bottom must be finite, at least 0 and at most "
              "1000000");
}

TEST_F(PlannerDialog, AnEntryThatIsNoNumberIsRefusedByItsName) {
    struct Case {
        int id;
        const char* text;
        const char* refusal;  // empty: taken
    };
    const Case cases[] = {
        {628, "abc", "bottom (cm) must be finite, above 0 and at most 100"},
        {628, "", "bottom (cm) must be finite, above 0 and at most 100"},
        {413, "nan", "use ff0 must be finite, at least 1 and at most 100"},
        // s is not used while f/f0 is: a number there waits until it is,
        // a text that is no number is refused at once.
        {412, "1e30", ""},
        {412, "nan", "use s (S) must be finite, at least -1000000 and at most 1000000"},
        {617, "1e400", "target rmsd/loading signal must be finite, above 0 and at most 1"},
        {614, "-1", "max overconc at bottom must be finite, at least 0 and at most 1000000"},
        {405, "-0", ""},
        {407, "-0", ""},
        {407, " 0", ""},
    };
    for (const Case& c : cases) {
        const std::string expected = *c.refusal ? std::string("Invalid Entry\n") + c.refusal : "";
        EXPECT_EQ(RefusalOnOk([&](platform::Transfer& r) { TimeToEqField(r, c.id).text = c.text; }),
                  expected)
            << c.id << " <- " << c.text;
    }
}

TEST_F(PlannerDialog, EntriesBecomeTheParameters) {
    TXLAWindow& w = MakeWindow();
    TimeToEqParams = TimeToEqParamsRecord{};
    TimeToEqParams.profileParams.assign(6, 2.0f);
    session.dialog([](platform::Transfer& r) {
        TimeToEqField(r, 627).text = "100";  // a filling volume in ul
        TimeToEqField(r, 619).text = "7";
        TimeToEqField(r, 835).text = "0.0200";
    });
    ASSERT_TRUE(RunTimeToEqParamsDialog(&w, w.TimeToEQPBoxTransfer));
    const TimeToEqParamsRecord& p = TimeToEqParams;
    EXPECT_NEAR(p.meniscus, 6.92f, 0.01f);
    EXPECT_FLOAT_EQ(p.leftLimit, p.meniscus + 0.02f);
    EXPECT_EQ(p.profileParamCount, 7);
    EXPECT_TRUE(p.profileParams.empty());  // a new vector of 7 is made before its use
    EXPECT_FLOAT_EQ(p.viscosity, 0.002f);
    EXPECT_GT(p.d1, 0);
    // The sphere's s in the entered solvent over f/f0, and D by Svedberg.
    const planner_test::Species truth =
        planner_test::Hydrodynamics(65000, 0.73, 1.0, 20, 1.4, 0.02);
    EXPECT_NEAR(p.s1, truth.s, 5e-3 * truth.s);
    EXPECT_NEAR(p.d1, truth.D, 5e-3 * truth.D);
    EXPECT_TRUE(std::filesystem::exists(szPlannerPrefsFile));

    // Cancel changes nothing.
    const std::vector<float> before = TimeToEqParamValues(TimeToEqParams);
    session.cancel();
    EXPECT_FALSE(RunTimeToEqParamsDialog(&w, w.TimeToEQPBoxTransfer));
    EXPECT_EQ(TimeToEqParamValues(TimeToEqParams), before);
}

}  // namespace
