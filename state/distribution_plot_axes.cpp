/*
 * Defines the map's axis flags, all clear, so f/f0 against s comes first.
 */
#include "state/distribution_plot_axes.h"

std::uint8_t b2DPlotMvsS = 0;
std::uint8_t b2DPlotRhvsS = 0;
std::uint8_t b2DPlotDvsS = 0;
std::uint8_t b2DPlotFf0vsM = 0;
