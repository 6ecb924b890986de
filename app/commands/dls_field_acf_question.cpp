/*
 * Lets a run go on at once when the data need no transform, and otherwise lets one Yes/No answer
 * decide between converting and stopping. The conversion comes before the relabelling, which reads
 * its axis text from the data's current form.
 */
#include "app/commands/dls_field_acf_question.h"

#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/dls_data_set.h"
#include "fitting/dls_species.h"
#include "platform/ui.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"

bool DlsDataReadyAsFieldAcf(TXLAWindow& window) {
    // With both flags set this is false, so the distribution test below decides and the
    // distributions' wording is used.
    const bool discrete = bModelDiscreteSpecies && !bModelContinuous;
    if (!bDlsData || nScans < 1 || !(discrete || ModelIsDlsDistribution()) ||
        DlsMeasurementsAreFieldAcf()) {
        return true;
    }
    const char* question =
        discrete ? "possible error in DLS analysis of intensity autocorrelation data - "
                   "transform to g(1)?"
                 : "DLS data for this model must be field autocorrelation g(1) - transform?";
    if (platform::messageBox(question, "ERROR", {.buttons = platform::Buttons::YesNo}) !=
        platform::IdYes) {
        // Nothing has been converted yet, so the data and plots stay as they were.
        return false;
    }
    FieldAcfForAllMeasurements();
    ShowDlsCorrelationForm(window);
    return true;
}

void ShowDlsCorrelationForm(TXLAWindow& window) {
    const char* text = DlsAxisText(DlsDataAreFieldAcf());
    // Either plot may be absent, so each is tested by itself.
    if (CurrentPlots.pDataPlot) {
        CurrentPlots.pDataPlot->SetYLabel(text);
    }
    if (CurrentPlots.pResidualPlot) {
        CurrentPlots.pResidualPlot->SetYLabel(text);
    }
    window.RedrawDataPlot(true);
    UpdateResiduals(true);
    window.RequestRedraw();
}
