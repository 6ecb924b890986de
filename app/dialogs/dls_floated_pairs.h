// Light-scattering records decay with each species' D (or Stokes radius)
// alone: a species whose s floats beside it gives a fit a direction along
// which nothing changes. The Parameters dialog, Run and Fit refuse such a
// pair with one text, which names the boxes to untick.
#pragma once

#include <array>
#include <string>

// Per species 1-4: its M-or-D and its s are both floated.
using FloatedPairs = std::array<bool, 4>;

// The caption of the refusal.
inline constexpr const char* kFloatedPairsCaption = "Parameter Error";

// With light-scattering data loaded and a discrete-species model selected:
// "linear dependent floating parameters for modeling DLS data" and the
// "s" box of every species whose pair is floated. Empty otherwise.
std::string DlsFloatedPairsRefusal(const FloatedPairs& bothFloated);

// The pairs the parameter vector floats, as a Run or a Fit takes them.
FloatedPairs FloatedPairsOfModel();
