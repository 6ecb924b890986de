// After the program's start-up every member of every hook record holds the
// call its owner installs, unless the list below names it together with the
// reason it may stay empty. A hook member added to a record fails here until
// the start-up installs it (and the list names it) or the list says why it
// may stay empty: the member count of each record is checked against the list.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "app/program_startup_fixture.h"
#include "distributions/distribution_hooks.h"

namespace {

// Converts to any member type; counts the members of an aggregate by the
// number of initializers it accepts.
struct AnyMember {
    // Declared without a body because it is named only inside a requires expression, which is
    // checked but never run. The compiler deduces T from the member being initialized, so one type
    // fits members of different signatures.
    template <typename T>
    operator T() const;
};

// Counts by trial, starting with no initializers and adding one AnyMember for each step that still
// compiles. For a record of two members, one and two initializers are accepted and three are not,
// so the result is 2. Record must be an aggregate, and a member that is a C array would count once
// for each of its elements.
template <typename Record, typename... Given>
constexpr std::size_t MemberCount() {
    // The braces depend on the template parameters, so one initializer too many makes the
    // condition false instead of stopping the build. The `if constexpr` is what ends the
    // recursion: with a plain `if` the next MemberCount would be instantiated even after the
    // condition failed.
    if constexpr (requires { Record{Given{}..., AnyMember{}}; }) {
        return MemberCount<Record, Given..., AnyMember>();
    } else {
        return sizeof...(Given);
    }
}

// A copy of what one hook looked like when Check read it, free of the hook's own type, so that
// hooks of different signatures fit in one vector.
struct MemberState {
    std::string name;
    // Not updated afterwards: a hook installed or emptied after the list was built does not show
    // here.
    bool installed;
    // Why the member may stay empty after start-up; empty when it must not.
    std::string mayStayEmpty;
};

// Holds two independent counts of the same record: `members` comes from the type itself, `listed`
// from the entries written by hand. Only their sizes are compared, so each member has to be listed
// exactly once; an entry given twice would make up for one left out.
struct RecordState {
    std::string name;
    std::size_t members;
    std::vector<MemberState> listed;
};

// An entry of the list before it is applied to a record. Member is the hook's own type and differs
// from entry to entry, which is why Check takes the entries as a parameter pack and turns them
// into MemberState.
template <typename Record, typename Member>
struct Listed {
    // Names the member within the type, not within an object; Check joins it to the record it is
    // given.
    Member Record::*member;
    const char* name;
    // The empty default is the strict case: an entry without a reason must be installed at
    // start-up. It must not be null, since Check copies it into a std::string.
    const char* mayStayEmpty = "";
};

// Exists for its deduction: the record and the member type both follow from the pointer, so an
// entry needs only `&Table::member` and the name to print.
template <typename Record, typename Member>
Listed<Record, Member> Hook(Member Record::*member, const char* name,
                            const char* mayStayEmpty = "") {
    return {member, name, mayStayEmpty};
}

// Record is deduced from the record and again from every entry, so a pointer to a member of
// another table does not compile under the wrong record.
template <typename Record, typename... Member>
RecordState Check(const char* name, const Record& record, Listed<Record, Member>... listed) {
    // The pack expands to one MemberState for each entry, in the order of the list. The cast asks
    // whether a hook holds a call without making that call.
    return {name,
            MemberCount<Record>(),
            {MemberState{listed.name, static_cast<bool>(record.*listed.member),
                         listed.mayStayEmpty}...}};
}

// The one list: every hook record and every member, with the reason for each
// member the start-up may leave empty.
std::vector<RecordState> HookRecords() {
    using DS = DataSetHooks;
    using SH = SimulationHooksRecord;
    // The hook tables are read here, at each call, so the program has to be started before this
    // runs. Entries may stand in any order, as each is found by its pointer and the record's total
    // is only a count. The names are plain text for the failure messages; nothing ties them to the
    // pointers beside them.
    return {
        Check("LoadCommandHooks", LoadCommandHooks,
              Hook(&LoadCommandHookTable::endMstarDisplay, "endMstarDisplay"),
              Hook(&LoadCommandHookTable::endEqTestDisplay, "endEqTestDisplay"),
              Hook(&LoadCommandHookTable::loadTemporaryParameters, "loadTemporaryParameters"),
              Hook(&LoadCommandHookTable::parameterizeByMandS, "parameterizeByMandS"),
              Hook(&LoadCommandHookTable::parameterizeBySandD, "parameterizeBySandD"),
              Hook(&LoadCommandHookTable::showRotorSpeedPlot, "showRotorSpeedPlot"),
              Hook(&LoadCommandHookTable::undoRotorStretch, "undoRotorStretch")),
        Check("ModelResetHooks", ModelResetHooks,
              Hook(&ModelResetHookTable::endEquilibriumDisplay, "endEquilibriumDisplay"),
              Hook(&ModelResetHookTable::switchOffTimesFromW2t, "switchOffTimesFromW2t"),
              Hook(&ModelResetHookTable::closeEqTest, "closeEqTest")),
        Check("RunEngines", RunEngines, Hook(&RunEngineTable::runEqTest, "runEqTest"),
              Hook(&RunEngineTable::runTimeResolvedDls, "runTimeResolvedDls"),
              Hook(&RunEngineTable::runContiSed, "runContiSed"),
              Hook(&RunEngineTable::runSedEqSingle, "runSedEqSingle"),
              Hook(&RunEngineTable::runGsExtrapolation, "runGsExtrapolation"),
              Hook(&RunEngineTable::runVanHoldeWeischet, "runVanHoldeWeischet"),
              Hook(&RunEngineTable::runDiscreteSed, "runDiscreteSed"),
              Hook(&RunEngineTable::fitContiModel, "fitContiModel"),
              Hook(&RunEngineTable::fitSedEqSingle, "fitSedEqSingle"),
              Hook(&RunEngineTable::fitDiscreteModel, "fitDiscreteModel"),
              Hook(&RunEngineTable::displayBestParams, "displayBestParams")),
        Check("SaveCommandHooks", SaveCommandHooks,
              Hook(&SaveCommandHookTable::saveTemporaryParameters, "saveTemporaryParameters"),
              Hook(&SaveCommandHookTable::writeFitReport, "writeFitReport")),
        Check("DataToolHooks", DataToolHooks,
              Hook(&DataToolHookTable::calculateTINoise, "calculateTINoise"),
              Hook(&DataToolHookTable::showDataRange, "showDataRange")),
        Check("LoadHooks", LoadHooks, Hook(&DS::writeDebugLog, "writeDebugLog"),
              Hook(&DS::requestRedraw, "requestRedraw"),
              Hook(&DS::forgetMeniscusBottomLimits, "forgetMeniscusBottomLimits"),
              Hook(&DS::resetMeniscusBottomRanges, "resetMeniscusBottomRanges"),
              Hook(&DS::decideLoadingsAsShown, "decideLoadingsAsShown"),
              Hook(&DS::restorePreviousAnalysis, "restorePreviousAnalysis"),
              Hook(&DS::simulateRestoredAnalysis, "simulateRestoredAnalysis"),
              Hook(&DS::runAfterLoad, "runAfterLoad"),
              Hook(&DS::checkTemperatureFluctuations, "checkTemperatureFluctuations"),
              Hook(&DS::showNoiseButtons, "showNoiseButtons"),
              Hook(&DS::startProgress, "startProgress"),
              Hook(&DS::advanceProgress, "advanceProgress"), Hook(&DS::endProgress, "endProgress"),
              Hook(&DS::clearFitCurves, "clearFitCurves"),
              Hook(&DS::buildDataPlots, "buildDataPlots"),
              Hook(&DS::redrawDataPlot, "redrawDataPlot"),
              Hook(&DS::buildHistogramCurves, "buildHistogramCurves"),
              Hook(&DS::deletePlots, "deletePlots"),
              Hook(&DS::releaseContinuousAnalysis, "releaseContinuousAnalysis"),
              Hook(&DS::parkAnalysis, "parkAnalysis"),
              Hook(&DS::beginKindChange, "beginKindChange"),
              Hook(&DS::freeNonlinearDetectionCopies, "freeNonlinearDetectionCopies"),
              Hook(&DS::refreshNonlinearDetection, "refreshNonlinearDetection")),
        Check("SyntheticDataHooks", SyntheticDataHooks,
              Hook(&SyntheticDataHookTable::runDiscreteSed, "runDiscreteSed"),
              Hook(&SyntheticDataHookTable::distributionFilePath, "distributionFilePath"),
              Hook(&SyntheticDataHookTable::distributionReadable, "distributionReadable"),
              Hook(&SyntheticDataHookTable::loadDistributionAsGrid, "loadDistributionAsGrid"),
              Hook(&SyntheticDataHookTable::runContiSed, "runContiSed"),
              Hook(&SyntheticDataHookTable::calculateRmsd, "calculateRmsd"),
              Hook(&SyntheticDataHookTable::associationLoadingSignal, "associationLoadingSignal")),
        Check("DistributionHooks", DistributionHooks,
              Hook(&DistributionHooksRecord::drawNEQProgress, "drawNEQProgress",
                   "without it the run draws its own progress display"),
              Hook(&DistributionHooksRecord::showNEQProgress, "showNEQProgress",
                   "without it the run draws its own progress display")),
        Check("MstarHooks", MstarHooks, Hook(&MstarHookTable::requestRedraw, "requestRedraw"),
              Hook(&MstarHookTable::cofMModelSelected, "cofMModelSelected"),
              Hook(&MstarHookTable::runCofMSmoothing, "runCofMSmoothing",
                   "installed when the M* display is entered from the window")),
        Check("PlannerHooks", PlannerHooks, Hook(&PlannerHookTable::writeDebugLog, "writeDebugLog"),
              Hook(&PlannerHookTable::requestRedraw, "requestRedraw"),
              Hook(&PlannerHookTable::keepPlannerPlot, "keepPlannerPlot")),
        Check("FitWindowHooks", FitWindowHooks,
              Hook(&FitWindowHookTable::writeDebugLog, "writeDebugLog"),
              Hook(&FitWindowHookTable::resetModelFlags, "resetModelFlags"),
              Hook(&FitWindowHookTable::selectContinuousModel, "selectContinuousModel"),
              Hook(&FitWindowHookTable::priorInUse, "priorInUse"),
              Hook(&FitWindowHookTable::loadedDataKind, "loadedDataKind"),
              Hook(&FitWindowHookTable::dataKindName, "dataKindName"),
              Hook(&FitWindowHookTable::modelRefusal, "modelRefusal")),
        Check("SimulationHooks", SimulationHooks, Hook(&SH::requestRedraw, "requestRedraw"),
              Hook(&SH::runWaitsForUser, "runWaitsForUser"),
              Hook(&SH::openLammOptions, "openLammOptions"),
              Hook(&SH::reapplyNonlinearDetection, "reapplyNonlinearDetection"),
              Hook(&SH::transformFitForNonlinearDetection, "transformFitForNonlinearDetection"),
              Hook(&SH::fitLinearPart, "fitLinearPart"),
              Hook(&SH::simulateBufferSignal, "simulateBufferSignal")),
        Check("GlobalSolverHooks", GlobalSolverHooks,
              Hook(&GlobalSolverHooksRecord::showProgress, "showProgress")),
        Check("DistributionPlotHooks", DistributionPlotHooks,
              Hook(&DistributionPlotHookTable::built, "built"),
              Hook(&DistributionPlotHookTable::freed, "freed")),
        Check("FitRefreshHooks", FitRefreshHooks,
              Hook(&FitRefreshHookTable::replayDataPlot, "replayDataPlot"),
              Hook(&FitRefreshHookTable::replayDataAndResidualPlots, "replayDataAndResidualPlots"),
              Hook(&FitRefreshHookTable::drawResidualsBitmap, "drawResidualsBitmap"),
              Hook(&FitRefreshHookTable::replayDistributionPlot, "replayDistributionPlot")),
    };
}

using StartupHooks = ProgramStartupFixture;

// Needs the fixture, which has the program started before the body runs. The counts and the hooks
// are checked without ending the test, so one run reports every record and member at fault.
TEST_F(StartupHooks, EveryHookIsInstalledOrListedWithItsReason) {
    for (const RecordState& record : HookRecords()) {
        // This catches a new member even when start-up already installs it: MstarHooks has three
        // entries, and a fourth member would give 3 against 4. Without it the loop below would
        // pass, since it sees only what is listed.
        EXPECT_EQ(record.listed.size(), record.members)
            << record.name << " has " << record.members << " members and the list names "
            << record.listed.size() << ": name the new member in the list";
        for (const MemberState& member : record.listed) {
            // Fails only for a hook that is empty and has no reason. `runCofMSmoothing` may be
            // empty here because its entry gives one; `cofMModelSelected` may not.
            EXPECT_TRUE(member.installed || !member.mayStayEmpty.empty())
                << record.name << "." << member.name << " is empty after start-up";
        }
    }
}

// A member the list lets stay empty and that the start-up fills after all is
// named so that the reason can go.
TEST_F(StartupHooks, NoReasonStandsBesideAnInstalledHook) {
    for (const RecordState& record : HookRecords()) {
        for (const MemberState& member : record.listed) {
            // The counterpart of the check in the test above: together they require each listed
            // member to be either installed or excused, never both and never neither. If start-up
            // began to install `runCofMSmoothing`, this would fail until the reason is taken from
            // its entry, and from then on the hook would be required.
            EXPECT_FALSE(member.installed && !member.mayStayEmpty.empty())
                << record.name << "." << member.name << " is installed; its reason is stale";
        }
    }
}

}  // namespace
