// The light-scattering models compute field autocorrelations g(1): before
// one runs or fits, data still holding the intensity autocorrelation
// g(2)-1 are offered the transform, and the plots show the form the data
// are in.
#pragma once

class TXLAWindow;

// Whether the selected model may go on with the loaded data: true for data
// that are not light scattering, for a model that is not one of light
// scattering and for g(1) data; otherwise the question ("ERROR", Yes/No),
// the discrete models' "possible error in DLS analysis of intensity
// autocorrelation data - transform to g(1)?", the distributions' "DLS data
// for this model must be field autocorrelation g(1) - transform?"; Yes
// converts every measurement and redraws the plots, No ends the run (false).
bool DlsDataReadyAsFieldAcf(TXLAWindow& window);
// The data and residual plots labelled with the form the measurements are in,
// drawn again to their new scale.
void ShowDlsCorrelationForm(TXLAWindow& window);
