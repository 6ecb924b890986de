// The ranges within which the fits may vary a floated meniscus and bottom
// (FitControl.fMeniscusMin..fMeniscusMax, fBottomMin..fBottomMax): set
// automatically around the current meniscus and bottom, or entered by the
// user, in which case the automatic ranges stay away until the next load.
#pragma once

#include <cstdint>

// The user entered the ranges: the automatic ones are not applied. The
// loaders clear it.
extern std::uint8_t bMeniscusBottomRangesUserSet;

// Unless the user set them: meniscus +- 0.02 cm and bottom +- 0.05 cm (both
// +- 0.1 cm for fluorescence data); a meniscus range reaching the left
// fitting limit ends 0.001 cm before it, a bottom range reaching the right
// fitting limit 0.001 cm after it. Only limits that are set (not 0) move the
// ranges, so that an unset limit never pushes a range past its other end.
void SetDefaultMeniscusBottomRanges();

// What a load does: the ranges are no longer the user's, and are set again
// around the new meniscus and bottom.
void ResetMeniscusBottomRangesForLoad();
