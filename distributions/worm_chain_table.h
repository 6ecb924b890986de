// The M(s) table of the worm-like chain model, written after its run for
// other programs to read.
#pragma once

// Writes "~WormChain_mofs.dat" (szWormChainMofsFile): one row per grid
// point 1..nKernelComponents with the grid's s converted to water at 20 C
// (S) and the point's molar mass converted alike (kDa). A file that cannot
// be written is told in the error box.
void WriteWormChainMofSTable();
