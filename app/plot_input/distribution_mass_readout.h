// The molar mass that the selected continuous model assigns to a
// sedimentation coefficient, and its read-out text beside the mass of a
// compact sphere of the same s (the lower bound any shape allows).
#pragma once

#include <string>

// One of the models over s whose grid points carry a molar mass the window
// can read off at a pointer.
bool ModelAssignsMassToS();
// The model's molar mass (g/mol) at s (svedberg): the sphere with the global
// frictional ratio unless the model relates s and M its own way (the M(s)
// model reads its table, which its run loaded). A sphere has no mass (0)
// while the solution's vbar is not above 0.
float ModelMassOfS(float s);
// The mass of the sphere with the frictional ratio that sediments with s, or
// 0 while the solution's vbar is not above 0: the read-outs and labels that
// the window paints say no mass then, where a run gives up.
float SphereMassOfS(float s, float ff0);
// "|Mf=... (>...) <unit>" with the unit and decimals chosen by the size of
// the mass: MDa above 1e6, kDa above 1e3, Da else.
std::string MassReadoutText(float mass, float sphereMass);
