// Sedimentation of rigid rods and worm-like chains, and the inverse mass
// searches, at the solution conditions of SolutionParams.
#pragma once

// Working values of the searches: the rod's mass per length (Da per nm) used
// by CalculateSofLinearRod, and the s whose mass the searches look for.
extern double dRodMassPerLength;
extern double dRodTargetS;
extern float fWormTargetS;

// s of a rigid rod of mass M with mass per length dRodMassPerLength; 0 when
// M <= 1 or the mass per length <= 1. A rod shorter than its diameter counts
// as the compact sphere.
float CalculateSofLinearRod(double mass);
// Mass of the rod with this s and mass per length (Da per nm); 0 when no rod
// of positive length has it.
float CalculateMofSforLinearRod(float s, float massPerLength);

// s of a worm-like chain of mass M with the chain settings fWormCrossSection,
// fWormPersistenceLength, fWormMonomerMass and fWormHydration; 0 below one
// monomer.
float CalculateSWormlikeChain(float mass);
// Mass of the worm-like chain with this s.
float CalculateMWormlikeChain(float s);

// The functions whose roots the mass searches find.
double LinearRodRootFunction(double mass);
float WormlikeChainRootFunction(float mass);
