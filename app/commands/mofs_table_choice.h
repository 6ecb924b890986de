// The M(s) table that "Continuous c(s) with M(s) table" needs, made sure of
// before Run or Fit change anything: without it the model has no molar mass
// for any s, and a run would show an empty distribution with a fit text as
// if it had been computed.
#pragma once

class TXLAWindow;

// True unless that model is selected and its table cannot be read. When it
// cannot, the user is offered to choose the table file (outside a series):
// the file chosen is the table from then on (szMofsFile). False when no
// table could be had; the caller then stops.
bool MofSTableReady(TXLAWindow& window);
