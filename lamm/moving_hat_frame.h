// The moving frame that the moving-hat solver shares with the hat-grid
// solver of interacting components: its reference grid, the placement of
// the fixed meniscus and bottom in reference coordinates, the end weights and
// the shift of the profile by one node at a period end.
#pragma once

namespace moving_hat_frame {

// Points the moving-hat record's arrays at the moving-hat block.
void BindMovingHatBlock();
// The reference grid for the frame dSGrid from the meniscus, the bottom and
// dRpm, the frame's rate and period; pRadius receives the same nodes.
void MakeMovingHatGrid();
// The r-weighted end integrals of the grid with the ends at meniscus and
// bottom, which the shift conserves the amount with.
void SetMovingHatEndWeights();
// Places the end nodes for the time tau into the period.
void SetHatEnds(double tau);
// The present time ends the current period (within the rounding of the time).
bool AtPeriodEnd();
// The profile moved one node outward at a period end, the end values keeping
// the amount; the period restarts at dTime.
void ShiftMovingHatGrid();
// After an early end: the frame frozen at the present radii.
void FreezeMovingHatFrame();

}  // namespace moving_hat_frame
